#pragma once

#include <filesystem>

namespace ql {

class Ui;

// Deletes a folder with everything in it. A file that cannot be deleted is
// reported and skipped; true when the folder itself was removed.
bool DeleteFolderTree(const std::filesystem::path& folder, Ui& ui);

} // namespace ql
