#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ql::search {

// Reads the article file of a stored name (Windows-style names are
// resolved as everywhere in the archive) into `out`, reusing its storage.
// False when there is no such regular file or it cannot be read.
// The stored name without leading separators: it is appended to the
// archive folder as text and must not become an absolute path elsewhere.
std::string_view RelativeStoredName(std::string_view storedName);

// BaseDir + the stored name as a path on disk, without looking at the disk:
// back slashes become "/", and a leading separator does not leave the folder.
std::filesystem::path ArticleLocation(const std::filesystem::path& baseDir,
                                      std::string_view storedName);

bool ReadArticleFile(const std::filesystem::path& baseDir, std::string_view storedName,
                     std::string& out);

} // namespace ql::search
