#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ql::search {

// Reads the article file of a stored name into `out`, reusing its storage.
// Names resolve as everywhere in the archive (files::resolveInBase): back
// slashes, letter case, no way out of the folder. False when there is no
// such regular file or it cannot be read.
bool ReadArticleFile(const std::filesystem::path& baseDir, std::string_view storedName,
                     std::string& out);

} // namespace ql::search
