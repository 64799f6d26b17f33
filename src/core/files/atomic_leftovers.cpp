/*
 * Recognises, clears away and makes files under the temporary names of the atomic writer. The
 * clean-up lists a folder, lets the name pattern and then the caller's predicate choose, checks
 * each entry's type and owner, and unlinks relative to the open folder. MoveAside produces a name
 * of the same pattern, so a later clean-up can find what it left.
 */
#include "core/files/atomic_leftovers.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ql::files {
namespace {

constexpr std::size_t kRandomLength = 6;

bool mkstempCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

} // namespace

std::optional<std::string_view> AtomicWriteTarget(std::string_view name) {
  // ".", at least one character of the target, ".", six random characters.
  if (name.size() < kRandomLength + 3 || name.front() != '.')
    return std::nullopt;
  // ".a.ini.Ab3xY9" has 13 characters, so the second dot must be at 13 - 6 - 1 = 6, and the target
  // is the 5 characters from index 1, "a.ini".
  const std::size_t dot = name.size() - kRandomLength - 1;
  if (name[dot] != '.')
    return std::nullopt;
  for (const char c : name.substr(dot + 1))
    if (!mkstempCharacter(c))
      return std::nullopt;
  return name.substr(1, dot - 1);
}

int RemoveAtomicWriteLeftovers(const std::filesystem::path& folder, bool folderMayBeLink,
                               const std::function<bool(std::string_view target)>& ours) {
  const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (folderMayBeLink ? 0 : O_NOFOLLOW);
  const int fd = ::open(folder.c_str(), flags);
  if (fd < 0)
    return 0;
  DIR* listing = ::fdopendir(fd);
  if (listing == nullptr) {
    ::close(fd);
    return 0;
  }
  // Collected first: removing while reading may skip or repeat entries.
  std::vector<std::string> leftovers;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    const auto target = AtomicWriteTarget(name);
    if (!target || !ours(*target))
      continue;
    struct stat status {};
    if (::fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(status.st_mode) && status.st_uid == ::geteuid())
      leftovers.emplace_back(name);
  }
  // Must come before closedir, which also closes the fd that unlinkat works from.
  int removed = 0;
  for (const std::string& name : leftovers)
    if (::unlinkat(fd, name.c_str(), 0) == 0)
      ++removed;
  ::closedir(listing);
  return removed;
}

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file) {
  struct stat status {};
  // Only a missing file ends here; after another lstat error the rename below decides.
  if (::lstat(file.c_str(), &status) != 0 && errno == ENOENT)
    return std::nullopt;
  std::string pattern =
      (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0)
    throw std::filesystem::filesystem_error("mkstemp", file,
                                            std::error_code(errno, std::generic_category()));
  ::close(fd);
  const std::filesystem::path aside = pattern;
  // Over the empty file just made: the name stays ours throughout.
  if (::rename(file.c_str(), aside.c_str()) != 0) {
    // Saved before unlink can change it. ENOENT here means the file vanished after the lstat,
    // which counts as no file.
    const int error = errno;
    ::unlink(aside.c_str());
    if (error == ENOENT)
      return std::nullopt;
    throw std::filesystem::filesystem_error("rename", file, aside,
                                            std::error_code(error, std::generic_category()));
  }
  return aside;
}

} // namespace ql::files
