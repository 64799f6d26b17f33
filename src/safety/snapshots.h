#pragma once

#include "platform/clock.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ql {

struct MainState;
class Ui;

inline constexpr const char* kTreeFirst = "tree.first";
inline constexpr const char* kTreeLast = "tree.last";
inline constexpr const char* kTreeAuto = "tree.auto";

// "tree_" + yyyymmdd + ".day".
std::string DailyCopyName(const Date& date);

// Files of the folder whose extension is `extension` (any letter case),
// ordered by name without regard to letter case.
std::vector<std::filesystem::path> FilesWithExtension(const std::filesystem::path& folder,
                                                      const std::string& extension);

// Loads the current tree at start, preferring tree.auto after an improper
// shutdown. False when nothing could be loaded.
bool StartupLoad(MainState& state, Ui& ui);

// tree.first (once), tree.last, and today's daily copy, keeping three
// older ones. Throws files::FileWriteError.
void TakeStartupSnapshots(MainState& state, const Date& today);

} // namespace ql
