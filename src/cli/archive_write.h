#pragma once

#include "core/files/archive_lock.h"

#include <filesystem>
#include <iosfwd>

namespace ql {
struct MainState;
}

namespace ql::cli {

// The exit code of a command that would write an archive that a window of
// the program (or another writing command) holds.
inline constexpr int kArchiveBusy = 3;

// The archive's lock for a command that writes it. When it is not held,
// `exitCode` says how to end (kArchiveBusy, or 1 when no lock could be
// made) and the reason is on `err`.
struct ArchiveWrite {
  files::FileLock lock;
  int exitCode = 0;
};
ArchiveWrite LockArchiveForWriting(const std::filesystem::path& baseDir, std::ostream& err);

// Reads the archive's tree.info for a writing command: an archive without
// one starts empty; a file that cannot be read is reported on `err` and
// gives false, so that the command changes nothing.
bool LoadArchiveTree(MainState& state, std::ostream& err);

} // namespace ql::cli
