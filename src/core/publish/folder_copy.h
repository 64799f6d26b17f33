#pragma once

#include <filesystem>

namespace ql {
class Ui;
}

namespace ql::publish {

inline constexpr const char* kCopyCancelledMessage = "File copy process cancelled";

// Copies the folder with its subfolders and regular files (links are passed
// over) to `target`, replacing files there, as hard links where the file
// system allows them (the bytes are the same, the names are the target's
// own), with the progress window
// showing the count and the file being copied; Esc in it cancels. On a
// failure or a cancel the user sees kCopyCancelledMessage; false then.
bool CopyFolder(const std::filesystem::path& source, const std::filesystem::path& target, Ui& ui);

} // namespace ql::publish
