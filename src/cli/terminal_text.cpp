/*
 * Converts text between the archive's Windows-1251 and the terminal's UTF-8, and spells out
 * control characters on the way to the terminal. Archive text and ready messages share one
 * escaping routine, which differs for them only in whether line ends survive.
 */
#include "cli/terminal_text.h"

#include "core/text/cp1251.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace ql::cli {
namespace {

constexpr unsigned char kC1Lead = 0xC2; // UTF-8 lead byte of U+0080..U+00BF

std::string escaped(std::string_view utf8, bool keepLineEnds) {
  std::string out;
  out.reserve(utf8.size());
  char spelled[8];
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (keepLineEnds && byte == '\n') {
      out += '\n';
    } else if (byte < 0x20 || byte == 0x7F) {
      std::snprintf(spelled, sizeof spelled, "\\x%02x", byte);
      out += spelled;
    } else if (byte == kC1Lead && i + 1 < utf8.size() &&
               static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
      std::snprintf(spelled, sizeof spelled, "\\u00%02x", static_cast<unsigned char>(utf8[++i]));
      out += spelled;
    } else {
      out += utf8[i];
    }
  }
  return out;
}

// Control characters in Windows-1251: C0, DEL, and 0x98, the one byte that
// stands for a C1 character.
bool holdsControls(std::string_view cp1251) {
  return std::any_of(cp1251.begin(), cp1251.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || byte == 0x98;
  });
}

} // namespace

std::string PrintableText(std::string_view cp1251) {
  std::string out;
  AppendPrintableText(out, cp1251);
  return out;
}

void AppendPrintableText(std::string& out, std::string_view cp1251) {
  // Text without controls is appended directly, which spares the temporary strings that escaping
  // needs.
  if (holdsControls(cp1251))
    out += escaped(text::toUtf8(cp1251), false);
  else
    text::appendUtf8Text(out, cp1251);
}

std::string PrintableMessage(std::string_view utf8) {
  return escaped(utf8, true);
}

std::optional<std::string> ArgumentText(const std::string& utf8, std::ostream& err) {
  text::EncodeError error;
  auto bytes = text::fromUtf8(utf8, &error);
  if (!bytes)
    err << "quillora-cli: \"" << utf8 << "\": " << text::describe(error) << '\n';
  return bytes;
}

} // namespace ql::cli
