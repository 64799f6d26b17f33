/*
 * Checks the fixed table that links page titles, file names and keyword lists, and the lookups
 * over it in both directions. A title leads to a file and keywords, with a fallback for unknown
 * titles. A file name leads back to a title, or to an empty string.
 */
#include "core/pages/page_table.h"
#include "core/text/cp1251.h"

#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace {

using ql::text::toUtf8;
using ql::text::win;
namespace pages = ql::pages;

// Words are not trimmed. An empty word between two commas counts, but a comma at the very end adds
// none.
std::vector<std::string> wordsOf(const std::string& list) {
  std::vector<std::string> words;
  std::stringstream in(list);
  for (std::string word; std::getline(in, word, ',');)
    words.push_back(word);
  return words;
}

// Pins the row positions, since other tests refer to rows by number. Rows 12 and 13 share one file
// and one keyword list, which is why 14 rows give 13 different lists.
TEST(FixedPageTable, HasItsRowsWithFittingKeywordLists) {
  const auto& table = pages::FixedPageTable();
  ASSERT_EQ(table.size(), 14u);
  EXPECT_EQ(toUtf8(table[0].title), "Все статьи");
  EXPECT_EQ(table[0].file, "_all_articles_.html");
  EXPECT_EQ(toUtf8(table[11].title), "Файловая система");
  EXPECT_EQ(table[11].file, "_files_.html");
  EXPECT_EQ(table[12].file, table[13].file);
  EXPECT_EQ(table[12].keywords, table[13].keywords);
  std::set<std::string> lists;
  for (const auto& row : table) {
    const auto words = wordsOf(row.keywords);
    EXPECT_GE(words.size(), 20u) << toUtf8(row.title);
    EXPECT_LE(words.size(), 100u) << toUtf8(row.title);
    // A quote or a bracket would break the meta line and the picture text.
    EXPECT_EQ(row.keywords.find_first_of("\"<>&"), std::string::npos);
    lists.insert(row.keywords);
  }
  EXPECT_EQ(lists.size(), 13u); // every row its own list but the authors pair
}

// keywordRow is an index into FixedPageTable. It is 0 for unknown titles too, because they get the
// keywords of the first row.
struct LookupCase {
  const char* title;
  const char* file;
  int keywordRow;
};

class FindPageTest : public testing::TestWithParam<LookupCase> {};

// Titles match in any letter case, so "базы ДАННЫХ" finds "_db_.html", but blanks count. The
// comparison goes through the table, so the keywords may be reworded without touching this test.
TEST_P(FindPageTest, FindsFileAndKeywords) {
  const auto& table = pages::FixedPageTable();
  EXPECT_EQ(pages::FindPageFile(win(GetParam().title)), GetParam().file);
  EXPECT_EQ(pages::FindPageKeywords(win(GetParam().title)),
            table[static_cast<std::size_t>(GetParam().keywordRow)].keywords);
}

INSTANTIATE_TEST_SUITE_P(Titles, FindPageTest,
                         testing::Values(LookupCase{"Все статьи", "_all_articles_.html", 0},
                                         LookupCase{"базы ДАННЫХ", "_db_.html", 1},
                                         LookupCase{"Мультимедиа", "_multimedia_.html", 5},
                                         LookupCase{"Рейтинг авторов", "_authors_.html", 13},
                                         // Not trimmed: a padded title is unknown.
                                         LookupCase{" Мультимедиа", "_temp_.html", 0},
                                         LookupCase{"Неизвестная", "_temp_.html", 0},
                                         LookupCase{"", "_temp_.html", 0}));

// Both "/" and "\" end the folder part, whatever the platform. Two titles share "_authors_.html",
// and the lookup answers "Все авторы". The fallback file has no title of its own, and "db.html"
// fails because the whole name must match.
TEST(FindPageTitleByFile, TakesTheNamePartIgnoringCase) {
  EXPECT_EQ(toUtf8(pages::FindPageTitleByFile("/home/u/base/_DB_.html")), "Базы данных");
  EXPECT_EQ(toUtf8(pages::FindPageTitleByFile("C:\\QL6\\base\\_authors_.html")), "Все авторы");
  EXPECT_EQ(toUtf8(pages::FindPageTitleByFile("_files_.html")), "Файловая система");
  EXPECT_EQ(pages::FindPageTitleByFile("/base/_temp_.html"), "");
  EXPECT_EQ(pages::FindPageTitleByFile("/base/db.html"), "");
}

} // namespace
