#include "cli/archive_write.h"

#include "core/ports/system_info.h"

#include <ostream>

namespace ql::cli {

ArchiveWrite LockArchiveForWriting(const std::filesystem::path& baseDir, std::ostream& err) {
  ArchiveWrite write;
  try {
    const auto file = files::ArchiveLockFile(LinuxSystemInfo().userName(), baseDir);
    write.lock = files::FileLock::tryLock(file);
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

} // namespace ql::cli
