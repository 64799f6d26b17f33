/*
 * Names the dated daily copy of the tree and lists a folder's regular files of one extension,
 * ordered by a key that ignores letter case.
 */
#include "core/history/snapshot_files.h"

#include "core/text/cp1251.h"
#include "core/text/title_key.h"

#include <algorithm>
#include <cstdio>

namespace ql {
namespace {

// A name the code page cannot hold is its own key, with its letter case kept.
std::string nameKey(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  const auto bytes = text::fromUtf8(name);
  return bytes ? text::lowerCase(*bytes) : name;
}

} // namespace

std::string DailyCopyName(const Date& date) {
  char name[32];
  // Zero padding makes name order the same as date order: 5 March 2024 gives tree_20240305.day.
  std::snprintf(name, sizeof name, "tree_%04d%02d%02d.day", date.year, date.month, date.day);
  return name;
}

std::vector<std::filesystem::path> FilesWithExtension(const std::filesystem::path& folder,
                                                      const std::string& extension) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // The extension is compared with its leading dot, so callers pass ".day", not "day".
  const std::string wanted = text::lowerCase(extension);
  // A folder that cannot be opened sets `error`, and the list stays empty instead of an exception
  // being thrown.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_regular_file(error) && text::lowerCase(it->path().extension().string()) == wanted)
      files.push_back(it->path());
  }
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return nameKey(a) < nameKey(b); });
  return files;
}

} // namespace ql
