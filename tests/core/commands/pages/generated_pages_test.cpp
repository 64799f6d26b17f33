/*
 * Drives the index, subcategory and authors page builders against a small archive in a temporary
 * folder, and checks which file each writes, which location it hands back and what it leaves in
 * the viewer state. SetUp lays down the template and the tree, and two tests then take one of them
 * away to see the builders refuse. Building returns a page record and shows nothing; showing it
 * and the two navigation steps are separate calls, made in that order by the first test.
 */
#include "../../pages/page_fixture.h"
#include "../viewer/viewer_fixture.h"
#include "core/commands/pages/generated_pages.h"
#include "core/commands/viewer/navigation.h"
#include "support/scripted_ui.h"
#include "support/tree_builder.h"

#include <gtest/gtest.h>

namespace {

using ql::text::toUtf8;
using ql::text::win;
using namespace ql::test;

class PageCommandsTest : public testing::Test {
protected:
  void SetUp() override {
    state.baseDir = base.path();
    writeTemplate(base);
    // SQL stands under two categories on purpose, so a lookup by subcategory title alone has to
    // choose between them. Only the first one holds an article, which lets a test tell them apart
    // by the link to q.html.
    buildTree(state.tree, {{"Базы данных", {{"SQL", {{"Запросы", "q.html"}}}}},
                           {"Мои заметки", {{"Разное", {}}}},
                           {"Сети", {{"SQL", {}}}}});
    base.write("q.html", win("Автор: Иванов\r\n"));
  }

  ql::MainState state;
  TempDir base;
  ScriptedUi ui;
  ScriptedBrowser browser;
};

TEST_F(PageCommandsTest, AllArticlesPageIsWrittenAndShownWithItsCaption) {
  const auto page = ql::BuildIndexPage(state, ui, win("Все статьи"));
  EXPECT_EQ(page.written, base / "_all_articles_.html");
  EXPECT_EQ(page.location, ql::ArticleLocation(base.path(), "_all_articles_.html"));
  EXPECT_TRUE(std::filesystem::exists(page.written));
  EXPECT_GT(ui.eventsProcessed, 0);
  ql::ShowGeneratedPage(state, browser, page);
  EXPECT_EQ(browser.navigations, std::vector<std::string>{page.location});
  ql::BeforeNavigate(state, page.location);
  FakeNoteView note;
  ql::NavigateComplete(state, browser, note, page.location);
  EXPECT_EQ(toUtf8(state.viewer.caption), "Quillora 6 - Все статьи");
}

TEST_F(PageCommandsTest, UnknownCategoryBecomesTheTempPageTitle) {
  const auto page = ql::BuildIndexPage(state, ui, win("Мои заметки"));
  EXPECT_EQ(page.written, base / "_temp_.html");
  EXPECT_EQ(toUtf8(state.viewer.tempPageTitle), "Мои заметки");
  ql::BuildIndexPage(state, ui, win("Базы данных"));
  EXPECT_EQ(toUtf8(state.viewer.tempPageTitle), "Мои заметки"); // a table page leaves it
}

TEST_F(PageCommandsTest, SubcategoryPageBelongsToTheLastCategoryHoldingIt) {
  const auto page = ql::BuildSubCategoryPage(state, ui, win("SQL"));
  // "Сети" is not in the fixed page table.
  EXPECT_EQ(page.written, base / "_temp_.html");
  EXPECT_EQ(toUtf8(state.viewer.tempPageTitle), "Сети");
  const std::string bytes = toUtf8(readBytes(page.written));
  EXPECT_NE(bytes.find("<title>SQL</title>"), std::string::npos);
  // The other SQL, under "Базы данных", is the one with q.html, so a link to it here would mean
  // the wrong category was taken.
  EXPECT_EQ(bytes.find("q.html"), std::string::npos);
}

TEST_F(PageCommandsTest, FolderAndPrefixForTheSite) {
  TempDir site;
  // The folder argument moves the written file only: the location is still formed from the archive
  // folder, where no such file appears. The prefix goes in front of the file name in links, so
  // q.html becomes base/q.html.
  const auto page = ql::BuildIndexPage(state, ui, win("Базы данных"), {}, "base/", site.path());
  EXPECT_EQ(page.written, site / "_db_.html");
  EXPECT_FALSE(std::filesystem::exists(base / "_db_.html"));
  EXPECT_EQ(page.location, ql::ArticleLocation(base.path(), "_db_.html"));
  EXPECT_NE(readBytes(page.written).find("<a href=\"base/q.html\">"), std::string::npos);
}

TEST_F(PageCommandsTest, ReadOnlyMediaWritesNothingButStillShows) {
  state.startedFromHardDisk = false;
  const auto page = ql::BuildIndexPage(state, ui, win("Все статьи"));
  // The page still counts as built with nothing on disk; the empty written path is what tells the
  // two cases apart.
  EXPECT_TRUE(page.built());
  EXPECT_TRUE(page.written.empty());
  EXPECT_FALSE(std::filesystem::exists(base / "_all_articles_.html"));
  const auto authors = ql::BuildAuthorsPage(state, ui, win("Все авторы"), false);
  EXPECT_TRUE(authors.written.empty());
  EXPECT_EQ(authors.location, ql::ArticleLocation(base.path(), "_authors_.html"));
}

TEST_F(PageCommandsTest, NothingWithoutTemplateOrTree) {
  std::filesystem::remove(base / "_template_.html");
  EXPECT_FALSE(ql::BuildIndexPage(state, ui, win("Все статьи")).built());
  EXPECT_FALSE(ql::BuildAuthorsPage(state, ui, win("Все авторы"), false).built());
  ql::ShowGeneratedPage(state, browser, {});
  EXPECT_TRUE(browser.navigations.empty());
  // With the template back, the cleared tree is the only cause left for the refusals below.
  writeTemplate(base);
  EXPECT_TRUE(ql::PageCommandsEnabled(state));
  state.tree.clear();
  EXPECT_FALSE(ql::PageCommandsEnabled(state));
  EXPECT_FALSE(ql::BuildIndexPage(state, ui, win("Все статьи")).built());
}

TEST_F(PageCommandsTest, AuthorsPagesShareOneFileLocally) {
  const auto list = ql::BuildAuthorsPage(state, ui, win("Все авторы"), false);
  const auto rating = ql::BuildAuthorsPage(state, ui, win("Рейтинг авторов"), true);
  EXPECT_EQ(list.written, base / "_authors_.html");
  // With no folder or name passed, the rating overwrites the list, so the bytes read next are
  // those of the rating.
  EXPECT_EQ(rating.written, list.written);
  // One article is too few for the rating: only head and tail remain.
  EXPECT_EQ(readBytes(rating.written).find("<table"), std::string::npos);
  TempDir site;
  const auto siteRating = ql::BuildAuthorsPage(state, ui, win("Рейтинг авторов"), true, "base/",
                                               site.path(), "_authors_rating_.html");
  EXPECT_EQ(siteRating.written, site / "_authors_rating_.html");
  EXPECT_EQ(siteRating.location, ql::ArticleLocation(base.path(), "_authors_rating_.html"));
}

} // namespace
