#include "net/download_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ql::net {
DownloadFile::DownloadFile(std::filesystem::path target) : target_(std::move(target)) {}

DownloadFile::~DownloadFile() {
  discard();
}

bool DownloadFile::open() {
  std::string pattern =
      (target_.parent_path() / ("." + target_.filename().string() + ".XXXXXX")).string();
  fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0)
    return false;
  temporary_ = pattern;
  return true;
}

bool DownloadFile::write(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd_, data, size);
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool DownloadFile::commit() {
  if (fd_ < 0)
    return false;
  const bool flushed = ::fchmod(fd_, 0644) == 0 && ::fdatasync(fd_) == 0;
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  if (!flushed || !closed || std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    discard();
    return false;
  }
  // The folder is not synced per file: after a power cut a file renamed
  // last may be missing (and is fetched again), never half there.
  temporary_.clear();
  return true;
}

std::filesystem::path DownloadFile::finish() {
  if (fd_ < 0)
    return {};
  const bool ready = ::fchmod(fd_, 0644) == 0;
  // Only started: the queue waits for many bodies at once.
  if (ready)
    ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  if (!ready || !closed) {
    discard();
    return {};
  }
  return std::exchange(temporary_, {});
}

void DownloadFile::discard() {
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty())
    ::unlink(temporary_.c_str());
  temporary_.clear();
}

} // namespace ql::net
