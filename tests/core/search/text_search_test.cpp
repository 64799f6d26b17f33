#include "core/search/query.h"
#include "core/search/text_search.h"
#include "core/text/cp1251.h"
#include "core/text/lines.h"
#include "core/text/title_key.h"
#include "support/random_text.h"

#include <chrono>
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

// The former reading: lower-cased copies of both, then a byte search.
bool copyingContainsWord(std::string_view word, std::string_view text, bool whole, bool cs) {
  if (word.empty())
    return false;
  const std::string w = cs ? std::string(word) : text::lowerCase(word);
  const std::string t = cs ? std::string(text) : text::lowerCase(text);
  const std::size_t pos = t.find(w);
  if (pos == std::string::npos)
    return false;
  if (!whole)
    return true;
  const std::size_t end = pos + w.size();
  return (pos == 0 || !IsWordChar(text[pos - 1])) && (end == text.size() || !IsWordChar(text[end]));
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
  auto randomText = [&](std::size_t length) { return test::RandomText(random, alphabet, length); };
  for (int round = 0; round < 3000; ++round) {
    const std::string t = randomText(static_cast<int>(random() % 40));
    std::string w = randomText(1 + static_cast<int>(random() % 3));
    const bool whole = random() % 2 == 0;
    const bool cs = random() % 2 == 0;
    ASSERT_EQ(fastSomeLine(w, t, whole, cs), referenceSomeLine(w, t, whole, cs))
        << "round " << round;
  }
}

TEST(TextContainsWord, AgreesWithLowerCasedCopiesOnRandomTexts) {
  // Letters of both cases in both scripts, word separators, bytes the fold
  // table maps to themselves; words up to past the in-place length limit.
  const std::string alphabet = win("аАбБёЁяЯaAbB .-,") + "\x80\xA0\xFF" + std::string(1, '\0');
  std::mt19937 random(11);
  auto randomText = [&](std::size_t length) { return test::RandomText(random, alphabet, length); };
  for (int round = 0; round < 20000; ++round) {
    const std::size_t wordLength = round % 50 == 0 ? 60 + random() % 10 : random() % 4;
    std::string w = randomText(wordLength);
    std::string t = randomText(random() % 30);
    if (random() % 3 == 0) // plant the word, letter case changed, to make long hits
      t.insert(random() % (t.size() + 1), random() % 2 == 0 ? text::lowerCase(w) : w);
    const bool whole = random() % 2 == 0;
    const bool cs = random() % 2 == 0;
    ASSERT_EQ(TextContainsWord(w, t, whole, cs), copyingContainsWord(w, t, whole, cs))
        << "round " << round;
  }
}

TEST(Needle, FirstHitCountsAsTextContainsWord) {
  // Titles are judged by a needle: line ends and NUL are plain bytes there,
  // and every byte of the code page must fold as the table does.
  std::string everyByte;
  for (int c = 0; c < 256; ++c)
    everyByte += static_cast<char>(c);
  const std::string few = win("аАёЁяЯaA .-\r\n") + "\x81\x83\xA3\xBC" + std::string(1, '\0');
  std::mt19937 random(13);
  for (const std::string& alphabet : {few, everyByte})
    for (int round = 0; round < 20000; ++round) {
      const std::string w = test::RandomText(random, alphabet, random() % 4);
      std::string t = test::RandomText(random, alphabet, random() % 40);
      if (random() % 3 == 0) // plant it in the other letter case
        t.insert(random() % (t.size() + 1), random() % 2 == 0 ? text::lowerCase(w) : w);
      const bool whole = random() % 2 == 0;
      const bool cs = random() % 2 == 0;
      ASSERT_EQ(Needle(w, whole, cs).FirstHitCounts(t), TextContainsWord(w, t, whole, cs))
          << "round " << round << " of " << alphabet.size();
    }
}

TEST(Needle, AWholeWordScanOfAPageTakesLinearTime) {
  // Each line's first hit stands inside a longer word, so the scan goes on
  // line after line, with no capital in the page. Work that grows with the
  // square of the page takes over a minute here; linear work milliseconds.
  std::string page;
  while (page.size() < (8u << 20))
    page += win("потоков и потоки\r\n");
  const Needle needle(win("поток"), true, false);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(needle.FoundInSomeLine(page));
  const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
  EXPECT_LT(taken.count(), 10.0); // room for sanitizers and load
}

} // namespace
} // namespace ql::search
