/*
 * Copies files through raw descriptors, one at a time or a list on several threads. CopyFileBytes
 * opens both ends, sets the permissions and lets copyBytes move the data, by the kernel where it
 * can and through a buffer otherwise. CopyFilesInParallel runs it for each entry and reports the
 * failure with the lowest index. The entries run in no fixed order, so none may depend on another.
 */
#include "core/publish/file_copy.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace ql::publish {
namespace fs = std::filesystem;
namespace {

// Owns one descriptor and closes it on destruction; copying is forbidden because two owners would
// close it twice. A negative value means that nothing is open.
class Fd {
public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now, for the error a delayed write may report.
  bool close() {
    const int fd = fd_;
    // Cleared before the close, so that the destructor does not close the same number again, even
    // after an error.
    fd_ = -1;
    return ::close(fd) == 0;
  }

private:
  int fd_;
};

bool readAndWrite(int in, int out) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return got == 0;
    // A write may take only part of the buffer, so the rest is offered again from where it
    // stopped.
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(out, buffer + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno == EINTR)
        continue;
      if (put < 0)
        return false;
      done += put;
    }
  }
}

// False with errno set on failure; the kernel's copy first.
bool copyBytes(int in, int out, off_t size) {
  off_t left = size;
  while (left > 0) {
    const ssize_t copied =
        ::copy_file_range(in, nullptr, out, nullptr, static_cast<std::size_t>(left), 0);
    if (copied < 0 && errno == EINTR)
      continue;
    // These errors mean that the kernel cannot copy between these two files. Null offsets make
    // copy_file_range advance the file positions, so the buffered copy continues where it stopped.
    if (copied < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS ||
                       errno == EOPNOTSUPP || errno == EPERM))
      return readAndWrite(in, out);
    if (copied < 0)
      return false;
    if (copied == 0)
      return true; // the file shrank meanwhile
    left -= copied;
  }
  // A file whose size the kernel does not tell is read to its end.
  return size > 0 || readAndWrite(in, out);
}

} // namespace

void CopyFileBytes(const fs::path& from, const fs::path& to, std::error_code& error) {
  error.clear();
  const Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat source {};
  if (in.get() < 0 || ::fstat(in.get(), &source) != 0) {
    error.assign(errno, std::generic_category());
    return;
  }
  // Created for the owner only; fchmod then sets the source's mode bits exactly, since the umask
  // trims the mode given to open but not that of fchmod.
  Fd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR));
  if (out.get() < 0 || ::fchmod(out.get(), source.st_mode & 07777) != 0 ||
      !copyBytes(in.get(), out.get(), source.st_size) || !out.close())
    error.assign(errno, std::generic_category());
}

std::size_t CopyFilesInParallel(const std::vector<FileCopy>& copies, std::error_code& error) {
  constexpr unsigned kMostThreads = 4;
  // hardware_concurrency may return 0 when the number is unknown; the clamp then gives one thread.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
  std::atomic<std::size_t> next{0};
  std::mutex firstLock;
  std::size_t first = copies.size();
  const auto work = [&] {
    // The atomic increment hands each index to exactly one thread. A failure does not stop the
    // remaining copies.
    for (std::size_t i = next++; i < copies.size(); i = next++) {
      std::error_code failed;
      CopyFileBytes(copies[i].from, copies[i].to, failed);
      if (!failed)
        continue;
      const std::lock_guard lock(firstLock);
      // If entry 7 fails before entry 3, the result is still 3 with its error. Without failures
      // the result is copies.size() and error is not touched.
      if (i < first) {
        first = i;
        error = failed;
      }
    }
  };
  std::vector<std::jthread> helpers;
  // Starts at 1 because the calling thread does its share too.
  for (unsigned t = 1; t < threads; ++t)
    helpers.emplace_back(work);
  work();
  // Destroying the jthreads joins them, so first is read only after the last write to it.
  helpers.clear();
  return first;
}

} // namespace ql::publish
