/*
 * Checks the figures drawn from the article tree, where top nodes are categories, their children
 * subcategories and the third level articles. ComputeTreeStatistics walks the tree, looks for
 * notes below the base folder and reports its progress to the ui, whose log the tests read back.
 * ArticleCount and Distribution need the tree alone and find a category or subcategory by its
 * title key.
 */
#include "core/stats/distribution.h"
#include "core/stats/tree_statistics.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/tree_builder.h"

#include <gtest/gtest.h>

namespace {

using ql::text::toUtf8;
using ql::text::win;
using namespace ql::test;
namespace stats = ql::stats;

TEST(LeftPadZero, PadsToTheWidthAndKeepsLongerTexts) {
  struct Case {
    const char* text;
    std::size_t width;
    const char* padded;
  };
  // The width is a minimum: a longer text is never cut, and width 0 adds nothing.
  for (const Case& c : {Case{"5", 5, "00005"}, Case{"", 5, "00000"}, Case{"12345", 5, "12345"},
                        Case{"123456", 5, "123456"}, Case{"7", 0, "7"}, Case{"ab", 3, "0ab"}})
    EXPECT_EQ(stats::LeftPadZero(c.text, c.width), c.padded);
  EXPECT_EQ(stats::CounterText(0), "00000");
  EXPECT_EQ(stats::CounterText(100000), "100000");
}

// Googletest makes a new fixture object for each test, so the tree, the folder and the progress
// log start afresh every time.
class TreeStatisticsTest : public testing::Test {
protected:
  ql::TreeList tree;
  TempDir base;
  ScriptedUi ui;
};

TEST_F(TreeStatisticsTest, OneCategoryWithOneEmptySubcategory) {
  // The category has a child, so it is not empty itself; only its subcategory is.
  buildTree(tree, {{"Сети", {{"Пустая", {}}}}});
  stats::TreeStatistics expected;
  expected.categories = 1;
  expected.subCategories = 1;
  expected.emptySubCategories = 1;
  // Comparing the whole struct also checks that the counters not set above stay at their defaults.
  EXPECT_EQ(stats::ComputeTreeStatistics(tree, base.path(), ui), expected);
}

TEST_F(TreeStatisticsTest, CountsEveryCounter) {
  // The third text of an article is its state: "1", "2" and "3" account for one each of favourite,
  // fresh and read, and the other three articles are unread.
  buildTree(tree,
            {{"Базы",
              {{"SQL", {{"a", "a.html", "1"}, {"b", "b.html", "2"}, {"c", "sub\\c.html", "3"}}},
               {"Пустая", {}}}},
             {"Без вложений", {}},
             {"Сети", {{"TCP", {{"d", "d.html", "0"}, {"e", "e.htm"}, {"f", "f"}}}}}});
  // ColLook: any text counts as viewed.
  tree.top(0)->child(0)->child(0)->setValue(ql::ColLook, "yes");
  tree.top(2)->child(0)->child(0)->setValue(ql::ColLook, "no");
  // A note bears the article's file name with the extension changed to txt: a.html looks for
  // notes/a.txt.
  base.write("notes/a.txt", "note");
  base.write("notes/c.txt", "note"); // the note of sub\c.html, by its name part
  base.write("notes/e.htm", "a note keeps no extension but txt");
  std::filesystem::create_directories(base / "notes/d.txt"); // a folder is no note
  const stats::TreeStatistics counts = stats::ComputeTreeStatistics(tree, base.path(), ui);
  EXPECT_EQ(counts.categories, 3);
  // Only "Без вложений" counts: "Базы" has an empty subcategory but is not empty itself.
  EXPECT_EQ(counts.emptyCategories, 1);
  EXPECT_EQ(counts.subCategories, 3);
  EXPECT_EQ(counts.emptySubCategories, 1);
  // Each way of dividing the articles must add up to this: 1+1+1+3 by state, 2+4 by note and 2+4
  // by viewing.
  EXPECT_EQ(counts.articles, 6);
  EXPECT_EQ(counts.favourite, 1);
  EXPECT_EQ(counts.fresh, 1);
  EXPECT_EQ(counts.read, 1);
  EXPECT_EQ(counts.unread, 3); // "0", empty and unset
  // The notes of a.html and sub\c.html.
  EXPECT_EQ(counts.withNote, 2);
  EXPECT_EQ(counts.withoutNote, 4);
  EXPECT_EQ(counts.viewed, 2);
  EXPECT_EQ(counts.notViewed, 4);
  EXPECT_EQ(ui.progressLog.front(), "open Анализ дерева");
  // The outer range is the number of categories, not of articles.
  EXPECT_EQ(ui.progressLog[1], "outer 0/3");
  EXPECT_EQ(ui.progressLog[2], "text 0 из 3 ");
  // The count in the text is still 0 while the first category is being worked on.
  EXPECT_EQ(ui.progressLog[4], "text 0 из 3 Категория: Базы");
  EXPECT_EQ(ui.progressLog.back(), "close");
}

TEST_F(TreeStatisticsTest, EmptyTreeCountsNothingAndShowsNoProgress) {
  EXPECT_EQ(stats::ComputeTreeStatistics(tree, base.path(), ui), stats::TreeStatistics{});
  EXPECT_TRUE(ui.progressLog.empty());
}

TEST(ArticleCount, ByTitleKeyFromChildCounts) {
  ql::TreeList tree;
  buildTree(tree, {{"Сети", {{"TCP", {{"a", "a"}, {"b", "b"}}}, {"UDP", {{"c", "c"}}}}},
                   {"Пустая", {}},
                   {"сети", {{"X", {{"d", "d"}}}}}});
  tree.top(0)->setValue(ql::ColCount, "99"); // the stored count is not used
  // The key ignores outer spaces and letter case, so "Сети" and "сети" share one. The first
  // category answers with 2+1 articles; the one article of the second is not added.
  EXPECT_EQ(stats::ArticleCount(tree, win(" СЕТИ "), true), 3);
  EXPECT_EQ(stats::ArticleCount(tree, win("Пустая"), true), 0);
  EXPECT_EQ(stats::ArticleCount(tree, win("Нет"), true), 0);
  EXPECT_EQ(stats::ArticleCount(tree, win("tcp"), false), 2);
  // With false only subcategories are searched, so the title of a category gives 0, the same
  // answer as an unknown title.
  EXPECT_EQ(stats::ArticleCount(tree, win("Сети"), false), 0);
  // The rows come sorted by title, not in tree order: "Пустая" stands second in the tree but first
  // here.
  const auto cats = stats::Distribution(tree, true);
  // An assertion, since the lines below index the rows.
  ASSERT_EQ(cats.size(), 3u);
  EXPECT_EQ(toUtf8(cats[0].title), "Пустая");
  EXPECT_EQ(toUtf8(cats[1].title), "Сети");
  EXPECT_EQ(cats[1].articles, 3);
  EXPECT_EQ(toUtf8(cats[2].title), "сети");
  EXPECT_EQ(cats[2].articles, 3); // the first category of the same key
  const auto subs = stats::Distribution(tree, false);
  ASSERT_EQ(subs.size(), 3u);
  EXPECT_EQ(toUtf8(subs[0].title), "TCP");
  EXPECT_EQ(subs[1].articles, 1);
  EXPECT_EQ(toUtf8(subs[2].title), "X");
}

} // namespace
