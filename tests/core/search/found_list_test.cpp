/*
 * Pins how the text of a found list becomes pairs of strings split at a tab, and how reading ends
 * at a line that is at fault, with the earlier pairs kept.
 */
#include "core/search/found_list.h"

#include <gtest/gtest.h>

namespace ql::search {
namespace {

using text::win;

TEST(FoundList, ReadsTheLinesTheCommandPrints) {
  // Only the first tab divides a line, so the second file name keeps its own; the blank line is
  // skipped.
  const FoundList list = ParseFoundList("Базы\tq.html\r\n\r\nИндекс\tsub\\a\tb.html\n");
  EXPECT_TRUE(list.ok());
  EXPECT_EQ(list.lines,
            (std::vector<FoundLine>{{win("Базы"), "q.html"}, {win("Индекс"), "sub\\a\tb.html"}}));
}

TEST(FoundList, StopsAtTheFirstFaultyLine) {
  const FoundList noTab = ParseFoundList("a\tb\nno tab\nc\td\n");
  EXPECT_TRUE(noTab.missingTab);
  EXPECT_EQ(noTab.lines, (std::vector<FoundLine>{{"a", "b"}}));

  // Both parts of the line are reported, as the command line names each.
  const FoundList bad = ParseFoundList("a\tb\n日\t本\nc\td\n");
  EXPECT_FALSE(bad.ok());
  EXPECT_FALSE(bad.missingTab);
  // Neither character exists in code page 1251, which the lines are kept in.
  ASSERT_EQ(bad.badTexts.size(), 2u);
  EXPECT_EQ(bad.badTexts[0].text, "日");
  EXPECT_EQ(bad.badTexts[1].text, "本");
  EXPECT_EQ(bad.lines.size(), 1u);
}

} // namespace
} // namespace ql::search
