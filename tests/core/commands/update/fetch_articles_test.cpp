/*
 * Runs the online update against a site held in memory and checks which files, tree nodes and
 * results remain. list() puts the two lists on the site, one of articles and one of the files
 * linked to them, onSite() adds the bodies, and run() passes the shared state, http and view to
 * RunOnlineUpdate. FakeHttp records requests and writes bodies to disk, while QuietView records
 * the steps and can ask for a cancel. State, files and view carry over between two runs of one
 * test, so a later run picks up what is left.
 */
#include "core/commands/update/online_update.h"
#include "core/files/atomic_file.h"
#include "core/text/cp1251.h"
#include "support/archive_fixture.h"
#include "support/scripted_ui.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace ql::update {
namespace {

namespace fs = std::filesystem;

inline const std::string kSite = "http://site.test";

// A site held in memory: every address it knows, and those that fail.
class FakeHttp : public HttpClient {
public:
  std::map<std::string, std::string> files; // address -> body
  std::set<std::string> failing;
  std::vector<std::string> requested;

  void configure(const HttpSettings&) override {}
  // The request is recorded before the lookup, so failed attempts count too. An address in failing
  // fails even if it has a body, and a failure leaves the target file untouched.
  bool download(const std::string& url, const fs::path& target, HttpObserver& observer) override {
    requested.push_back(url);
    const auto found = files.find(url);
    if (found == files.end() || failing.count(url) != 0) {
      observer.httpEvent(HttpEvent::Failure);
      return false;
    }
    files::writeFileAtomically(target, found->second);
    observer.httpEvent(HttpEvent::Success);
    return true;
  }
};

class QuietView : public UpdateView {
public:
  int cancelAtCheck = -1; // the check that finds a request, counted from 0
  int checks = 0;
  std::vector<int> steps;
  void step(int step) override { steps.push_back(step); }
  void currentFile(const std::string&) override {}
  void overall(int, int) override {}
  void articleCount(int, int) override {}
  // True at exactly one check, the one numbered cancelAtCheck; the default of -1 matches none, as
  // the count starts at 0.
  bool checkCancel() override { return checks++ == cancelAtCheck; }
  void skippedLine(const char*, const SkippedLine&) override {}
  void httpEvent(HttpEvent) override {}
  void httpProgress(std::int64_t, std::int64_t) override {}
};

class FetchArticles : public test::ArchiveFixture {
protected:
  // Replaces both lists. An article line holds file, category, subcategory and title, each closed
  // by a bar; a linked line holds the article's file and then the file it needs.
  void list(const std::string& articles, const std::string& linked = {}) {
    http.files[kSite + "/new/new_articles.txt"] = text::win(articles);
    http.files[kSite + "/new/articles_files.txt"] = linked;
  }
  void onSite(const std::string& name, const std::string& bytes) {
    http.files[kSite + "/base/" + name] = bytes;
  }
  UpdateRun run() {
    UpdateSettings settings;
    settings.siteUrl = kSite;
    return RunOnlineUpdate(state, http, view, settings);
  }
  int requests(const std::string& name) const {
    return static_cast<int>(
        std::count(http.requested.begin(), http.requested.end(), kSite + "/base/" + name));
  }
  std::vector<std::string> found() const {
    std::vector<std::string> files;
    for (int i = 0; i < state.found.topCount(); ++i)
      files.emplace_back(state.found.top(i)->value(ColFileName));
    return files;
  }
  TreeNode* article(int category, int sub, int index) const {
    return state.tree.top(category)->child(sub)->child(index);
  }

  FakeHttp http;
  QuietView view;
};

TEST_F(FetchArticles, TheFirstArticleFetchesAndTheSecondFails) {
  list("a.html|Кат|Под|Первая|\r\nb.html|Кат|Под|Вторая|\r\n");
  // b.html is listed but has no body on the site, so its download fails. What came before it
  // stays: a.html has its node and is in the found list, and b.html remains pending.
  onSite("a.html", "<html>a</html>");
  const UpdateRun result = run();
  EXPECT_EQ(result.outcome, UpdateOutcome::FetchFailed);
  EXPECT_EQ(result.failedAddress, kSite + "/base/b.html");
  EXPECT_EQ(result.articlesFetched, 1);
  EXPECT_EQ(article(0, 0, 0)->value(ColState), "2");
  EXPECT_EQ(found(), std::vector<std::string>{"a.html"});
  EXPECT_EQ(result.pending.articles.size(), 1u);
  ReportUpdateOutcome(result, ui);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(view.steps, (std::vector<int>{1, 2, 3}));
}

TEST_F(FetchArticles, AFileAlreadyThereGetsANodeAndIsCleanedWithoutADownload) {
  list("a.html|Кат|Под|Первая|\r\n");
  // The page is on disk but not on the site, so a download would fail the run. The update still
  // adds the node and rewrites the file: what follows </html> goes and LF becomes CRLF.
  dir.write("a.html", "<html>\n</html>\nafter\n");
  const UpdateRun result = run();
  EXPECT_EQ(result.outcome, UpdateOutcome::AllFetched);
  EXPECT_EQ(requests("a.html"), 0);
  EXPECT_EQ(test::readBytes(dir / "a.html"), "<html>\r\n</html>\r\n");
  EXPECT_EQ(text::toUtf8(article(0, 0, 0)->value(ColTitle)), "Первая");
  ReportUpdateOutcome(result, ui);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Все новые статьи были загружены!");
  EXPECT_EQ(ui.messages[0].helpTopic, 84);
}

TEST_F(FetchArticles, AnArticleInTheTreeMissingAPictureGetsOnlyThePicture) {
  TreeList& tree = state.tree;
  test::buildTree(tree,
                  {{"Кат", {{"Под", {{"Старая", "A.HTML"}}}, {"Другая", {{"Вторая", "a.html"}}}}}});
  dir.write("a.html", "<html>a</html>");
  // Two nodes differ in the case of the file name, and the page is on disk. The missing picture
  // alone makes the article pending; no node is added, and the node shown keeps its title instead
  // of taking "Новое имя" from the list.
  list("a.html|Кат|Под|Новое имя|\r\n", "a.html|images/p.gif\r\nA.HTML|images/q.gif\r\n");
  onSite("images/p.gif", "gif");
  onSite("images/q.gif", "gif");
  const UpdateRun result = run();
  EXPECT_EQ(result.outcome, UpdateOutcome::AllFetched);
  EXPECT_EQ(requests("images/p.gif"), 1);
  EXPECT_EQ(requests("images/q.gif"), 0); // the list's exact letters only
  EXPECT_EQ(requests("a.html"), 0);
  EXPECT_EQ(result.filesFetched, 1);
  EXPECT_EQ(test::readBytes(dir / "images/p.gif"), "gif");
  // The last node with the name, in tree order, is the one shown.
  ASSERT_EQ(state.found.topCount(), 1);
  EXPECT_EQ(text::toUtf8(state.found.top(0)->value(ColTitle)), "Вторая");
  EXPECT_EQ(CountTree(tree).articles, 2);
}

TEST_F(FetchArticles, NoNodeForAnEmptyCategoryOrASubcategoryOfAnotherCategory) {
  test::buildTree(state.tree, {{"Кат", {{"Под", {{"Старая", "old.html"}}}}}});
  dir.write("old.html", "old");
  // e.html has a blank category. f.html names the subcategory "Под", which the tree has under
  // "Кат" and not under "Другая". Both pages are downloaded, but the tree stays at one article.
  list("e.html| |Под2|Пустая|\r\nf.html|Другая|Под|Чужая|\r\n");
  onSite("e.html", "e");
  onSite("f.html", "f");
  UpdateRun result = run();
  EXPECT_EQ(result.outcome, UpdateOutcome::AllFetched);
  EXPECT_TRUE(state.found.empty());
  EXPECT_EQ(CountTree(state.tree).articles, 1);
  EXPECT_TRUE(fs::exists(dir / "f.html"));
  // Pending again next time, without a download and still without a node.
  http.requested.clear();
  result = run();
  EXPECT_EQ(result.outcome, UpdateOutcome::AllFetched);
  EXPECT_EQ(requests("e.html") + requests("f.html"), 0);
  EXPECT_EQ(CountTree(state.tree).articles, 1);
}

TEST_F(FetchArticles, NothingPendingAndFailedLists) {
  test::buildTree(state.tree, {{"Кат", {{"Под", {{"Старая", "old.html"}}}}}});
  dir.write("old.html", "old");
  // The one listed article has its node and its page, and the blank line is skipped, so nothing is
  // pending.
  list("old.html|Кат|Под|Старая|\r\n   \r\n");
  UpdateRun result = run();
  EXPECT_EQ(result.outcome, UpdateOutcome::NothingPending);
  ReportUpdateOutcome(result, ui);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Среди новых статей нет незагруженных!");
  EXPECT_EQ(ui.messages[0].helpTopic, 87);

  // The list of linked files failing is enough to end the run at step 1.
  http.failing.insert(kSite + "/new/articles_files.txt");
  result = run();
  EXPECT_EQ(result.outcome, UpdateOutcome::ListsFailed);
  ReportUpdateOutcome(result, ui);
  EXPECT_EQ(ui.messages.back().kind, MessageKind::Warning);
  EXPECT_EQ(ui.messages.back().helpTopic, 86);
  EXPECT_EQ(view.steps.back(), 1);
}

TEST_F(FetchArticles, ACancelRequestStopsBeforeTheNextFileAndKeepsWhatCame) {
  list("a.html|Кат|Под|Первая|\r\nb.html|Кат|Под|Вторая|\r\n", "b.html|images/b.gif\r\n");
  onSite("a.html", "a");
  onSite("b.html", "b");
  onSite("images/b.gif", "gif");
  // Checks: step 2, step 3, before a.html, after a.html, before b.html.
  view.cancelAtCheck = 4;
  const UpdateRun result = run();
  EXPECT_EQ(result.outcome, UpdateOutcome::Cancelled);
  EXPECT_EQ(found(), std::vector<std::string>{"a.html"});
  EXPECT_FALSE(fs::exists(dir / "images/b.gif"));
  EXPECT_EQ(result.pending.articles.size(), 1u);
}

TEST_F(FetchArticles, AFailedPictureLeavesTheArticlePendingAndTheNextRunFetchesIt) {
  list("a.html|Кат|Под|Первая|\r\n", "a.html|images/a.gif\r\na.html|archives/a.zip\r\n");
  onSite("a.html", "a");
  onSite("images/a.gif", "gif");
  onSite("archives/a.zip", "zip");
  http.failing.insert(kSite + "/base/archives/a.zip");
  UpdateRun result = run();
  EXPECT_EQ(result.outcome, UpdateOutcome::FetchFailed);
  // The picture that came is kept, but the page is not on disk and has no node while a linked file
  // is missing. So the article is pending again, and the second run asks for the archive and not
  // for the picture.
  EXPECT_FALSE(fs::exists(dir / "a.html"));
  EXPECT_TRUE(state.tree.empty());
  http.failing.clear();
  http.requested.clear();
  result = run();
  EXPECT_EQ(result.outcome, UpdateOutcome::AllFetched);
  EXPECT_EQ(requests("images/a.gif"), 0);
  EXPECT_EQ(requests("archives/a.zip"), 1);
  EXPECT_EQ(article(0, 0, 0)->value(ColFileName), "a.html");
}

} // namespace
} // namespace ql::update
