#pragma once

#include "core/ports/desktop_entries.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace ql::desktop {

// The extensions of the program's tree files, in the order they are tied
// to the program.
inline constexpr std::array<std::string_view, 6> kTreeExtensions = {"first", "last", "info",
                                                                    "day",   "auto", "tree"};
// ".info" is also GNU Info's extension and no other type claims "*.info",
// so a glob of ours would win for every Info file: tree files of that name
// are told by their first bytes instead.
inline constexpr std::string_view kMagicOnlyExtension = "info";

inline constexpr const char* kTreeFilesId = "quillora-tree-files"; // package and launcher
inline constexpr const char* kTreeIconName = "quillora-tree";

std::string TreeMimeType(std::string_view extension);
// The shared MIME info package of the six types.
std::string TreeMimePackage();
// The hidden launcher that opens a tree file with this program on its
// archive.
std::string TreeFilesDesktopEntry(const std::filesystem::path& programFile,
                                  const std::filesystem::path& baseDir);

// At every start: when BaseDir/images/tree.ico exists, the MIME package,
// the launcher, the icon, then the databases. Nothing otherwise.
void RegisterTreeFileTypes(DesktopEntries& desktop, const std::filesystem::path& baseDir,
                           const std::filesystem::path& programFile);

} // namespace ql::desktop
