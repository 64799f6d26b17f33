#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ql::text {

// Where a UTF-8 text could not be turned into Windows-1251.
struct EncodeError {
  std::size_t offset = 0;   // byte offset in the UTF-8 input
  char32_t codePoint = 0;   // the character that has no Windows-1251 byte
  bool invalidUtf8 = false; // the input itself was not valid UTF-8
};

// The code point of one Windows-1251 byte. Every byte has one (0x98 is
// U+0098), so any byte string survives a round trip.
char32_t codePointOf(unsigned char byte);

// Windows-1251 bytes to UTF-8; never fails.
std::string toUtf8(std::string_view cp1251);
// The same, appended to `out`.
void appendUtf8Text(std::string& out, std::string_view cp1251);

// UTF-8 to Windows-1251. A character that Windows-1251 cannot hold, or
// invalid UTF-8, gives no result and fills `error`; nothing is replaced.
std::optional<std::string> fromUtf8(std::string_view utf8, EncodeError* error = nullptr);

// For texts written in the source that end up in data: they are known to
// fit, so a failure is a programming error and throws std::logic_error.
std::string win(std::string_view utf8);

// A short readable description of an encode error, in UTF-8.
std::string describe(const EncodeError& error);

} // namespace ql::text
