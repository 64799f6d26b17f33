#include "core/pages/html_escape.h"

#include <array>

namespace ql::pages {
namespace {

// Pages of 100,000 links scan every title and name: the test is one byte
// load per character.
constexpr std::array<bool, 256> kSpecial = [] {
  std::array<bool, 256> special{};
  for (unsigned char c : {'&', '<', '>', '"'})
    special[c] = true;
  return special;
}();

std::string_view entityOf(char c) {
  switch (c) {
  case '&':
    return "&amp;";
  case '<':
    return "&lt;";
  case '>':
    return "&gt;";
  default:
    return "&quot;";
  }
}

} // namespace

void AppendEscaped(std::string& out, std::string_view text) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!kSpecial[static_cast<unsigned char>(text[i])])
      continue;
    out.append(text.substr(start, i - start));
    out.append(entityOf(text[i]));
    start = i + 1;
  }
  out.append(text.substr(start));
}

std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(out, text);
  return out;
}

} // namespace ql::pages
