#pragma once

#include <filesystem>

namespace ql {

class Ui;

// Deletes a folder with everything in it. A file that cannot be deleted is
// reported and skipped; true when the folder itself was removed. Links are
// removed, never followed, the folder itself included.
bool DeleteFolderTree(const std::filesystem::path& folder, Ui& ui);

} // namespace ql
