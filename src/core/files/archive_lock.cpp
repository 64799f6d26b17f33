/*
 * Guards an archive with an flock on a file in a folder private to the user. ArchiveLockFile joins
 * UserRuntimeFolder and ArchiveId into the file's path; tryLock or lockWaiting then returns a
 * FileLock that owns the descriptor until release. A lock held elsewhere gives an empty FileLock,
 * while a folder or file that cannot be used throws LockError. A negative fd_ means that nothing
 * is held.
 */
#include "core/files/archive_lock.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace ql::files {
namespace {

namespace fs = std::filesystem;

// The error number is passed in, as building the message could change errno.
[[noreturn]] void fail(const std::string& what, const fs::path& path, int error) {
  throw LockError(what + " «" + path.string() + "»: " + std::strerror(error));
}

// Only this user may enter it, so nobody else can put a lock file there.
bool privateFolderOfOurs(const struct stat& status) {
  // No right may be open to group or others: mode 0700 passes, 0750 does not.
  return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}

bool absolute(const char* path) {
  return path != nullptr && path[0] == '/';
}

} // namespace

fs::path UserRuntimeFolder(const char* runtimeDir, const char* tempDir,
                           const fs::path& sessionFolder) {
  struct stat status {};
  // A relative path is passed over, as it would depend on the current folder.
  if (absolute(runtimeDir) && ::stat(runtimeDir, &status) == 0 && privateFolderOfOurs(status))
    return runtimeDir;
  if (!sessionFolder.empty() && ::stat(sessionFolder.c_str(), &status) == 0 &&
      privateFolderOfOurs(status))
    return sessionFolder;
  // The last resort, for user id 1000 and no TMPDIR: /tmp/quillora-1000.
  const fs::path folder =
      fs::path(absolute(tempDir) ? tempDir : "/tmp") / ("quillora-" + std::to_string(::geteuid()));
  // A folder that exists already, perhaps from an earlier run, is fine here; the checks below
  // decide whether it is accepted.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    fail("Не удаётся создать папку блокировок", folder, errno);
  // Never followed: a link or a folder another user made first is refused.
  if (::lstat(folder.c_str(), &status) != 0)
    fail("Не удаётся открыть папку блокировок", folder, errno);
  if (!privateFolderOfOurs(status))
    throw LockError("Папка блокировок «" + folder.string() +
                    "» не годится: это ссылка, чужая папка или папка, открытая другим "
                    "пользователям");
  return folder;
}

fs::path UserRuntimeFolder() {
  return UserRuntimeFolder(std::getenv("XDG_RUNTIME_DIR"), std::getenv("TMPDIR"),
                           "/run/user/" + std::to_string(::geteuid()));
}

// Different spellings of one folder must give one id, or two programs would lock different files.
// The path is therefore made absolute and its links are resolved before hashing.
std::string ArchiveId(const std::string& userName, const fs::path& baseDir) {
  std::error_code error;
  fs::path folder = fs::absolute(baseDir, error);
  if (error)
    folder = baseDir;
  // The weak form also accepts a path whose last parts do not exist.
  const fs::path canonical = fs::weakly_canonical(folder, error);
  folder = error ? folder.lexically_normal() : canonical;
  std::string text = folder.string();
  // "/a/b/" and "/a/b" hash alike; the root "/" is kept.
  while (text.size() > 1 && text.back() == '/')
    text.pop_back();
  std::uint64_t hash = 14695981039346656037ull; // FNV-1a
  for (const unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  std::string user;
  // A slash would split the file name into folders: "a/b" becomes "a_b".
  for (const char c : userName)
    user += (c == '/' || c == '\\') ? '_' : c;
  // Sixteen hex digits, zero-padded, and the terminator.
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  return "quillora-" + user + "-" + digits;
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(other.fd_), file_(std::move(other.file_)) {
  // The source must give up the descriptor, or its destructor would release the lock now held
  // here.
  other.fd_ = -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    // A lock already held by this object is let go before it takes over the other.
    release();
    fd_ = other.fd_;
    file_ = std::move(other.file_);
    other.fd_ = -1;
  }
  return *this;
}

FileLock::~FileLock() {
  release();
}

FileLock FileLock::tryLock(const fs::path& file) {
  // A holder that is releasing unlinks the file: a lock won on the unlinked
  // file guards nothing, so the name is opened again.
  for (int attempt = 0; attempt < 8; ++attempt) {
    // An flock belongs to the open file, so a child program that inherited the descriptor could
    // keep the lock alive; O_CLOEXEC prevents that. O_NOFOLLOW refuses a link in the file's place.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
      fail("Не удаётся открыть файл блокировки", file, errno);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid()) {
      ::close(fd);
      throw LockError("Файл блокировки «" + file.string() + "» не принадлежит пользователю");
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      // Saved first, because close may change errno.
      const int error = errno;
      ::close(fd);
      // An interrupted call counts as not locked, just like a busy file.
      if (error == EWOULDBLOCK || error == EINTR)
        return {};
      fail("Не удаётся взять блокировку", file, error);
    }
    // Device and inode tell whether the name still leads to the locked file. They differ when the
    // former holder unlinked it and another program has since created a new one.
    struct stat named {};
    if (::lstat(file.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino)
      return FileLock(fd, file);
    ::close(fd);
  }
  // Eight lost races in a row are reported like a busy lock.
  return {};
}

FileLock FileLock::lockWaiting(const fs::path& file, std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    FileLock lock = tryLock(file);
    // The deadline is tested after the attempt, so a wait of 0 still tries once.
    if (lock.held() || std::chrono::steady_clock::now() >= deadline)
      return lock;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void FileLock::release() {
  // Makes a second call harmless, and likewise the destructor of an empty or moved-from lock.
  if (fd_ < 0)
    return;
  // Unlinked while still held, so that no later holder shares this file.
  ::unlink(file_.c_str());
  ::close(fd_);
  fd_ = -1;
}

fs::path ArchiveLockFile(const std::string& userName, const fs::path& baseDir) {
  return UserRuntimeFolder() / (ArchiveId(userName, baseDir) + ".lock");
}

} // namespace ql::files
