#pragma once

#include "core/ports/clock.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ql {

inline constexpr const char* kTreeFirst = "tree.first";
inline constexpr const char* kTreeLast = "tree.last";
inline constexpr const char* kTreeAuto = "tree.auto";

// "tree_" + yyyymmdd + ".day".
std::string DailyCopyName(const Date& date);

// Files of the folder whose extension is `extension` (any letter case),
// ordered by name without regard to letter case.
std::vector<std::filesystem::path> FilesWithExtension(const std::filesystem::path& folder,
                                                      const std::string& extension);

} // namespace ql
