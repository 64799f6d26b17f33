// A needle ignoring case gives the answers of the plain reading: both texts
// lower-cased through the fold table, a byte search, and the whole-word
// rule applied to the first hit. Texts are drawn from a small alphabet so
// that hits, near misses and hits at both ends are frequent, at every length
// around the sizes the scan works in.
#include "core/search/query.h"
#include "core/search/text_search.h"
#include "core/text/cp1251.h"
#include "core/text/lines.h"
#include "core/text/title_key.h"
#include "support/random_text.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace ql::search {
namespace {

using text::win;

bool referenceFirstHit(std::string_view word, std::string_view text, bool whole) {
  if (word.empty())
    return false;
  const std::size_t pos = text::lowerCase(text).find(text::lowerCase(word));
  if (pos == std::string::npos)
    return false;
  const std::size_t end = pos + word.size();
  return !whole || ((pos == 0 || !IsWordChar(text[pos - 1])) &&
                    (end == text.size() || !IsWordChar(text[end])));
}

bool referenceSomeLine(std::string_view word, std::string_view text, bool whole) {
  for (const auto& line : text::splitLines(text))
    if (referenceFirstHit(word, line, whole))
      return true;
  return false;
}

// Every byte that folds to the same small letter as `c`.
const std::vector<char>& sameLetter(char c) {
  static const auto table = [] {
    std::vector<std::vector<char>> t(256);
    for (int b = 0; b < 256; ++b)
      t[static_cast<unsigned char>(text::lowerChar(static_cast<char>(b)))].push_back(
          static_cast<char>(b));
    return t;
  }();
  return table[static_cast<unsigned char>(text::lowerChar(c))];
}

std::string capitals(std::string word) {
  for (char& c : word)
    c = sameLetter(c).front(); // a capital has the lower code
  return word;
}

std::string inRandomCases(std::mt19937& random, std::string word) {
  for (char& c : word) {
    const auto& letters = sameLetter(c);
    c = letters[random() % letters.size()];
  }
  return word;
}

// The text alone in a heap block of its size, so that the sanitizers see
// any read past its end.
class Exact {
public:
  explicit Exact(const std::string& text) : bytes_(text.begin(), text.end()) {}
  operator std::string_view() const { return {bytes_.data(), bytes_.size()}; }

private:
  std::vector<char> bytes_;
};

class Texts {
public:
  explicit Texts(unsigned seed) : random(seed) {}

  std::string make(std::size_t length) { return test::RandomText(random, alphabet_, length); }

  // The word in other letter cases at the start, at the end or anywhere,
  // now and then with one byte changed to make a near miss.
  void plant(std::string& text, const std::string& word) {
    std::string copy = inRandomCases(random, word);
    if (!copy.empty() && random() % 4 == 0)
      copy[random() % copy.size()] = alphabet_[random() % alphabet_.size()];
    const auto where = random() % 3;
    const std::size_t at = where == 0 ? 0 : where == 1 ? text.size() : random() % (text.size() + 1);
    text.insert(at, copy);
  }

  std::mt19937 random;

private:
  const std::string alphabet_ =
      win("аАбБёЁяЯпПaAbBzZ09 .,-_(\r\n") + std::string(1, '\0') + "\x80\x90\xA3\xBC\xFF";
};

TEST(NeedleIgnoringCase, EverySmallLetterHasAtMostOneCapital) {
  // The scan compares each byte of a word with its two letter cases.
  for (int c = 0; c < 256; ++c) {
    const char lower = text::lowerChar(static_cast<char>(c));
    EXPECT_EQ(text::lowerChar(lower), lower) << c;
    EXPECT_LE(sameLetter(lower).size(), 2u) << c;
  }
}

TEST(NeedleIgnoringCase, AgreesWithTheLowerCasedReadingOnRandomTexts) {
  Texts texts(20240611);
  auto& random = texts.random;
  for (int round = 0; round < 60000; ++round) {
    const std::size_t wordLength = round % 40 == 0 ? 17 + random() % 60 : random() % 6;
    const std::string word = texts.make(wordLength);
    const std::size_t textLength = round % 10 == 0 ? random() % 400 : random() % 90;
    std::string text = texts.make(textLength);
    for (int planted = 0; planted < static_cast<int>(random() % 3); ++planted)
      texts.plant(text, word);
    const Exact exact(text);
    for (const bool whole : {false, true}) {
      const Needle needle(word, whole, false);
      ASSERT_EQ(needle.FirstHitCounts(exact), referenceFirstHit(word, text, whole))
          << "round " << round << " whole " << whole;
      ASSERT_EQ(needle.FoundInSomeLine(exact), referenceSomeLine(word, text, whole))
          << "round " << round << " whole " << whole;
    }
  }
}

TEST(NeedleIgnoringCase, FindsTheWordAtBothEndsOfEveryLength) {
  // The scan judges starts in blocks; a hit in the first or the last start
  // of a text of any length around their sizes must be seen.
  const std::string words[] = {win("ё"), win("Поток"), win("потоков и ёлок"),
                               win("слово длиннее шестнадцати букв"), std::string(70, 'q')};
  for (const auto& word : words)
    for (std::size_t filler = 0; filler <= 140; ++filler) {
      const std::string gap(filler, '-');
      const std::string capital = capitals(word);
      const std::string cases[] = {capital + gap, gap + capital, gap + capital + gap};
      for (const auto& text : cases) {
        EXPECT_TRUE(Needle(word, false, false).FirstHitCounts(Exact(text)))
            << text.size() << " bytes, word of " << word.size();
        EXPECT_TRUE(Needle(word, false, false).FoundInSomeLine(Exact(text)))
            << text.size() << " bytes, word of " << word.size();
      }
      // One byte short at either end is no hit.
      const std::string cut[] = {gap + word.substr(1), word.substr(0, word.size() - 1) + gap};
      for (const auto& text : cut)
        EXPECT_FALSE(Needle(word, false, false).FirstHitCounts(Exact(text)))
            << text.size() << " bytes, word of " << word.size();
    }
}

TEST(NeedleIgnoringCase, Edges) {
  struct Case {
    std::string word;
    std::string text;
    bool whole;
    bool title; // FirstHitCounts
    bool line;  // FoundInSomeLine
  };
  const std::string nul(1, '\0');
  const Case cases[] = {
      {"", win("текст"), false, false, false},
      {"", "", false, false, false},
      {win("текст"), "", false, false, false},
      {win("текст"), win("текс"), false, false, false},
      {win("ТЕКСТ"), win("текст"), true, true, true},
      {win("ёж"), win("ЁЖ"), false, true, true},
      {"\xBC", "\xA3", false, true, true}, // a letter outside Russian
      {"\x90", "\x80", false, true, true},
      {"\xFF", "\xDF", false, true, true},
      {"[", "{", false, false, false}, // signs a case bit apart are no letters
      {win("база\r\nданных"), win("БАЗА\r\nданных"), false, true, false},
      {win("база данных"), win("база\nданных"), false, false, false},
      {win("слово"), nul + win("СЛОВО") + nul, true, true, true},
      {win("слово"), win("слово") + nul + "x", false, true, true},
      {win("форм"), win("формат форм"), true, false, false}, // only a line's first hit counts
      {win("форм"), win("формат\nформ"), true, false, true},
      {win("данных"), win("данных."), true, false, false},
  };
  for (const auto& c : cases) {
    const Needle needle(c.word, c.whole, false);
    EXPECT_EQ(needle.FirstHitCounts(c.text), c.title) << text::toUtf8(c.word);
    EXPECT_EQ(needle.FoundInSomeLine(c.text), c.line) << text::toUtf8(c.word);
  }
}

} // namespace
} // namespace ql::search
