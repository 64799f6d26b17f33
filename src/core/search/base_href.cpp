/*
 * Turns a folder path into a base tag and inserts that tag into a page held as lines. A lone
 * helper finds the end of the head tag, and the page changes at one place at most.
 */
#include "core/search/base_href.h"

#include "core/text/title_key.h"

namespace ql::search {
namespace {

bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c == '/';
}

// Where the <head> tag ends in `line`, or npos; "<header" is another tag.
std::size_t afterHeadTag(const std::string& line) {
  // The offset found in this copy is applied to the original line, so lower-casing must keep every
  // byte in place.
  const std::string lower = text::lowerCase(line);
  for (auto at = lower.find("<head"); at != std::string::npos; at = lower.find("<head", at + 1)) {
    const std::size_t next = at + 5;
    // For "<header>" the byte at offset 5 is "e", so the search goes on.
    if (next < lower.size() && lower[next] != '>' && lower[next] != ' ' && lower[next] != '\t')
      continue;
    const auto close = lower.find('>', next);
    return close == std::string::npos ? std::string::npos : close + 1;
  }
  return std::string::npos;
}

} // namespace

std::string BaseHrefTag(const std::filesystem::path& folder) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string url = "file://";
  std::string path = folder.lexically_normal().string();
  // Without the final slash a browser would resolve links against the parent folder.
  if (path.empty() || path.back() != '/')
    path += '/';
  // The bytes are unsigned, so both digit indexes stay within 0 to 15; a space, 0x20, becomes
  // "%20".
  for (const unsigned char c : path) {
    if (unreserved(c)) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += digits[c >> 4];
      url += digits[c & 15];
    }
  }
  return "<base href=\"" + url + "\">";
}

void InsertBaseHref(std::vector<std::string>& lines, const std::string& tag) {
  for (auto& line : lines) {
    if (const auto at = afterHeadTag(line); at != std::string::npos) {
      line.insert(at, tag);
      return;
    }
  }
  if (lines.empty())
    lines.emplace_back();
  lines.front().insert(0, tag);
}

} // namespace ql::search
