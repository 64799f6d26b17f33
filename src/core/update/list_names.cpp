#include "core/update/list_names.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace ql::update {
namespace {

bool isSeparator(char c) {
  return c == '/' || c == '\\';
}

std::string realPathOf(const std::filesystem::path& path) {
  char buffer[PATH_MAX];
  if (::realpath(path.c_str(), buffer) == nullptr)
    return {};
  return buffer;
}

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
    if (name.substr(start, end - start) == "..")
      return false;
    start = end + 1;
  }
  return true;
}

UpdateFolder::UpdateFolder(std::filesystem::path baseDir)
    : base_(std::move(baseDir)), realDir_(realPathOf(base_.dir())) {}

std::filesystem::path UpdateFolder::pathOf(std::string_view name) const {
  if (!IsPlainRelativeName(name))
    return {};
  return base_.resolve(name, &listings_);
}

bool UpdateFolder::staysInside(std::string_view name) const {
  const std::filesystem::path path = pathOf(name);
  if (realDir_.empty() || path.empty())
    return false;
  std::filesystem::path walked = dir();
  const std::filesystem::path relative = path.lexically_relative(walked);
  for (const auto& part : relative) {
    walked /= part;
    struct stat info {};
    if (::lstat(walked.c_str(), &info) != 0)
      return errno == ENOENT; // the rest is made by us, inside
    if (S_ISLNK(info.st_mode) && !inside(realPathOf(walked), realDir_))
      return false;
  }
  return true;
}

bool UpdateFolder::holdsFile(std::string_view name) const {
  return staysInside(name) && base_.holdsFile(name, &listings_);
}

bool UpdateFolder::makeFoldersFor(std::string_view name) const {
  if (!staysInside(name))
    return false;
  const std::filesystem::path folder = pathOf(name).parent_path();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // Checked again: a link planted meanwhile must not take the file out.
  return !error && staysInside(name);
}

} // namespace ql::update
