#pragma once

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace ql::files {

// The lock folder could not be made safe or the lock file not opened; the
// message is UTF-8.
class LockError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The user's folder for locks: $XDG_RUNTIME_DIR when it is an absolute
// folder of this user that nobody else may enter, else the session's
// runtime folder (/run/user/UID) when it is one, so that a command run
// without the variable finds the window's lock; otherwise "quillora-UID"
// under $TMPDIR (or /tmp), created with mode 0700 and refused when it is a
// link, another user's or open to others. `runtimeDir` and `tempDir` are the
// variables' values (null when unset). Throws LockError.
std::filesystem::path UserRuntimeFolder(const char* runtimeDir, const char* tempDir,
                                        const std::filesystem::path& sessionFolder);
std::filesystem::path UserRuntimeFolder();

// "quillora-USER-HASH", one per user and archive folder, the hash taken of
// the folder's canonical absolute path; the same for "base", "./base/" and
// a link to it.
std::string ArchiveId(const std::string& userName, const std::filesystem::path& baseDir);

// An exclusive flock(2) lock on a file, held until release or destruction
// (or the death of the process). Move-only.
class FileLock {
public:
  FileLock() = default;
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  // Not held while any other holder, in this process or another, has it.
  // Throws LockError when the file cannot be opened.
  static FileLock tryLock(const std::filesystem::path& file);
  // Tries again every few milliseconds for up to `wait`.
  static FileLock lockWaiting(const std::filesystem::path& file, std::chrono::milliseconds wait);

  bool held() const { return fd_ >= 0; }
  const std::filesystem::path& file() const { return file_; }
  void release();

private:
  FileLock(int fd, std::filesystem::path file) : fd_(fd), file_(std::move(file)) {}
  int fd_ = -1;
  std::filesystem::path file_;
};

// The lock that a window holds on its archive while it runs and that every
// command writing the archive takes: UserRuntimeFolder() / (ArchiveId +
// ".lock"). Nothing is created inside the archive.
std::filesystem::path ArchiveLockFile(const std::string& userName,
                                      const std::filesystem::path& baseDir);

} // namespace ql::files
