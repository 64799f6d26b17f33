/*
 * Chooses the archive folder and fills a missing one from the installed data. ChooseBaseDir only
 * looks at the disk, while SeedArchive writes to it.
 */
#include "core/state/archive_folder.h"

#include "core/ports/program_folder.h"

#include <unistd.h>

namespace ql {
namespace {

namespace fs = std::filesystem;

// A check that fails counts as absent, because this overload reports errors through the code
// instead of throwing.
bool present(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

} // namespace

fs::path ChooseBaseDir(const fs::path& programFolder, const fs::path& userDataHome) {
  const fs::path beside = programFolder / "base";
  // With no user data folder there is nowhere else to go, so the write test below is skipped.
  if (present(beside) || userDataHome.empty())
    return beside;
  const bool installed = !InstalledDataFolder(programFolder).empty();
  if (installed || ::access(programFolder.c_str(), W_OK) != 0)
    return userDataHome / "quillora" / "base";
  return beside;
}

bool SeedArchive(const fs::path& baseDir, const fs::path& programFolder) {
  const fs::path data = InstalledDataFolder(programFolder);
  if (data.empty() || present(baseDir) || !present(data / "base"))
    return false;
  std::error_code error;
  fs::create_directories(baseDir.parent_path(), error);
  // Copied beside, then renamed, so a broken copy is never taken for an archive.
  const fs::path partial = baseDir.parent_path() / (".base-copy-" + std::to_string(::getpid()));
  fs::remove_all(partial, error);
  // The copy sets the error afresh, so only its result decides whether the rename runs.
  fs::copy(data / "base", partial, fs::copy_options::recursive, error);
  if (!error)
    fs::rename(partial, baseDir, error);
  if (error) {
    std::error_code ignored;
    fs::remove_all(partial, ignored);
    return false;
  }
  return true;
}

} // namespace ql
