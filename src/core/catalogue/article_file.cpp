/*
 * Tests whether names and paths belong to the base folder, and formats that folder for messages.
 */
#include "core/catalogue/article_file.h"

#include "core/files/base_path.h"

#include <string>

namespace ql {
namespace {

// Drops a trailing separator, so that "base/" and "base" compare equal; an error gives an empty
// path.
std::filesystem::path canonicalOrEmpty(const std::filesystem::path& path) {
  std::error_code error;
  auto canonical = std::filesystem::weakly_canonical(path, error);
  if (error)
    return {};
  return canonical.has_filename() ? canonical : canonical.parent_path();
}

} // namespace

bool ArticleFileInBase(const std::filesystem::path& baseDir, std::string_view fileName) {
  // A drive or a scheme would name a file elsewhere.
  if (fileName.find(':') != std::string_view::npos)
    return false;
  return files::fileExistsInBase(baseDir, fileName);
}

bool LiesDirectlyInBase(const std::filesystem::path& baseDir, const std::filesystem::path& file) {
  const auto folder = canonicalOrEmpty(file.parent_path().empty() ? "." : file.parent_path());
  // Two failed lookups would both be empty and compare equal, hence the first test.
  return !folder.empty() && folder == canonicalOrEmpty(baseDir);
}

std::string BaseDirText(const std::filesystem::path& baseDir) {
  std::string text = baseDir.string();
  // The first character stays, so "/" is not emptied.
  while (text.size() > 1 && (text.back() == '/' || text.back() == '\\'))
    text.pop_back();
  return text;
}

} // namespace ql
