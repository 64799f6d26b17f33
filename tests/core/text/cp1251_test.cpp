/*
 * Checks the conversion between Windows-1251 and UTF-8 in both directions. Every byte has a code
 * point, so toUtf8 can spell any text, but most of Unicode has no byte: fromUtf8 then returns
 * nothing and tells through EncodeError what stood where. win(), meant for literals, throws
 * instead.
 */
#include "core/text/cp1251.h"

#include <gtest/gtest.h>

namespace ql::text {
namespace {

TEST(Cp1251, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b)
    all += static_cast<char>(b);
  const auto back = fromUtf8(toUtf8(all));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, all);
}

// Long texts are spelled in pieces: one that spans several, appended after
// text already there, reads as its bytes one by one do.
TEST(Cp1251, LongTextAppendedAfterOther) {
  std::string bytes;
  // 37 is odd, so the steps pass through all 256 byte values before they repeat; 1000 bytes do so
  // nearly four times.
  for (int i = 0; i < 1000; ++i)
    bytes += static_cast<char>((i * 37) % 256);
  std::string expected = "before ";
  for (const char c : bytes)
    expected += toUtf8(std::string_view(&c, 1));
  std::string out = "before ";
  appendUtf8Text(out, bytes);
  EXPECT_EQ(out, expected);
  // 7 is the length of "before ", the text that the append had to leave alone.
  EXPECT_EQ(fromUtf8(out.substr(7)), bytes);
}

TEST(Cp1251, KnownCodePoints) {
  struct Case {
    unsigned char byte;
    char32_t codePoint;
  };
  // Windows-1251 assigns no character to 0x98; it maps to the code point of the same number so
  // that it survives a round trip.
  const Case cases[] = {
      {0x41, U'A'},   {0xC0, U'А'}, {0xFF, U'я'}, {0xA8, U'Ё'},   {0xB8, U'ё'},
      {0x98, 0x0098}, {0x88, U'€'}, {0xB9, U'№'}, {0xA0, 0x00A0}, {0x96, U'–'},
      {0x00, 0x0000}, {0x80, U'Ђ'}, {0xAB, U'«'}, {0xBB, U'»'},   {0x85, U'…'},
  };
  for (const auto& c : cases)
    EXPECT_EQ(codePointOf(c.byte), c.codePoint) << int(c.byte);
}

TEST(Cp1251, RussianTextBothWays) {
  const std::string utf8 = "Привет, Ёжик! №5";
  const std::string bytes = win(utf8);
  // One byte per character, although the Russian letters take two bytes each in UTF-8 and "№"
  // three.
  EXPECT_EQ(bytes.size(), 16u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xCF);
  EXPECT_EQ(toUtf8(bytes), utf8);
}

TEST(Cp1251, UnencodableCharacterIsReportedNotReplaced) {
  struct Case {
    const char* utf8;
    std::size_t offset;
    char32_t codePoint;
  };
  // Offsets count UTF-8 bytes, not characters: "Жук " takes 3*2+1 = 7. The bad character stands
  // last in each text, so the tail from the offset is that character alone.
  const Case cases[] = {
      {"ab\xE2\x82\xBD", 2, 0x20BD}, // rouble sign
      {"\xF0\x9F\x98\x80", 0, 0x1F600},
      {"Жук 中", 7, 0x4E2D},
      {"\xC3\xA9", 0, 0xE9}, // é is not in the code page
  };
  for (const auto& c : cases) {
    EncodeError error;
    EXPECT_FALSE(fromUtf8(c.utf8, &error).has_value()) << c.utf8;
    // The input is well formed; it only has no place in the code page.
    EXPECT_FALSE(error.invalidUtf8);
    EXPECT_EQ(error.offset, c.offset) << c.utf8;
    EXPECT_EQ(error.codePoint, c.codePoint) << c.utf8;
    EXPECT_NE(describe(error).find("Windows-1251"), std::string::npos);
    // The character itself is named, as valid UTF-8.
    EXPECT_NE(describe(error).find(c.utf8 + c.offset), std::string::npos) << c.utf8;
  }
}

TEST(Cp1251, InvalidUtf8IsReported) {
  // In turn: a byte that UTF-8 never uses, two sequences cut short, an overlong NUL, a surrogate
  // and a lone continuation byte.
  const char* cases[] = {"\xFF", "a\xC3", "\xE2\x82", "\xC0\x80", "\xED\xA0\x80", "\x80"};
  for (const char* input : cases) {
    EncodeError error;
    EXPECT_FALSE(fromUtf8(input, &error).has_value());
    EXPECT_TRUE(error.invalidUtf8);
  }
}

TEST(Cp1251, LiteralThatDoesNotFitThrows) {
  // A logic_error, because a literal that does not fit is a mistake in the program and not in its
  // input.
  EXPECT_THROW(win("\xE2\x82\xBD"), std::logic_error);
}

} // namespace
} // namespace ql::text
