#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace ql {

// Facts about the machine that the program asks for.
class SystemInfo {
public:
  virtual ~SystemInfo() = default;
  // False when the folder lies on read-only or removable media: the program
  // then writes nothing.
  virtual bool isHardDisk(const std::filesystem::path& folder) const = 0;
  // Free (free = true) or total bytes of the folder's file system, in whole
  // mebibytes; -1 when unknown.
  virtual std::int64_t diskFreeMB(const std::filesystem::path& folder, bool free) const = 0;
  virtual std::string osVersion() const = 0;
  virtual std::int64_t totalMemoryKB() const = 0;
  virtual std::string userName() const = 0;
};

class LinuxSystemInfo : public SystemInfo {
public:
  bool isHardDisk(const std::filesystem::path& folder) const override;
  std::int64_t diskFreeMB(const std::filesystem::path& folder, bool free) const override;
  std::string osVersion() const override;
  std::int64_t totalMemoryKB() const override;
  std::string userName() const override;
};

} // namespace ql
