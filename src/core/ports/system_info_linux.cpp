/*
 * Answers questions about the machine from system calls, /proc, /sys and /etc/os-release. The two
 * disk queries first go through existingFolder, so they also work for a folder that is yet to be
 * created. The object keeps no state and reads the system afresh on each call; what cannot be
 * found out becomes a fallback value, not an exception.
 */
#include "core/ports/system_info.h"

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace ql {
namespace {

// The nearest existing folder, so a folder not yet created is judged by
// the media it will be created on.
std::filesystem::path existingFolder(std::filesystem::path folder) {
  std::error_code error;
  // For /mnt/a/b with only /mnt present this steps up twice. The root is its own parent, which
  // ends the loop, and a relative path may run out to empty, which then means the current folder.
  while (!folder.empty() && !std::filesystem::exists(folder, error)) {
    const auto parent = folder.parent_path();
    if (parent == folder)
      break;
    folder = parent;
  }
  return folder.empty() ? std::filesystem::path(".") : folder;
}

// A file that is missing or holds no number fails the extraction and counts as a flag that is off.
bool readFlag(const std::filesystem::path& file) {
  std::ifstream in(file);
  int value = 0;
  return (in >> value) && value != 0;
}

} // namespace

bool LinuxSystemInfo::isHardDisk(const std::filesystem::path& folder) const {
  // Tests of read-only and removable media force the answer.
  if (const char* forced = std::getenv("QUILLORA_HARD_DISK"))
    if (std::string_view(forced) == "0" || std::string_view(forced) == "1")
      return std::string_view(forced) == "1";
  const auto existing = existingFolder(folder);
  struct statvfs fs {};
  if (::statvfs(existing.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0)
    return false;
  struct stat st {};
  // When the device cannot be determined the folder counts as a hard disk, so writing is not held
  // back.
  if (::stat(existing.c_str(), &st) != 0)
    return true;
  // Device 8:1 gives /sys/dev/block/8:1, a symbolic link to the device's own folder; the ".."
  // below is therefore resolved from the link's target and reaches the parent disk.
  const std::filesystem::path device =
      "/sys/dev/block/" + std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
  std::error_code error;
  if (!std::filesystem::exists(device, error))
    return true; // network, tmpfs and other file systems without a block device
  // A partition has the flag on its parent disk.
  return !(readFlag(device / "removable") || readFlag(device / ".." / "removable"));
}

std::int64_t LinuxSystemInfo::diskFreeMB(const std::filesystem::path& folder, bool free) const {
  struct statvfs fs {};
  if (::statvfs(existingFolder(folder).c_str(), &fs) != 0)
    return -1;
  // f_bavail leaves out the blocks reserved for the superuser; both counts are in units of
  // f_frsize.
  const auto blocks = free ? fs.f_bavail : fs.f_blocks;
  const auto bytes = static_cast<std::int64_t>(blocks) * static_cast<std::int64_t>(fs.f_frsize);
  return bytes / 1024 / 1024;
}

std::string LinuxSystemInfo::osVersion() const {
  std::string name;
  std::ifstream release("/etc/os-release");
  for (std::string line; std::getline(release, line);) {
    if (line.rfind("PRETTY_NAME=", 0) == 0) {
      // 12 is the length of "PRETTY_NAME=". One pair of surrounding double quotes is removed.
      name = line.substr(12);
      if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    }
  }
  struct utsname uts {};
  if (::uname(&uts) == 0) {
    const std::string kernel = std::string(uts.sysname) + " " + uts.release;
    name = name.empty() ? kernel : name + ", " + kernel;
  }
  return name.empty() ? "Linux" : name;
}

std::int64_t LinuxSystemInfo::totalMemoryKB() const {
  std::ifstream meminfo("/proc/meminfo");
  for (std::string line; std::getline(meminfo, line);) {
    if (line.rfind("MemTotal:", 0) == 0) {
      // The extraction skips the padding and stops before the unit. A line without a number gives
      // 0, a missing line gives -1.
      std::istringstream fields(line.substr(9));
      std::int64_t kb = 0;
      fields >> kb;
      return kb;
    }
  }
  return -1;
}

std::string LinuxSystemInfo::userName() const {
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_name != nullptr)
    return entry->pw_name;
  return "";
}

} // namespace ql
