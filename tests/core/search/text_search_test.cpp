#include "core/search/text_search.h"
#include "core/text/cp1251.h"
#include "core/text/lines.h"

#include <gtest/gtest.h>
#include <random>

namespace ql::search {
namespace {

using text::win;

// The straightforward reading: split into lines, test each line.
bool referenceSomeLine(std::string_view word, std::string_view text, bool whole, bool cs) {
  for (const auto& line : text::splitLines(text))
    if (TextContainsWord(word, line, whole, cs))
      return true;
  return false;
}

bool fastSomeLine(std::string_view word, std::string_view text, bool whole, bool cs) {
  return Needle(word, whole, cs).FoundInSomeLine(text);
}

TEST(TextContainsWord, FirstOccurrenceDecidesWholeWord) {
  struct Case {
    const char* word;
    const char* text;
    bool whole;
    bool caseSensitive;
    bool found;
  };
  const Case cases[] = {
      {"form", "format and form", false, false, true},
      {"form", "format and form", true, false, false},
      {"form", "form and format", true, false, true},
      {"FORM", "a form", false, false, true},
      {"FORM", "a form", false, true, false},
      {"Ёлка", "ЁЛКА", false, false, true},
      {"ёлка", "Ёлка", false, true, false},
      {"данн", "база данных", true, false, false},
      {"данных", "база данных.", true, false, false}, // "." is a word character
      {"данных", "база данных,", true, false, true},
      {"x-y", "(x-y)", true, false, true},
      {"", "text", false, false, false},
      {"text", "", false, false, false},
      {"<b>", "a <b>bold", true, false, false}, // followed by a letter
  };
  for (const auto& c : cases)
    EXPECT_EQ(TextContainsWord(win(c.word), win(c.text), c.whole, c.caseSensitive), c.found)
        << c.word << " in " << c.text;
}

TEST(Needle, AgreesWithTheLineByLineReadingOnTrickyTexts) {
  const std::string texts[] = {
      win("база\r\nданных"),
      win("база\nданных\rбаза данных"),
      std::string("form\0form", 9),
      win("format\r\nform"),
      win("format form\nx"),
      win("ФОРМА\n\rформа"),
      win("Ёжик\r\rёжик"),
      win("aform form\r\n"),
      win("form"),
      win(""),
      win("\n\n\n"),
      win("формат\r\nформат форма"),
      win("данные-данные данные"),
  };
  const std::string words[] = {
      win("база данных"),    win("form"),   win("форма"),   win("ёжик"), win("Ёжик"), win("данные"),
      win("база\r\nданных"), win("формат"), win("данные-"), win(""),     win("\n"),
  };
  for (const auto& t : texts)
    for (const auto& w : words)
      for (const bool whole : {false, true})
        for (const bool cs : {false, true})
          EXPECT_EQ(fastSomeLine(w, t, whole, cs), referenceSomeLine(w, t, whole, cs))
              << text::toUtf8(w) << " in " << text::toUtf8(t) << " whole " << whole << " cs " << cs;
}

TEST(Needle, AgreesWithTheLineByLineReadingOnRandomTexts) {
  // A small alphabet makes hits, near misses and line ends frequent.
  const std::string alphabet = win("аАбБёЁ .-\r\n") + std::string(1, '\0');
  std::mt19937 random(7);
  auto randomText = [&](int length) {
    std::string s;
    for (int i = 0; i < length; ++i)
      s += alphabet[random() % alphabet.size()];
    return s;
  };
  for (int round = 0; round < 3000; ++round) {
    const std::string t = randomText(static_cast<int>(random() % 40));
    std::string w = randomText(1 + static_cast<int>(random() % 3));
    const bool whole = random() % 2 == 0;
    const bool cs = random() % 2 == 0;
    ASSERT_EQ(fastSomeLine(w, t, whole, cs), referenceSomeLine(w, t, whole, cs))
        << "round " << round;
  }
}

} // namespace
} // namespace ql::search
