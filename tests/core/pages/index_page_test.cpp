/*
 * Checks the pages that list articles by category and subcategory. Some tests call
 * WriteArticleList alone and compare the body line by line, with "/arch/" as the base address.
 * Others build whole pages with IndexPage, which puts that body between the template's head and
 * tail. The title does two jobs: it picks what is listed, and it is the key for the page's file
 * name and keywords.
 */
#include "core/pages/index_page.h"
#include "core/pages/page_table.h"
#include "core/viewer/location.h"
#include "page_fixture.h"
#include "support/tree_builder.h"

#include <gtest/gtest.h>

namespace {

using ql::text::toUtf8;
using ql::text::win;
using namespace ql::test;
namespace pages = ql::pages;
using Lines = std::vector<std::string>;

class IndexPageTest : public testing::Test {
protected:
  void SetUp() override {
    // One category holds a filled and an empty subcategory, the other holds none, so the expected
    // counts are 2, 3, 0 and 0.
    buildTree(tree, {{"Базы данных",
                      {{"SQL", {{"Запросы", "q.html"}, {"Индексы", "i.html"}, {"Join", "j.html"}}},
                       {"Пустая", {}}}},
                     {"Мультимедиа", {}}});
    writeTemplate(base);
  }

  // WriteArticleList takes the prefix before the subcategory, the reverse of this helper's order,
  // which is easy to mix up in a change.
  Lines body(const char* title, const char* sub = "", const char* prefix = "") {
    Lines lines;
    pages::WriteArticleList(lines, tree, win(title), prefix, win(sub), "/arch/");
    return utf8Lines(lines);
  }

  ql::TreeList tree;
  TempDir base;
};

TEST_F(IndexPageTest, AllArticlesListsEveryCategory) {
  EXPECT_EQ(body("Все статьи"), (Lines{
                                    "<ul type=disk>",
                                    "<li>Базы данных - <b>[2]</b></li>",
                                    "  <ul type=circle>",
                                    "    <li>SQL - [3]</li>",
                                    "    <ul type=circle>",
                                    "        <li><a href=\"/arch/q.html\">Запросы</a></li>",
                                    "        <li><a href=\"/arch/i.html\">Индексы</a></li>",
                                    "        <li><a href=\"/arch/j.html\">Join</a></li>",
                                    "    </ul>",
                                    "    <li>Пустая - [0]</li>",
                                    "  </ul>",
                                    "<li>Мультимедиа - <b>[0]</b></li>",
                                    "</ul>",
                                }));
  // "All" is the trimmed title; the counts are the children, not ColCount.
  tree.top(0)->setValue(ql::ColCount, "7");
  EXPECT_EQ(body(" Все статьи "), body("Все статьи"));
}

// A title that matches no category still gives the outer list, only with nothing in it. A picked
// subcategory is listed alone under its category, but the category's count stays at 2, the number
// of all its subcategories.
TEST_F(IndexPageTest, CategoryAndSubcategoryPick) {
  EXPECT_EQ(body("Мультимедиа"),
            (Lines{"<ul type=disk>", "<li>Мультимедиа - <b>[0]</b></li>", "</ul>"}));
  // Titles compare exactly here.
  EXPECT_EQ(body("мультимедиа"), (Lines{"<ul type=disk>", "</ul>"}));
  const Lines sub = body("Базы данных", "Пустая");
  EXPECT_EQ(sub, (Lines{"<ul type=disk>", "<li>Базы данных - <b>[2]</b></li>", "  <ul type=circle>",
                        "    <li>Пустая - [0]</li>", "  </ul>", "</ul>"}));
}

// A prefix of blanks counts as none, so the link falls back to the base address.
TEST_F(IndexPageTest, LinkPrefix) {
  Lines lines;
  pages::WriteArticleLink(lines, "X", "base/", "x.html", "/arch/");
  pages::WriteArticleLink(lines, "X", "  ", "x.html", "/arch/");
  EXPECT_EQ(lines, (Lines{"        <li><a href=\"base/x.html\">X</a></li>",
                          "        <li><a href=\"/arch/x.html\">X</a></li>"}));
}

// The added category makes two holders of "SQL", and the later one, Сети, is the answer. Letter
// case counts, and a blank name or an empty tree gives an empty string rather than an error.
TEST_F(IndexPageTest, FindParentCategoryTakesTheLastHolder) {
  buildTree(tree, {{"Сети", {{"SQL", {}}}}});
  EXPECT_EQ(toUtf8(pages::FindParentCategory(tree, win("SQL"))), "Сети");
  EXPECT_EQ(toUtf8(pages::FindParentCategory(tree, win("Пустая"))), "Базы данных");
  EXPECT_EQ(pages::FindParentCategory(tree, win("sql")), "");
  EXPECT_EQ(pages::FindParentCategory(tree, "  "), "");
  EXPECT_EQ(pages::FindParentCategory(ql::TreeList(), "SQL"), "");
}

TEST_F(IndexPageTest, WholePage) {
  const auto page = pages::IndexPage(tree, base.path(), win("Все статьи"), "", "");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->file, "_all_articles_.html");
  const Lines lines = utf8Lines(ql::text::splitLines(page->text));
  EXPECT_EQ(lines[3], "<title>Все статьи</title>");
  EXPECT_EQ(lines[8], "<b>Все статьи</b>");
  EXPECT_EQ(lines[9], "<ul type=disk>");
  // Links into BaseDir as a location, "/" between folders.
  EXPECT_EQ(lines[14], "        <li><a href=\"" + toUtf8(ql::BaseLocation(base.path())) +
                           "q.html\">Запросы</a></li>");
  // The template's tail follows the body, marker first.
  const Lines tail(lines.end() - 4, lines.end());
  EXPECT_EQ(tail, (Lines{"  <!-- ЗДЕСЬ ТЕЛО СТАТЬИ -->", "<!-- end -->", "</body>", "</html>"}));
}

// The subcategory supplies only the title and heading. The file name and keywords come from the
// category, so a page about SQL goes to "_db_.html".
TEST_F(IndexPageTest, SubcategoryPageNamesItWithItsCategorysKeywords) {
  const auto page = pages::IndexPage(tree, base.path(), win("Базы данных"), win("SQL"), "");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->file, "_db_.html");
  const Lines lines = utf8Lines(ql::text::splitLines(page->text));
  EXPECT_EQ(lines[3], "<title>SQL</title>");
  EXPECT_EQ(lines[8], "<b>SQL</b>");
  EXPECT_NE(lines[2].find(toUtf8(pages::FindPageKeywords(win("Базы данных")))), std::string::npos);
}

// A title without a row in the page table borrows the keywords of "Все статьи" but not its file,
// so it cannot overwrite that page.
TEST_F(IndexPageTest, UnknownTitleGoesToTheTempPage) {
  const auto page = pages::IndexPage(tree, base.path(), win("Моя категория"), "", "");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->file, "_temp_.html");
  EXPECT_NE(ql::text::splitLines(page->text)[2].find(pages::FindPageKeywords(win("Все статьи"))),
            std::string::npos);
}

// The empty tree is tried while the template still exists, so the tree alone explains the first
// refusal. The template is removed only afterwards.
TEST_F(IndexPageTest, NothingWithoutTreeOrTemplate) {
  EXPECT_FALSE(pages::IndexPage(ql::TreeList(), base.path(), win("Все статьи"), "", ""));
  std::filesystem::remove(base / "_template_.html");
  EXPECT_FALSE(pages::IndexPage(tree, base.path(), win("Все статьи"), "", ""));
}

} // namespace
