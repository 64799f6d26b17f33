/*
 * Tells whether a file belongs to the archive folder and gives the folder's path as text. The two
 * checks compare canonical paths, so links and dot segments are resolved before anything is
 * compared.
 */
#include "tree/article_file.h"

#include "files/base_path.h"

#include <string>

namespace ql {
namespace {

std::filesystem::path canonicalOrEmpty(const std::filesystem::path& path) {
  std::error_code error;
  auto canonical = std::filesystem::weakly_canonical(path, error);
  if (error)
    return {};
  // Drops a trailing separator, which would add an empty last component and spoil the comparisons.
  return canonical.has_filename() ? canonical : canonical.parent_path();
}

bool isInside(const std::filesystem::path& folder, const std::filesystem::path& path) {
  if (folder.empty() || path.empty())
    return false;
  auto f = folder.begin();
  auto p = path.begin();
  // Compares whole components: "/data/base2/a" is not inside "/data/base". The folder itself does
  // not count as inside either.
  for (; f != folder.end(); ++f, ++p)
    if (p == path.end() || *f != *p)
      return false;
  return p != path.end();
}

} // namespace

bool ArticleFileInBase(const std::filesystem::path& baseDir, std::string_view fileName) {
  // A drive or a scheme would name a file elsewhere.
  if (fileName.find(':') != std::string_view::npos)
    return false;
  if (!files::fileExistsInBase(baseDir, fileName))
    return false;
  const auto resolved = canonicalOrEmpty(files::resolveInBase(baseDir, fileName));
  return isInside(canonicalOrEmpty(baseDir), resolved);
}

bool LiesDirectlyInBase(const std::filesystem::path& baseDir, const std::filesystem::path& file) {
  // A bare file name has no parent path and is taken from the current directory.
  const auto folder = canonicalOrEmpty(file.parent_path().empty() ? "." : file.parent_path());
  // Two failed resolutions are both empty and would compare equal.
  return !folder.empty() && folder == canonicalOrEmpty(baseDir);
}

std::string BaseDirText(const std::filesystem::path& baseDir) {
  std::string text = baseDir.string();
  // One character is kept, so "/" stays "/".
  while (text.size() > 1 && (text.back() == '/' || text.back() == '\\'))
    text.pop_back();
  return text;
}

} // namespace ql
