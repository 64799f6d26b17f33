/*
 * Turns names stored in an archive into paths on disk and keeps them inside the archive folder. A
 * name is converted to UTF-8 with forward slashes, tried exactly, and otherwise matched part by
 * part without regard to letter case; the result counts only if its real path starts with the
 * folder's real path. filePath first tries one open beneath the folder and falls back to the
 * slower resolve. The folder's path, real path and descriptor are fixed at construction, so a
 * folder that could not be resolved then holds nothing.
 */
#include "core/files/base_path.h"

#include "core/files/folder_listing.h"
#include "core/text/cp1251.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <linux/openat2.h>
#include <memory>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ql::files {
namespace {

// Empty when realpath fails, as for a missing file or a dangling link; holdsRealPath takes empty
// as outside.
std::string realPathOf(const std::filesystem::path& path) {
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                         &std::free);
  return real ? std::string(real.get()) : std::string();
}

// Compares whole parts: "a/../b" and ".." climb, "a..b" does not. Even a ".." that would stay
// inside is refused.
bool climbsOut(const std::string& name) {
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos)
      end = name.size();
    if (name.compare(start, end - start, "..") == 0)
      return true;
    start = end + 1;
  }
  return false;
}

// The exact name wins over a case match. With no match, or several, the exact path comes back, so
// a missing name still gets the path it would have.
std::filesystem::path matchComponent(const std::filesystem::path& folder,
                                     const std::string& component, FolderListings& listings) {
  std::error_code error;
  std::filesystem::path exact = folder / component;
  if (std::filesystem::exists(exact, error))
    return exact;
  std::filesystem::path match = listings.caseMatch(folder, component);
  return match.empty() ? exact : match;
}

} // namespace

// The initialisers of realDir_ and dirFd_ read dir_, so it must stay declared before them.
BaseFolder::BaseFolder(std::filesystem::path dir)
    : dir_(std::move(dir)), realDir_(realPathOf(dir_)),
      dirFd_(::open(dir_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {
  // The closing slash makes the prefix test respect whole names: "/data/base/" is no prefix of
  // "/data/base2/x". holdsRealPath adds one to the tested path too, so the folder itself counts as
  // inside.
  if (!realDir_.empty() && realDir_.back() != '/')
    realDir_ += '/';
}

BaseFolder::~BaseFolder() {
  if (dirFd_ >= 0)
    ::close(dirFd_);
}

bool BaseFolder::holdsRealPath(std::string realPath) const {
  if (realDir_.empty() || realPath.empty())
    return false;
  realPath += '/';
  return realPath.starts_with(realDir_);
}

bool BaseFolder::holds(const std::filesystem::path& path) const {
  return holdsRealPath(realPathOf(path));
}

int BaseFolder::openInside(const std::filesystem::path& relative, int flags) const {
  // Where the kernel can resolve beneath the folder, a file it opens so
  // keeps the rule at no cost; what it refuses (an absolute link, one that
  // leads out) is judged by the real path.
  static std::atomic<bool> beneathWorks{true};
  // The flag is shared by all BaseFolder objects of the process. Relaxed order is enough, since a
  // stale value costs only one more failing call.
  if (dirFd_ >= 0 && beneathWorks.load(std::memory_order_relaxed)) {
    open_how how{};
    how.flags = static_cast<unsigned>(flags);
    how.resolve = RESOLVE_BENEATH;
    const long fd = ::syscall(SYS_openat2, dirFd_, relative.c_str(), &how, sizeof how);
    if (fd >= 0)
      return static_cast<int>(fd);
    // ENOSYS and EPERM turn the fast way off for good; EXDEV and EAGAIN only send this one name to
    // the slow way. Other errors, such as ENOENT, are final and reach the caller in errno.
    if (errno == ENOSYS || errno == EPERM)
      beneathWorks.store(false, std::memory_order_relaxed); // an old kernel or a filter
    else if (errno != EXDEV && errno != EAGAIN)
      return -1;
  }
  const std::filesystem::path path = dir_ / relative;
  const int fd = ::open(path.c_str(), flags);
  if (fd >= 0 && !holdsOpenFile(fd, path)) {
    ::close(fd);
    // Set after close, which may change errno.
    errno = ENOENT;
    return -1;
  }
  return fd;
}

// Asks /proc for the path of the file really opened, so a name changed since the open does not
// matter. A result that fills the buffer may be cut short and is not used.
bool BaseFolder::holdsOpenFile(int fd, const std::filesystem::path& path) const {
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  char real[PATH_MAX];
  const ssize_t size = ::readlink(link.c_str(), real, sizeof real);
  if (size <= 0 || static_cast<std::size_t>(size) >= sizeof real)
    return holds(path); // no /proc here
  return holdsRealPath(std::string(real, static_cast<std::size_t>(size)));
}

std::filesystem::path BaseFolder::resolve(std::string_view storedName,
                                          FolderListings* listings) const {
  std::string name = text::toUtf8(storedName);
  for (char& c : name)
    if (c == '\\')
      c = '/';
  // Stored names come from lists and pages of outside origin: a leading
  // slash stays inside the archive, and no name climbs out of it.
  name.erase(0, name.find_first_not_of('/'));
  if (climbsOut(name))
    return {};
  std::filesystem::path current = dir_ / name;
  std::error_code error;
  if (!std::filesystem::exists(current, error)) {
    FolderListings once;
    FolderListings& folders = listings != nullptr ? *listings : once;
    // Starts again at the archive folder, since any part may differ in case: for "IMG/A.gif",
    // "img" is matched first and "a.gif" is then sought inside it. Empty parts from doubled
    // slashes are skipped.
    current = dir_;
    std::size_t start = 0;
    while (start <= name.size()) {
      std::size_t end = name.find('/', start);
      if (end == std::string::npos)
        end = name.size();
      const std::string component = name.substr(start, end - start);
      if (!component.empty())
        current = matchComponent(current, component, folders);
      start = end + 1;
    }
  }
  struct stat entry {};
  // lstat looks at the link, not its target, so a dangling link gets past this test and is refused
  // by holds.
  if (::lstat(current.c_str(), &entry) != 0)
    return current; // nothing there: a missing name, not a refused one
  return holds(current) ? current : std::filesystem::path();
}

bool BaseFolder::holdsFile(std::string_view storedName, FolderListings* listings) const {
  if (storedName.empty())
    return false;
  const std::filesystem::path path = resolve(storedName, listings);
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

std::filesystem::path BaseFolder::filePath(std::string_view storedName) const {
  std::string name = text::toUtf8(storedName);
  std::replace(name.begin(), name.end(), '\\', '/');
  // Names with a leading slash or ".." do not meet openInside's precondition and go to resolve.
  if (!name.empty() && name.front() != '/' && !climbsOut(name)) {
    // O_PATH asks no more than a stat does: no read permission, no waiting
    // on a pipe.
    const int fd = openInside(name, O_PATH | O_CLOEXEC);
    if (fd >= 0) {
      struct stat entry {};
      const bool regular = ::fstat(fd, &entry) == 0 && S_ISREG(entry.st_mode);
      ::close(fd);
      // An exact name that opens settles the matter: a folder of that name gives empty, with no
      // search for another letter case.
      return regular ? dir_ / name : std::filesystem::path();
    }
  }
  std::filesystem::path path = resolve(storedName);
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error))
    return {};
  return path;
}

std::filesystem::path resolveInBase(const std::filesystem::path& baseDir,
                                    std::string_view storedName) {
  return BaseFolder(baseDir).resolve(storedName);
}

bool fileExistsInBase(const std::filesystem::path& baseDir, std::string_view storedName) {
  return BaseFolder(baseDir).holdsFile(storedName);
}

} // namespace ql::files
