/*
 * Looks for a page's charset in a lower-cased copy of its head. It searches plain text and does
 * not parse tags, so a "charset=" outside a meta tag counts too.
 */
#include "core/viewer/page_charset.h"

#include <algorithm>
#include <cctype>

namespace ql {
namespace {

constexpr std::size_t kPrescanBytes = 1024;

char lower(char c) {
  // tolower is undefined for negative values, which a plain char above 127 may have.
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool nameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' || c == '.' ||
         c == ':';
}

} // namespace

std::string DeclaredCharset(std::string_view page) {
  if (page.starts_with("\xEF\xBB\xBF"))
    return "utf-8";
  std::string head(page.substr(0, kPrescanBytes));
  std::ranges::transform(head, head.begin(), lower);
  constexpr std::string_view kKey = "charset";
  for (std::size_t at = head.find(kKey); at != std::string::npos;
       at = head.find(kKey, at + kKey.size())) {
    std::size_t i = at + kKey.size();
    while (i < head.size() && std::isspace(static_cast<unsigned char>(head[i])) != 0)
      ++i;
    // The word without "=" may be ordinary text, so the search goes on to the next one.
    if (i >= head.size() || head[i] != '=')
      continue;
    ++i;
    // Skipping an opening quote lets charset="utf-8" and charset=utf-8 both give "utf-8"; the
    // closing quote is no name character and ends the name.
    while (i < head.size() && (std::isspace(static_cast<unsigned char>(head[i])) != 0 ||
                               head[i] == '"' || head[i] == '\''))
      ++i;
    std::size_t end = i;
    while (end < head.size() && nameCharacter(head[end]))
      ++end;
    if (end > i)
      return head.substr(i, end - i);
  }
  return {};
}

} // namespace ql
