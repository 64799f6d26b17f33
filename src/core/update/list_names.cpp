/*
 * Maps names from an update list to paths under the archive folder and tells whether they stay
 * inside it and exist. A question goes first to folders_, which also records what the run makes; a
 * name it cannot answer for is checked on disk, part by part. Names that are not plain relative
 * ones are refused before either step. makeFoldersFor and fetching report back to folders_, so
 * later questions take the run's own work into account.
 */
#include "core/update/list_names.h"

#include "core/text/cp1251.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace ql::update {
namespace {

bool isSeparator(char c) {
  return c == '/' || c == '\\';
}

// Gives an empty string when the path cannot be resolved, which inside() treats as not inside.
std::string realPathOf(const std::filesystem::path& path) {
  char buffer[PATH_MAX];
  if (::realpath(path.c_str(), buffer) == nullptr)
    return {};
  return buffer;
}

// The character after the prefix must be a separator: for "/a/base", "/a/base/x" is inside and
// "/a/base2" is not.
bool inside(const std::string& real, const std::string& dir) {
  return !dir.empty() &&
         (real == dir || (real.size() > dir.size() && real.compare(0, dir.size(), dir) == 0 &&
                          real[dir.size()] == '/'));
}

} // namespace

bool IsPlainRelativeName(std::string_view name) {
  if (name.empty() || isSeparator(name.front()) || isSeparator(name.back()))
    return false;
  if (name.size() >= 2 && name[1] == ':')
    return false; // a drive
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = start;
    while (end < name.size() && !isSeparator(name[end]))
      ++end;
    // Only a whole part equal to ".." is refused; "a..b" passes.
    if (name.substr(start, end - start) == "..")
      return false;
    start = end + 1;
  }
  return true;
}

// Members are initialised in the order the class declares them; realDir_ and folders_ read earlier
// members, so that order must stay.
UpdateFolder::UpdateFolder(std::filesystem::path baseDir)
    : base_(std::move(baseDir)), realDir_(realPathOf(base_.dir())), folders_(dir(), realDir_) {}

std::optional<RunFolders::Found> UpdateFolder::listed(std::string_view name) const {
  if (!IsPlainRelativeName(name))
    return std::nullopt;
  std::string path = text::toUtf8(name);
  // A backslash byte never occurs within a multi-byte UTF-8 sequence, so replacing after the
  // conversion touches separators only.
  std::replace(path.begin(), path.end(), '\\', '/');
  return folders_.find(path);
}

std::filesystem::path UpdateFolder::pathOf(std::string_view name) const {
  if (!IsPlainRelativeName(name))
    return {};
  if (const auto found = listed(name))
    return dir() / found->relative;
  return pathOnDisk(name);
}

std::filesystem::path UpdateFolder::pathOnDisk(std::string_view name) const {
  return base_.resolve(name, &listings_);
}

bool UpdateFolder::staysInside(std::string_view name) const {
  // Every folder on the way was seen inside when the listings tell.
  return listed(name).has_value() || staysInsideOnDisk(name);
}

bool UpdateFolder::staysInsideOnDisk(std::string_view name) const {
  if (!IsPlainRelativeName(name))
    return false;
  const std::filesystem::path path = pathOnDisk(name);
  if (realDir_.empty() || path.empty())
    return false;
  std::filesystem::path walked = dir();
  const std::filesystem::path relative = path.lexically_relative(walked);
  for (const auto& part : relative) {
    walked /= part;
    struct stat info {};
    // lstat describes a link itself where stat would follow it, which is how links on the way are
    // noticed. An error other than a missing name, such as a denied permission, counts as not
    // inside.
    if (::lstat(walked.c_str(), &info) != 0)
      return errno == ENOENT; // the rest is made by us, inside
    if (S_ISLNK(info.st_mode) && !inside(realPathOf(walked), realDir_))
      return false;
  }
  return true;
}

bool UpdateFolder::holdsFile(std::string_view name) const {
  // A File is answered from the record alone, while Made needs a look at the disk, since the fetch
  // may not have left a file. Other kinds give false without going on to the disk check below.
  if (const auto found = listed(name)) {
    std::error_code error;
    return found->kind == RunFolders::Kind::File ||
           (found->kind == RunFolders::Kind::Made &&
            std::filesystem::is_regular_file(dir() / found->relative, error));
  }
  return staysInsideOnDisk(name) && base_.holdsFile(name, &listings_);
}

bool UpdateFolder::makeFoldersFor(std::string_view name) const {
  const auto found = listed(name);
  if (found) {
    // Empty for a name directly in the archive folder, where there is nothing to create.
    const std::filesystem::path relative = std::filesystem::path(found->relative).parent_path();
    const auto folder = folders_.find(relative.string());
    if (relative.empty() || (folder && folder->kind == RunFolders::Kind::Folder))
      return true; // there already
  } else if (!staysInsideOnDisk(name)) {
    return false;
  }
  std::error_code error;
  std::filesystem::create_directories(pathOf(name).parent_path(), error);
  // Checked again on disk: a link planted meanwhile must not take the file out.
  if (error || !staysInsideOnDisk(name))
    return false;
  // Recorded only after the creation and the second check succeed, so a failure leaves the record
  // unchanged.
  if (found)
    folders_.madeFolders(std::filesystem::path(found->relative).parent_path().string());
  return true;
}

void UpdateFolder::fetching(std::string_view name) const {
  const auto found = listed(name);
  if (found && (found->kind == RunFolders::Kind::Missing || found->kind == RunFolders::Kind::File))
    folders_.madeFile(found->relative);
}

} // namespace ql::update
