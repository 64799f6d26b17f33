#include "core/pages/html_escape.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace ql::pages {
namespace {

// Pages of 100,000 links scan every title and name: eight bytes are tested
// at once, and only a text holding one of the four is looked at bytewise.
constexpr std::array<bool, 256> kSpecial = [] {
  std::array<bool, 256> special{};
  for (unsigned char c : {'&', '<', '>', '"'})
    special[c] = true;
  return special;
}();

constexpr std::uint64_t kOnes = 0x0101010101010101u;

// Non-zero exactly when one byte of the word is zero.
constexpr std::uint64_t zeroByteIn(std::uint64_t word) {
  return (word - kOnes) & ~word & (kOnes << 7);
}

// '"' and '&' are the bytes that give 0x26 with bit 2 set, '<' and '>' the
// ones that give 0x3E with bit 1 set: two tests cover the four.
bool holdsSpecial(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return (zeroByteIn((word | kOnes * 0x04) ^ (kOnes * '&')) |
          zeroByteIn((word | kOnes * 0x02) ^ (kOnes * '>'))) != 0;
}

bool anySpecial(std::string_view text) {
  if (text.size() < 8)
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return kSpecial[static_cast<unsigned char>(c)]; });
  for (std::size_t i = 0; i + 8 < text.size(); i += 8)
    if (holdsSpecial(text.data() + i))
      return true;
  // The last word may overlap the one before.
  return holdsSpecial(text.data() + text.size() - 8);
}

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
  if (!anySpecial(text)) {
    out.append(text);
    return;
  }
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
