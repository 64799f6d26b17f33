/*
 * Builds location texts from the base folder, takes file names out of them and compares them.
 * ArticleLocation and TempPageLocation both rest on BaseLocation, whose closing "/" lets a file
 * name be appended directly.
 */
#include "core/viewer/location.h"

#include "core/text/cp1251.h"
#include "core/text/title_key.h"

#include <algorithm>

namespace ql {

bool IsWebLocation(std::string_view location) {
  return location.starts_with("http") || location.starts_with("www") || location.starts_with("res");
}

std::string FileNamePart(std::string_view location) {
  const std::string_view separators = IsWebLocation(location) ? "\\:" : "\\/:";
  const auto last = location.find_last_of(separators);
  return std::string(last == std::string_view::npos ? location : location.substr(last + 1));
}

std::string BaseLocation(const std::filesystem::path& baseDir) {
  std::string utf8 = baseDir.generic_string();
  if (!utf8.ends_with('/'))
    utf8 += '/';
  // A folder name that the code page cannot hold stays as its bytes.
  return text::fromUtf8(utf8).value_or(utf8);
}

std::string ArticleLocation(const std::filesystem::path& baseDir, std::string_view fileName) {
  return BaseLocation(baseDir) + std::string(fileName);
}

std::string TempPageLocation(const std::filesystem::path& baseDir) {
  return ArticleLocation(baseDir, kTempPageName);
}

bool SameLocation(std::string_view a, std::string_view b) {
  // Both sides are reduced to one form: " C:\Base\A.htm " becomes "c:/base/a.htm".
  auto key = [](std::string_view s) {
    std::string k = text::lowerCase(text::trimmed(s));
    std::replace(k.begin(), k.end(), '\\', '/');
    return k;
  };
  return key(a) == key(b);
}

} // namespace ql
