/*
 * Checks the key that titles are compared by. Titles are written in UTF-8, turned by win into
 * single-byte text for titleKey, and turned back for the comparison. The trim helpers and the
 * comparison without regard to case are then tested separately.
 */
#include "core/text/cp1251.h"
#include "core/text/title_key.h"

#include <gtest/gtest.h>

namespace ql::text {
namespace {

TEST(TitleKey, TrimsControlsAndLowersLatinAndCyrillic) {
  struct Case {
    const char* title;
    const char* key;
  };
  // Inner blanks stay in the key, and a title of blanks alone gives an empty one.
  const Case cases[] = {
      {"  Delphi ", "delphi"},
      {"\t\x01Сеть\r\n", "сеть"},
      {"ЁЛКА", "ёлка"},
      {"Ёж и ёж", "ёж и ёж"},
      {"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", "абвгдежзийклмнопрстуфхцчшщъыьэюя"},
      {"ЇЄІЎЈЅҐЂЃЉЊЌЋЏ", "їєіўјѕґђѓљњќћџ"},
      {"C++ и WinAPI", "c++ и winapi"},
      {"   ", ""},
      {"a b", "a b"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(toUtf8(titleKey(win(c.title))), c.key) << c.title;
}

TEST(TitleKey, TrimKeepsInnerBlanksAndHighBytes) {
  const std::string nbsp = "\xA0x\xA0"; // code 160 is above 32: kept
  EXPECT_EQ(trimmed(nbsp), nbsp);
  EXPECT_EQ(trimmedLeft("  a "), "a ");
  EXPECT_EQ(trimmedRight("  a "), "  a");
}

TEST(TitleKey, SameTextIgnoringCase) {
  EXPECT_TRUE(sameTextIgnoringCase(win("ПрИвЕт"), win("привет")));
  // Nothing is trimmed here, so one trailing blank makes the texts differ.
  EXPECT_FALSE(sameTextIgnoringCase(win("привет"), win("привет ")));
  EXPECT_FALSE(sameTextIgnoringCase("a", "b"));
}

} // namespace
} // namespace ql::text
