#pragma once

#include <filesystem>

namespace ql {

// The folder of the running program's executable.
std::filesystem::path ProgramFolder();

// The program's shared data (help, demo archive): PREFIX/share/quillora of
// an installed program, whose executable lies in PREFIX/bin; empty when the
// program does not run from such a prefix.
std::filesystem::path InstalledDataFolder(const std::filesystem::path& programFolder);

// The help pages: "help" beside the program (the build folder, a portable
// copy), else those of the installed prefix.
std::filesystem::path HelpFolder(const std::filesystem::path& programFolder);

// The user's data folder: $XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share; empty when neither is known.
std::filesystem::path UserDataHome();

} // namespace ql
