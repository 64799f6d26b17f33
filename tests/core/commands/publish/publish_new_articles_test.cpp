/*
 * Runs the whole publishing command on temporary folders and checks the files it leaves, the
 * numbers it returns and the marks it puts in the tree. Articles and their pictures go into the
 * archive folder, while the site folder receives the results and can be filled beforehand with
 * what the site already has. The fixture's publish helper turns a text of file names into the
 * baseline, and an article named there is not new. Results are collected in new/base, then in
 * new/base_for_upl, which must end up without the files found in new/base_old.
 */
#include "../../pages/page_fixture.h"
#include "core/catalogue/tree_file.h"
#include "core/commands/publish/publish_new_articles.h"
#include "core/publish/baseline.h"
#include "core/publish/folder_copy.h"
#include "core/state/main_state.h"
#include "core/viewer/location.h"
#include "support/scripted_ui.h"
#include "support/tree_builder.h"

#include <gtest/gtest.h>

namespace ql {
namespace {

namespace fs = std::filesystem;
using test::buildTree;
using test::TempDir;
using text::win;

// Keeps every progress call as text, so position 0 of 1 reads "0/1", but only the latest caption.
// The caption can therefore still be checked after a run that ended in an exception.
class RecordingView : public PublishView {
public:
  void progress(int position, int maximum) override {
    positions.push_back(std::to_string(position) + "/" + std::to_string(maximum));
  }
  void buttonCaption(const std::string& text) override { caption = text; }
  std::vector<std::string> positions;
  std::string caption;
};

// Text passed as before lands ahead of the begin marker, outside the article body. Files linked
// there must not be taken for files of the article.
std::string pageWith(const std::vector<std::string>& body, const std::string& before = {}) {
  std::string page = "<html>\r\n" + before + "<!-- begin -->\r\n";
  for (const std::string& line : body)
    page += line + "\r\n";
  return page + "<!-- end -->\r\n</html>\r\n";
}

class PublishTest : public testing::Test {
protected:
  PublishTest() {
    state.baseDir = base.path();
    test::writeTemplate(base);
    // The command expects the list folder to exist and fails without it, so each test starts with
    // it in place.
    fs::create_directories(site / "new/new");
  }

  PublishRun publish(const std::string& baselineLines = {}) {
    // An empty text gives an empty baseline, which makes every article of the tree new. The
    // baseline is passed on by address and is gone once this helper returns, so nothing in the
    // returned run may be used to reach it.
    const publish::PublishedBaseline baseline =
        publish::ReadPublishedBaseline(scratch.write("baseline.txt", baselineLines));
    return PublishNewArticles(state, ui, view, {site.path(), &baseline, true});
  }
  std::string read(const std::string& relative) const { return test::readBytes(site / relative); }
  bool has(const std::string& relative) const { return fs::exists(site / relative); }

  MainState state;
  TempDir base;
  TempDir site;
  TempDir scratch;
  test::ScriptedUi ui;
  RecordingView view;
};

TEST_F(PublishTest, NothingNewWritesEmptyListsAndAPageThatCountsNone) {
  buildTree(state.tree, {{"Базы данных", {{"ADO", {{"Старая", "old.html"}}}}}});
  base.write("old.html", pageWith({"<img src=\"images/o.gif\">"}));
  const PublishRun run = publish("old.html\r\n");
  EXPECT_EQ(run.articles, 0);
  EXPECT_EQ(view.caption, "Новые статьи [0]");
  // The published article links a picture, yet the lists of files stay empty too: links are
  // gathered for new articles only.
  for (const char* list : {"new/new/new_articles.txt", "new/new/articles_files.txt",
                           "new/base/new_articles.txt", "new/base/articles_files.txt"})
    EXPECT_EQ(read(list), "") << list;
  EXPECT_NE(read("new/_new_articles_.html").find(win("Всего новых статей: <b>0</b>")),
            std::string::npos);
  EXPECT_EQ(state.tree.top(0)->child(0)->child(0)->value(ColState), "");
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PublishTest, OneNewArticleWithAPicture) {
  buildTree(state.tree, {{"Базы данных", {{"ADO", {{"T", "f.html"}, {"Старая", "old.html"}}}}}});
  base.write("f.html",
             pageWith({"<img src=\"images/a.gif\">"}, "<img src=\"images/title.jpg\">\r\n"));
  base.write("old.html", pageWith({}));
  base.write("images/a.gif", "GIF");
  base.write("images/title.jpg", "JPG");
  const PublishRun run = publish("old.html\r\n");

  EXPECT_EQ(run.articles, 1);
  EXPECT_EQ(run.linkedFiles, 1);
  EXPECT_EQ(view.caption, "Новые статьи [1]");
  // One line per article: file, category, subcategory and title, each followed by a bar, then CR
  // LF.
  EXPECT_EQ(read("new/new/new_articles.txt"), win("f.html|Базы данных|ADO|T|\r\n"));
  EXPECT_EQ(read("new/new/articles_files.txt"), "f.html|images/a.gif\r\n");
  EXPECT_EQ(read("new/base/new_articles.txt"), read("new/new/new_articles.txt"));
  EXPECT_EQ(read("new/base/f.html"), test::readBytes(base / "f.html"));
  EXPECT_EQ(read("new/base/images/a.gif"), "GIF");
  // The picture does exist in the archive; it is left out because its link stands before the begin
  // marker.
  EXPECT_FALSE(has("new/base/images/title.jpg"));
  EXPECT_FALSE(has("new/base/old.html"));
  EXPECT_EQ(read("new/base_for_upl/images/a.gif"), "GIF");
  EXPECT_TRUE(has("new/base_for_upl/f.html"));
  EXPECT_TRUE(has("new/_all_articles_.html"));
  EXPECT_TRUE(has("new/_authors_.html"));
  EXPECT_TRUE(has("new/_authors_rating_.html"));
  const std::string page = read("new/_new_articles_.html");
  EXPECT_NE(page.find("href=\"base/f.html\""), std::string::npos) << page;
  EXPECT_EQ(page.find("old.html"), std::string::npos);
  EXPECT_NE(page.find(win("Всего новых статей: <b>1</b>")), std::string::npos);
  // The copy shown lies in the archive and links its files.
  EXPECT_EQ(run.newArticlesPage.location, ArticleLocation(base.path(), "_new_articles_.html"));
  const std::string shown = test::readBytes(base / "_new_articles_.html");
  EXPECT_NE(shown.find("href=\"" + BaseLocation(base.path()) + "f.html\""), std::string::npos)
      << shown;
  EXPECT_EQ(view.positions.front(), "0/1");

  // The mark is a tree step, so tree.auto holds it.
  EXPECT_EQ(state.tree.top(0)->child(0)->child(0)->value(ColState), "2");
  // Loading the file into a second tree shows that the mark reached the disk, and that the article
  // already published got none.
  TreeList saved;
  ASSERT_TRUE(LoadTreeFile(saved, base / "tree.auto").ok);
  EXPECT_EQ(saved.top(0)->child(0)->child(0)->value(ColState), "2");
  EXPECT_EQ(saved.top(0)->child(0)->child(1)->value(ColState), "");
}

TEST_F(PublishTest, APictureOfTwoArticlesIsMarkedInBaseAndPlainInTheUploadCopy) {
  buildTree(state.tree, {{"Сети", {{"HTTP", {{"Один", "a.html"}, {"Два", "b.html"}}}}}});
  base.write("a.html", pageWith({"<img src=\"images/p.png\">"}));
  base.write("b.html", pageWith({"<img src=\"images/p.png\">"}));
  base.write("images/p.png", "PNG");
  publish();
  // Lines are written per article and link, so a shared picture is listed twice although one copy
  // of it is stored.
  EXPECT_EQ(read("new/new/articles_files.txt"), "a.html|images/p.png\r\nb.html|images/p.png\r\n");
  // A file met a second time gets a leading underscore in new/base, replacing the plain name. The
  // upload copy must go back to p.png, because that is the name both pages link.
  EXPECT_EQ(read("new/base/images/_p.png"), "PNG");
  EXPECT_FALSE(has("new/base/images/p.png"));
  EXPECT_EQ(read("new/base_for_upl/images/p.png"), "PNG");
  EXPECT_FALSE(has("new/base_for_upl/images/_p.png"));
}

TEST_F(PublishTest, WhatTheSiteHasIsLeftOutOfTheUploadCopy) {
  buildTree(state.tree, {{"Сети", {{"HTTP", {{"Один", "a.html"}, {"Два", "b.html"}}}}}});
  base.write("a.html",
             pageWith({"<img src=\"images/old.gif\">", "<img src=\"images/twice.gif\">"}));
  base.write("b.html", pageWith({"<a href=\"archives/z.zip\">", "<img src=\"images/twice.gif\">"}));
  base.write("images/old.gif", "OLD");
  base.write("images/twice.gif", "TWICE");
  base.write("archives/z.zip", "ZIP");
  site.write("new/base_old/images/old.gif", "OLD");
  site.write("new/base_old/images/twice.gif", "TWICE");
  site.write("new/base_old/archives/z.zip", "ZIP");
  // The content differs from the article on purpose. The article is still left out of the upload
  // copy, so the name decides and not the bytes.
  site.write("new/base_old/a.html", "A");
  // Left from an earlier run: rebuilt from nothing.
  site.write("new/base/stale.html", "");
  site.write("new/base_for_upl/stale.html", "");
  publish();
  // The full copy keeps everything, including what the site already has; only the upload copy is
  // thinned out. There, twice.gif is matched by its plain name even though new/base holds it as
  // _twice.gif.
  EXPECT_TRUE(has("new/base/images/old.gif"));
  EXPECT_TRUE(has("new/base/images/_twice.gif"));
  EXPECT_TRUE(has("new/base/archives/z.zip"));
  EXPECT_TRUE(has("new/base/a.html"));
  for (const char* gone :
       {"new/base_for_upl/images/old.gif", "new/base_for_upl/images/twice.gif",
        "new/base_for_upl/images/_twice.gif", "new/base_for_upl/archives/z.zip",
        "new/base_for_upl/a.html", "new/base/stale.html", "new/base_for_upl/stale.html"})
    EXPECT_FALSE(has(gone)) << gone;
  EXPECT_TRUE(has("new/base_for_upl/b.html"));
}

TEST_F(PublishTest, AnArticleMetTwiceAndMissingFilesAreHandledAsListed) {
  buildTree(state.tree, {{"Сети",
                          {{"HTTP", {{"Один", "a.html"}, {"Нет файла", "none.html"}}},
                           {"TCP", {{"Один снова", "a.html"}}}}}});
  base.write("a.html", pageWith({"<img src=\"images/missing.gif\">"}));
  const PublishRun run = publish();
  // Entries of the tree are counted, not files: a.html twice and none.html once make 3. The linked
  // picture is absent from the archive, so it adds nothing to the linked files, though both of its
  // lines are still listed.
  EXPECT_EQ(run.articles, 3);
  EXPECT_EQ(run.linkedFiles, 0);
  EXPECT_TRUE(has("new/base/_a.html"));
  EXPECT_FALSE(has("new/base/a.html"));
  EXPECT_FALSE(has("new/base/none.html"));
  EXPECT_TRUE(has("new/base_for_upl/a.html"));
  EXPECT_EQ(read("new/new/articles_files.txt"),
            "a.html|images/missing.gif\r\na.html|images/missing.gif\r\n");
}

TEST_F(PublishTest, ACancelledCopyIsReportedAndThePruningStillRuns) {
  buildTree(state.tree, {{"Сети", {{"HTTP", {{"Один", "a.html"}}}}}});
  base.write("a.html", pageWith({}));
  // Gives the pruning step a name to remove, should the copy have got that far before the cancel.
  site.write("new/base_old/a.html", "A");
  ui.cancel = true;
  const PublishRun run = publish();
  EXPECT_FALSE(run.copyCompleted);
  // Must be an ASSERT: the next lines read the first message, which would not exist in an empty
  // list.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, publish::kCopyCancelledMessage);
  EXPECT_EQ(ui.messages[0].kind, MessageKind::Warning);
  EXPECT_TRUE(has("new/base/a.html"));
  EXPECT_FALSE(has("new/base_for_upl/a.html"));
}

TEST_F(PublishTest, AMissingListFolderStopsTheRunWithTheSystemsReason) {
  buildTree(state.tree, {{"Сети", {{"HTTP", {{"Один", "a.html"}}}}}});
  base.write("a.html", pageWith({}));
  fs::remove(site / "new/new");
  try {
    publish();
    FAIL() << "no error";
  } catch (const std::exception& error) {
    EXPECT_NE(std::string(error.what()).find("No such file"), std::string::npos) << error.what();
  }
  // These checks pin the order of the run: the folders are made and the caption is set before the
  // lists are written, and articles are copied only after that. A failure at the lists thus leaves
  // no article in new/base.
  EXPECT_TRUE(fs::is_directory(site / "new/base/archives"));
  EXPECT_EQ(view.caption, "Новые статьи [1]");
  EXPECT_FALSE(has("new/base/a.html"));
}

} // namespace
} // namespace ql
