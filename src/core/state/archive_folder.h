#pragma once

#include <filesystem>

namespace ql {

// Where the archive is when no folder is given: "base" beside the program
// when it is there (a portable copy, the build folder); for an installed
// program, or one whose folder it cannot write, the user's
// DATA/quillora/base; otherwise "base" beside the program, made at start.
std::filesystem::path ChooseBaseDir(const std::filesystem::path& programFolder,
                                    const std::filesystem::path& userDataHome);

// The first start of an installed program: copies the demo archive of its
// data folder to `baseDir` when that does not exist yet. False when it was
// not copied.
bool SeedArchive(const std::filesystem::path& baseDir, const std::filesystem::path& programFolder);

} // namespace ql
