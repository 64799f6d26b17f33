/*
 * Works out the program's folders from /proc, the directory layout and the environment. HelpFolder
 * falls back on InstalledDataFolder, and both judge the folder they are given, not the running
 * program.
 */
#include "core/ports/program_folder.h"

#include <cstdlib>

namespace ql {
namespace {

// With the error_code overload a path that cannot be examined counts as no folder instead of
// throwing.
bool isFolder(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

} // namespace

std::filesystem::path ProgramFolder() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error)
    return std::filesystem::current_path(error);
  return exe.parent_path();
}

std::filesystem::path InstalledDataFolder(const std::filesystem::path& programFolder) {
  // /usr/bin leads to /usr/share/quillora; a trailing slash would leave filename() empty and fail
  // this test.
  if (programFolder.filename() != "bin")
    return {};
  const auto data = programFolder.parent_path() / "share" / "quillora";
  return isFolder(data) ? data : std::filesystem::path();
}

std::filesystem::path HelpFolder(const std::filesystem::path& programFolder) {
  if (isFolder(programFolder / "help"))
    return programFolder / "help";
  const auto data = InstalledDataFolder(programFolder);
  // This path is returned even when no help folder exists.
  return data.empty() ? programFolder / "help" : data / "help";
}

std::filesystem::path UserDataHome() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && std::filesystem::path(data).is_absolute())
    return data;
  const char* home = std::getenv("HOME");
  if (home != nullptr && std::filesystem::path(home).is_absolute())
    return std::filesystem::path(home) / ".local" / "share";
  return {};
}

} // namespace ql
