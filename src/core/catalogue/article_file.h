#pragma once

#include <filesystem>
#include <string_view>

namespace ql {

// True when a typed or dropped article file name (archive code page,
// relative to BaseDir, "\" or "/" between folders) names an existing file
// under the archive's rule for stored names (files::BaseFolder); a name
// with a drive is refused as well.
bool ArticleFileInBase(const std::filesystem::path& baseDir, std::string_view fileName);

// True when `file` lies directly in BaseDir (not in a subfolder).
bool LiesDirectlyInBase(const std::filesystem::path& baseDir, const std::filesystem::path& file);

// BaseDir as messages show it: without the final separator.
std::string BaseDirText(const std::filesystem::path& baseDir);

} // namespace ql
