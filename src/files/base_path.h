#pragma once

#include <filesystem>
#include <string_view>

namespace ql::files {

// The path on disk of a file name stored in the archive (Windows-1251,
// possibly with back slashes and another letter case, as written on
// Windows). When the exact name does not exist, a unique entry that differs
// only in letter case is taken, folder by folder. A leading slash counts
// from the archive folder; a name with a ".." part, or one that a symbolic
// link leads out of the archive, gives an empty path, as such names come
// from outside and must not reach beyond the archive.
std::filesystem::path resolveInBase(const std::filesystem::path& baseDir,
                                    std::string_view storedName);

// True when the path's real location, links followed, lies below the real
// archive folder.
bool realPathInBase(const std::filesystem::path& baseDir, const std::filesystem::path& path);

// True when the stored name resolves to an existing regular file.
bool fileExistsInBase(const std::filesystem::path& baseDir, std::string_view storedName);

} // namespace ql::files
