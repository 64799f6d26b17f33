/*
 * Trims and lower-cases Windows-1251 text a byte at a time through one 256-entry table computed at
 * compile time, without any locale. The trimming functions return views into the caller's text,
 * which must outlive them, while lower-casing returns a new string. A title key combines both,
 * trimming first.
 */
#include "core/text/title_key.h"

#include <array>

namespace ql::text {
namespace {

constexpr std::array<unsigned char, 256> makeLowerTable() {
  std::array<unsigned char, 256> table{};
  // Each byte starts as itself, so digits, signs and small letters pass through unchanged.
  for (int i = 0; i < 256; ++i)
    table[i] = static_cast<unsigned char>(i);
  for (int c = 'A'; c <= 'Z'; ++c)
    table[c] = static_cast<unsigned char>(c + 32);
  // The main run of Cyrillic capitals lies 32 below its small letters: 0xC0 becomes 0xE0.
  for (int c = 0xC0; c <= 0xDF; ++c)
    table[c] = static_cast<unsigned char>(c + 32);
  // The extra Cyrillic capitals of the code page and their small letters.
  constexpr unsigned char pairs[][2] = {
      {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
      {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
      {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE},
  };
  for (const auto& pair : pairs)
    table[pair[0]] = pair[1];
  return table;
}

constexpr auto kLower = makeLowerTable();

bool isBlank(char c) {
  // Without the cast, a signed char would make bytes from 0x80 up negative, and Cyrillic letters
  // would count as blank.
  return static_cast<unsigned char>(c) <= 32;
}

} // namespace

char lowerChar(char c) {
  return static_cast<char>(kLower[static_cast<unsigned char>(c)]);
}

std::string lowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    c = lowerChar(c);
  return out;
}

std::string_view trimmedLeft(std::string_view s) {
  std::size_t begin = 0;
  while (begin < s.size() && isBlank(s[begin]))
    ++begin;
  return s.substr(begin);
}

std::string_view trimmedRight(std::string_view s) {
  std::size_t end = s.size();
  while (end > 0 && isBlank(s[end - 1]))
    --end;
  return s.substr(0, end);
}

std::string_view trimmed(std::string_view s) {
  return trimmedRight(trimmedLeft(s));
}

std::string titleKey(std::string_view title) {
  return lowerCase(trimmed(title));
}

bool sameTextIgnoringCase(std::string_view a, std::string_view b) {
  // Lower-casing maps one byte to one byte, so texts of different length cannot match.
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lowerChar(a[i]) != lowerChar(b[i]))
      return false;
  return true;
}

} // namespace ql::text
