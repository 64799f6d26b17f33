#pragma once

#include <cstddef>
#include <filesystem>

namespace ql::net {

// The body of one download: a hidden temporary beside the target
// (".NAME.XXXXXX", as the program's other writes), renamed over the target
// only when the transfer is whole. Removed otherwise, also when dropped.
class DownloadFile {
public:
  explicit DownloadFile(std::filesystem::path target);
  ~DownloadFile();
  DownloadFile(const DownloadFile&) = delete;
  DownloadFile& operator=(const DownloadFile&) = delete;

  bool open();
  bool write(const char* data, std::size_t size);
  // Flushes the body to disk and renames it over the target.
  bool commit();
  // Closes the body with its write-back started, for a PlacingQueue:
  // the temporary is then the caller's. Empty when that fails.
  std::filesystem::path finish();
  void discard();

private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  int fd_ = -1;
};

} // namespace ql::net
