/*
 * Does plain file reads and copies through system calls, as a yardstick for other file code.
 * Descriptors are held by a small owner that closes them on each way out, and failures pass
 * through one function that turns errno into an exception. A copy is tried inside the kernel first
 * and falls back to a buffer loop, while the cp variant starts a process and waits for it.
 */
#include "plain_io.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace ql::bench {
namespace {

// Takes the code from errno; RunCp sets errno by hand where its error arrives in another way.
[[noreturn]] void fail(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// A failed open throws from the constructor, so the destructor runs only for a descriptor that was
// opened.
class Fd {
public:
  Fd(const std::filesystem::path& path, int flags) : fd_(::open(path.c_str(), flags, 0644)) {
    if (fd_ < 0)
      fail("open " + path.string());
  }
  ~Fd() { ::close(fd_); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

private:
  int fd_;
};

std::size_t sizeOf(const Fd& fd) {
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0)
    fail("fstat");
  return static_cast<std::size_t>(info.st_size);
}

void writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR)
        continue;
      fail("write");
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

// False when the kernel cannot copy between these files, before any byte
// was copied.
bool copyInKernel(int in, int out, std::size_t size) {
  while (size > 0) {
    // Null offsets make the call use and advance both file positions, so the next turn goes on
    // where this one stopped.
    const ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, size, 0);
    if (copied < 0) {
      if (errno == EINTR)
        continue;
      if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)
        return false;
      fail("copy_file_range");
    }
    // Zero means the source ended before `size` bytes, for instance because it shrank after fstat;
    // the shorter copy counts as done.
    if (copied == 0)
      break;
    size -= static_cast<std::size_t>(copied);
  }
  return true;
}

void copyThroughBuffer(int in, int out) {
  std::array<char, 128 * 1024> buffer;
  for (;;) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR)
        continue;
      fail("read");
    }
    if (got == 0)
      return;
    writeAll(out, buffer.data(), static_cast<std::size_t>(got));
  }
}

} // namespace

std::string ReadPlain(const std::filesystem::path& path) {
  const Fd fd(path, O_RDONLY);
  std::string bytes(sizeOf(fd), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
    if (got < 0) {
      if (errno == EINTR)
        continue;
      fail("read " + path.string());
    }
    if (got == 0)
      break;
    done += static_cast<std::size_t>(got);
  }
  // A file that shrank after fstat is cut to the bytes actually read.
  bytes.resize(done);
  return bytes;
}

void CopyPlain(const std::filesystem::path& from, const std::filesystem::path& to, bool sync) {
  const Fd in(from, O_RDONLY);
  const Fd out(to, O_WRONLY | O_CREAT | O_TRUNC);
  if (!copyInKernel(in.get(), out.get(), sizeOf(in)))
    copyThroughBuffer(in.get(), out.get());
  if (sync && ::fsync(out.get()) != 0)
    fail("fsync " + to.string());
}

void RunCp(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::string source = from.string();
  std::string target = to.string();
  std::string command = "cp";
  char* argv[] = {command.data(), source.data(), target.data(), nullptr};
  pid_t child = 0;
  const int error = ::posix_spawnp(&child, "cp", nullptr, nullptr, argv, environ);
  if (error != 0) {
    errno = error;
    fail("posix_spawnp cp");
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0)
    if (errno != EINTR)
      fail("waitpid cp");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // An exit status holds no errno value, so EIO stands for whatever made cp fail.
    errno = EIO;
    fail("cp " + source + " " + target);
  }
}

} // namespace ql::bench
