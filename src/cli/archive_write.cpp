/*
 * Takes the archive's lock and loads its tree for commands that write. Both functions put the
 * reason for a failure on `err` and leave it to the caller to stop.
 */
#include "cli/archive_write.h"

#include "core/catalogue/tree_file.h"
#include "core/ports/system_info.h"
#include "core/state/main_state.h"

#include <ostream>

namespace ql::cli {

ArchiveWrite LockArchiveForWriting(const std::filesystem::path& baseDir, std::ostream& err) {
  ArchiveWrite write;
  try {
    const auto file = files::ArchiveLockFile(LinuxSystemInfo().userName(), baseDir);
    write.lock = files::FileLock::tryLock(file);
    // A lock in use comes back as not held, without an exception; LockError is for the other
    // failures and gives 1.
    if (!write.lock.held()) {
      err << "quillora-cli: архив \"" << baseDir.string()
          << "\" сейчас открыт в окне программы (или его изменяет другая команда "
             "quillora-cli); закройте окно и повторите команду. Архив не изменён.\n";
      write.exitCode = kArchiveBusy;
    }
  } catch (const files::LockError& error) {
    err << "quillora-cli: " << error.what() << "; архив не изменён\n";
    write.exitCode = 1;
  }
  return write;
}

bool LoadArchiveTree(MainState& state, std::ostream& err) {
  // Returns before the load, so `state.tree` stays as the caller passed it.
  if (!std::filesystem::exists(state.treePath()))
    return true;
  const TreeReadResult result = LoadTreeFile(state.tree, state.treePath());
  if (!result.ok)
    err << "quillora-cli: " << state.treePath().string() << ": " << result.error
        << "; архив не изменён\n";
  return result.ok;
}

} // namespace ql::cli
