// A page larger than a thread may hold is read in pieces; every answer must
// equal the one on the whole page.
#include "core/search/match.h"
#include "core/text/cp1251.h"
#include "support/random_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <random>

namespace ql::search {
namespace {

using text::win;

class MatchPiecesTest : public ::testing::Test {
protected:
  static SearchCriteria criteria(SearchMode mode, std::vector<std::string> terms, bool whole,
                                 bool caseSensitive) {
    SearchCriteria c;
    c.mode = mode;
    c.titlesOnly = false;
    c.wholeWords = whole;
    c.caseSensitive = caseSensitive;
    if (mode == SearchMode::ExactPhrase)
      c.phrase = terms.front();
    else
      c.words = std::move(terms);
    return c;
  }

  bool whole(const SearchCriteria& c, const std::string& page) const {
    return ArticleMatcher(c, dir.path()).MatchText(page);
  }

  // Each page gets a new file: rewriting one file waits for the disk.
  void writePage(const std::string& page) {
    name = "page" + std::to_string(++pages) + ".html";
    dir.write(name, page);
  }

  bool inPieces(const SearchCriteria& c, std::size_t pieceSize) {
    const ArticleMatcher matcher(c, dir.path(), pieceSize);
    return matcher.Match("", name, scratch);
  }

  // Every piece size from one byte to past the page's end.
  void expectSameInEveryPieceSize(const SearchCriteria& c, const std::string& page) {
    writePage(page);
    const bool expected = whole(c, page);
    for (std::size_t size = 1; size <= page.size() + 1; ++size)
      ASSERT_EQ(inPieces(c, size), expected)
          << text::toUtf8(c.mode == SearchMode::ExactPhrase ? c.phrase : c.words.front())
          << " in \"" << text::toUtf8(page) << "\", pieces of " << size << ", whole words "
          << c.wholeWords << ", case " << c.caseSensitive;
  }

  test::TempDir dir;
  ArticleMatcher::Scratch scratch;
  std::string name;
  int pages = 0;
};

TEST_F(MatchPiecesTest, WordsOnAPieceBoundary) {
  // The first piece holds the piece size and the overlap (the word and one
  // byte): 7 + 5 bytes here, so it ends right after the first "form".
  struct Case {
    const char* page;
    bool found;
  } cases[] = {
      {"1234567 forms form", false}, // the line's first "form" is not whole
      {"1234567 form forms", true},
      {"1234567\nform forms", true},     // the line end is the byte before it
      {"1234567 formation\nform", true}, // the next line counts anew
      {"12345678form form", false},      // digits are word characters
  };
  const SearchCriteria c = criteria(SearchMode::ExactPhrase, {"form"}, true, false);
  for (const auto& item : cases) {
    writePage(item.page);
    EXPECT_EQ(inPieces(c, 7), item.found) << item.page;
    EXPECT_EQ(whole(c, item.page), item.found) << item.page;
  }
  // A phrase across the boundary is found; across a line end it is not.
  const SearchCriteria phrase =
      criteria(SearchMode::ExactPhrase, {win("менеджер пакетов")}, false, false);
  writePage(win("0123456789 менеджер пакетов"));
  EXPECT_TRUE(inPieces(phrase, 15));
  writePage(win("0123456789 менеджер\r\nпакетов"));
  EXPECT_FALSE(inPieces(phrase, 15));
}

TEST_F(MatchPiecesTest, EveryPieceSizeGivesTheWholePageAnswer) {
  const std::string pages[] = {
      win("база\r\nданных база данных"),
      win("format form\nformat\r\nform"),
      win("формат\r\nформат форма ФОРМА"),
      std::string("aform\0form form", 15),
      win("данные-данные данные"),
      win("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxform"),
  };
  const std::vector<std::string> words[] = {
      {win("база данных")},         {win("form")}, {win("форма")}, {win("данные")},
      {win("format"), win("form")},
  };
  for (const auto& page : pages)
    for (const auto& terms : words)
      for (const auto mode : {SearchMode::ExactPhrase, SearchMode::AllWords, SearchMode::AnyWord})
        for (const bool wholeWords : {false, true})
          for (const bool caseSensitive : {false, true})
            expectSameInEveryPieceSize(criteria(mode, terms, wholeWords, caseSensitive), page);
}

TEST_F(MatchPiecesTest, RandomPagesInRandomPieces) {
  // A small alphabet makes hits, near misses and line ends frequent.
  const std::string alphabet = win("аАбБ .\r\n") + std::string(1, '\0');
  std::mt19937 random(11);
  auto randomText = [&](std::size_t length) { return test::RandomText(random, alphabet, length); };
  for (int round = 0; round < 1500; ++round) {
    const std::string page = randomText(random() % 60);
    std::vector<std::string> terms{randomText(1 + random() % 3), randomText(1 + random() % 2)};
    const auto mode = static_cast<SearchMode>(1 + random() % 3);
    const SearchCriteria c = criteria(mode, terms, random() % 2 == 0, random() % 2 == 0);
    writePage(page);
    ASSERT_EQ(inPieces(c, 1 + random() % 8), whole(c, page)) << "round " << round;
  }
}

TEST_F(MatchPiecesTest, AThreadHoldsOnePieceOfABigPage) {
  std::string page;
  while (page.size() < (1u << 20))
    page += win("строка без искомого слова\r\n");
  page += win("последняя строка: искомое слово");
  writePage(page);
  const SearchCriteria c = criteria(SearchMode::ExactPhrase, {win("искомое слово")}, true, false);
  constexpr std::size_t kPiece = 4096;
  EXPECT_TRUE(inPieces(c, kPiece));
  EXPECT_LT(scratch.text.capacity(), 4 * kPiece);
  EXPECT_FALSE(inPieces(criteria(SearchMode::ExactPhrase, {win("иное")}, false, false), kPiece));
  EXPECT_LT(scratch.text.capacity(), 4 * kPiece);
}

} // namespace
} // namespace ql::search
