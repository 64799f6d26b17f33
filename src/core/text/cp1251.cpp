/*
 * Converts between Windows-1251 and UTF-8 with kHighHalf as the single source for the upper 128
 * bytes. Towards UTF-8, a table of ready spellings is derived from it once and copied from byte by
 * byte. Towards Windows-1251, each sequence is decoded and checked, then looked up in a reverse
 * map derived from the same array. The first character that fails stops that conversion, and its
 * position and cause can be turned into a message for the user.
 */
#include "core/text/cp1251.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

namespace ql::text {
namespace {

// Code points of bytes 0x80..0xFF.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, //
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, //
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, //
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, //
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, //
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, //
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, //
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, //
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, //
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, //
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, //
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, //
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, //
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, //
};

// The inverse of kHighHalf, built on the first call and kept. ASCII is left out because fromUtf8
// copies it before it looks here.
const std::unordered_map<char32_t, unsigned char>& reverseTable() {
  static const auto table = [] {
    std::unordered_map<char32_t, unsigned char> map;
    for (std::size_t i = 0; i < kHighHalf.size(); ++i)
      map.emplace(kHighHalf[i], static_cast<unsigned char>(0x80 + i));
    return map;
  }();
  return table;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // U+0410 gives 0xD0 0x90: the upper five bits go into the lead byte, the lower six into the
    // continuation byte.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // U+2116 gives 0xE2 0x84 0x96, split into four, six and six bits.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    // Error messages name characters beyond the basic plane too (emoji).
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at `pos`; returns false on malformed input.
bool decodeUtf8(std::string_view s, std::size_t& pos, char32_t& cp) {
  // Callers must pass a position below the size, as this byte is read without a check.
  const auto lead = static_cast<unsigned char>(s[pos]);
  int extra = 0;
  if (lead < 0x80) {
    cp = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    cp = lead & 0x1F;
    extra = 1;
  } else if ((lead & 0xF0) == 0xE0) {
    cp = lead & 0x0F;
    extra = 2;
  } else if ((lead & 0xF8) == 0xF0) {
    cp = lead & 0x07;
    extra = 3;
  } else {
    return false;
  }
  // Refuses a sequence cut off by the end of the text before its missing bytes are read: a
  // two-byte lead at position 4 of a five-byte text would need index 5.
  if (pos + static_cast<std::size_t>(extra) >= s.size() && extra > 0)
    return false;
  for (int i = 1; i <= extra; ++i) {
    const auto c = static_cast<unsigned char>(s[pos + i]);
    if ((c & 0xC0) != 0x80)
      return false;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Indexed by the number of continuation bytes, this is the smallest code point that needs such a
  // length. The pair 0xC0 0x80 decodes to 0, which is below 0x80, so the overlong form is refused;
  // surrogates and values above U+10FFFF are refused too.
  static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return false;
  // The position moves only on success; after a failure it still points at the lead byte.
  pos += extra + 1;
  return true;
}

} // namespace

char32_t codePointOf(unsigned char byte) {
  // Byte 0xC0 reads entry 64 of the array, U+0410.
  return byte < 0x80 ? byte : kHighHalf[byte - 0x80];
}

// Each byte's UTF-8 spelling, at most three bytes: long result lists and
// pages are converted a byte at a time.
struct Utf8Spelling {
  // Three bytes are enough because no entry of kHighHalf reaches 0x10000, where UTF-8 starts to
  // need four.
  std::array<char, 3> bytes{};
  unsigned char size = 0;
};

const std::array<Utf8Spelling, 256>& utf8Spellings() {
  static const auto table = [] {
    std::array<Utf8Spelling, 256> spellings{};
    for (std::size_t byte = 0; byte < spellings.size(); ++byte) {
      std::string spelled;
      appendUtf8(spelled, codePointOf(static_cast<unsigned char>(byte)));
      std::copy(spelled.begin(), spelled.end(), spellings[byte].bytes.begin());
      spellings[byte].size = static_cast<unsigned char>(spelled.size());
    }
    return spellings;
  }();
  return table;
}

void appendUtf8Text(std::string& out, std::string_view cp1251) {
  // Spelled into a buffer at hand and appended: growing `out` by three
  // bytes a character first filled them all with zeros.
  constexpr std::size_t kPiece = 128;
  // Room for a full piece at the longest spelling: 384 bytes for 128 characters.
  char spelled[3 * kPiece];
  const auto& spellings = utf8Spellings();
  for (std::size_t from = 0; from < cp1251.size(); from += kPiece) {
    char* at = spelled;
    for (const char c : cp1251.substr(from, kPiece)) {
      const Utf8Spelling& spelling = spellings[static_cast<unsigned char>(c)];
      // Copies all three bytes whatever the spelling's length, which keeps the copy a fixed size;
      // the next one overwrites the surplus. The last character of a piece starts at offset 381 at
      // most, so the copy still ends within the buffer.
      std::memcpy(at, spelling.bytes.data(), spelling.bytes.size());
      at += spelling.size;
    }
    out.append(spelled, static_cast<std::size_t>(at - spelled));
  }
}

std::string toUtf8(std::string_view cp1251) {
  std::string out;
  appendUtf8Text(out, cp1251);
  return out;
}

std::optional<std::string> fromUtf8(std::string_view utf8, EncodeError* error) {
  std::string out;
  // Each character yields one byte and takes at least one in UTF-8, so the result never outgrows
  // this reservation.
  out.reserve(utf8.size());
  const auto& reverse = reverseTable();
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    // Kept because decodeUtf8 moves the position past the character, while an error must report
    // where it begins.
    const std::size_t start = pos;
    char32_t cp = 0;
    if (!decodeUtf8(utf8, pos, cp)) {
      if (error != nullptr)
        *error = EncodeError{start, 0, true};
      return std::nullopt;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
      continue;
    }
    // U+0451 is found as 0xB8. A code point without an entry ends the conversion, and the partial
    // result is dropped.
    const auto found = reverse.find(cp);
    if (found == reverse.end()) {
      if (error != nullptr)
        *error = EncodeError{start, cp, false};
      return std::nullopt;
    }
    out += static_cast<char>(found->second);
  }
  return out;
}

std::string win(std::string_view utf8) {
  auto converted = fromUtf8(utf8);
  if (!converted)
    throw std::logic_error("text literal does not fit Windows-1251");
  return *converted;
}

std::string describe(const EncodeError& error) {
  if (error.invalidUtf8)
    return "недопустимая последовательность UTF-8 (байт " + std::to_string(error.offset) + ")";
  std::string character;
  appendUtf8(character, error.codePoint);
  char hex[16];
  // Pads to four digits at least, so U+1F600 prints five; even eight digits would fit the buffer
  // with the prefix and the final zero.
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(error.codePoint));
  return "символ «" + character + "» (" + hex + ") не входит в кодировку Windows-1251";
}

} // namespace ql::text
