/*
 * Runs the update command against a local web site and checks what it leaves in the archive. A
 * test puts articles and list lines into the site, publishes it, and may then move or delete
 * published files to cause a failure. After the run it looks at the exit code, the summary in the
 * last output line, the messages on the error stream, the saved tree and the files on disk.
 * Several tests run the command again on the same archive to check that finished work is not
 * repeated and unfinished work is picked up.
 */
#include "core/catalogue/tree_file.h"
#include "core/text/cp1251.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"
#include "support/tree_builder.h"
#include "support/update_site.h"

#include <fstream>
#include <gtest/gtest.h>

namespace ql {
namespace {

namespace fs = std::filesystem;
using test::UpdateSite;

using UpdateRun = test::CliRun;

// The scratch folder lies outside the base, so nothing the helper puts there can turn up when a
// test compares the archive's files. It is removed on return; the result keeps the texts as
// strings.
UpdateRun runUpdate(const fs::path& base, const std::string& arguments) {
  test::TempDir scratch;
  return test::runCliKeepingErrors(scratch.path(),
                                   "--base '" + base.string() + "' update " + arguments);
}

// For "a\nb\n" end is 2 and start is 1, which gives one character from position 2, "b". With a
// single line start is npos, and end minus npos wraps round to end + 1, the full length. Empty
// text gives an empty string.
std::string lastLine(const std::string& text) {
  const std::size_t end = text.find_last_not_of('\n');
  const std::size_t start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1, end - start);
}

// "category/subcategory/title [file] mark" of every article, UTF-8.
std::vector<std::string> articlesOf(const fs::path& treeFile) {
  TreeList tree;
  // A failed expectation does not stop the function, so a tree that can't be loaded fails the test
  // here and a list is still returned.
  EXPECT_TRUE(LoadTreeFile(tree, treeFile).ok);
  std::vector<std::string> articles;
  for (int c = 0; c < tree.topCount(); ++c)
    for (int s = 0; s < tree.top(c)->childCount(); ++s) {
      const TreeNode* sub = tree.top(c)->child(s);
      for (int a = 0; a < sub->childCount(); ++a) {
        const TreeNode* article = sub->child(a);
        // The fields are joined in cp1251 and converted once at the end. An article without a mark
        // leaves a space after the bracket, and the expected strings have to keep it.
        articles.push_back(text::toUtf8(std::string(tree.top(c)->value(ColTitle)) + "/" +
                                        std::string(sub->value(ColTitle)) + "/" +
                                        std::string(article->value(ColTitle)) + " [" +
                                        std::string(article->value(ColFileName)) + "] " +
                                        std::string(article->value(ColState))));
      }
    }
  // Sorting by UTF-8 bytes makes the result independent of the order in which articles were added,
  // so these tests say nothing about positions in the tree.
  std::sort(articles.begin(), articles.end());
  return articles;
}

// Every regular file below `dir` with its bytes, names relative.
std::map<std::string, std::string> filesBelow(const fs::path& dir) {
  std::map<std::string, std::string> files;
  // The iterator does not enter linked folders by default. A link to a file would still count as a
  // regular file, since that check follows links, so links are left out by a check of their own.
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file() && !entry.is_symlink())
      files[fs::relative(entry.path(), dir).string()] = test::readBytes(entry.path());
  return files;
}

// The base is a folder inside the temporary one and not the temporary folder itself. A file
// written one level too high, as for "../x", therefore lands in a place the tests can look at and
// that is removed afterwards.
class UpdateCli : public ::testing::Test {
protected:
  UpdateCli() { fs::create_directories(base()); }
  fs::path base() const { return archive / "base"; }

  test::TempDir archive;
  UpdateSite site;
};

TEST_F(UpdateCli, FetchesTheListedArticlesWithTheirFilesAndSavesTheTree) {
  site.addDemo("quicksort.html", "Алгоритмы", "Сортировка", "Быстрая сортировка");
  site.addDemo("binary_search_tree.html", "Алгоритмы", "Деревья", "Дерево поиска");
  site.addDemo("crc32.html", "Алгоритмы", "Контрольные суммы", "CRC32");
  // A line of spaces is neither an article nor a skipped line: the summary below still says 0
  // skipped.
  site.addArticleLine("   ");
  site.publish();
  // One article is already there, with a node.
  TreeList tree;
  test::buildTree(tree,
                  {{"Алгоритмы", {{"Сортировка", {{"Быстрая сортировка", "quicksort.html"}}}}}});
  SaveTreeFile(tree, base() / "tree.info");
  // The page, its node and its linked files are all put in place, so this article needs no
  // download and two of the three listed remain to be fetched.
  fs::copy(site.root() / "base/quicksort.html", base() / "quicksort.html");
  // fs::copy does not create missing parent folders, so the copies into images would throw without
  // this.
  fs::create_directories(base() / "images");
  for (const auto& path : test::demoLinkedFiles("quicksort.html"))
    fs::copy(site.root() / "base" / path, base() / path);

  // The address ends in a slash here and has none in the second run below; both forms have to lead
  // to the same files.
  const UpdateRun run = runUpdate(base(), "--site " + site.url() + "/");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(lastLine(run.out), "fetched 2 articles, 2 linked files, skipped 0 list lines");
  EXPECT_NE(run.err.find("Все новые статьи были загружены!"), std::string::npos) << run.err;
  // Fetched articles get mark 2, while the one that was there before keeps its empty mark.
  EXPECT_EQ(
      articlesOf(base() / "tree.info"),
      (std::vector<std::string>{"Алгоритмы/Деревья/Дерево поиска [binary_search_tree.html] 2",
                                "Алгоритмы/Контрольные суммы/CRC32 [crc32.html] 2",
                                "Алгоритмы/Сортировка/Быстрая сортировка [quicksort.html] "}));
  for (const char* path : {"images/bst.png", "archives/crc32.zip", "images/title.jpg"})
    EXPECT_EQ(test::readBytes(base() / path), test::readBytes(site.root() / "base" / path)) << path;
  EXPECT_TRUE(fs::exists(base() / "new_articles.txt"));
  EXPECT_TRUE(fs::exists(base() / "articles_files.txt"));

  // A second run on an unchanged site must fetch nothing and still succeed.
  const UpdateRun again = runUpdate(base(), "--site " + site.url());
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_EQ(lastLine(again.out), "fetched 0 articles, 0 linked files, skipped 0 list lines");
  EXPECT_NE(again.err.find("Среди новых статей нет незагруженных!"), std::string::npos);
}

TEST_F(UpdateCli, ASiteWithAPathPrefixIsUsedAsWritten) {
  UpdateSite::Article article{"a.html", "К", "П", "Статья", "<html>a</html>\r\n", {}};
  // The whole site one folder down: only SITE/mirror/... exists.
  site.add(article);
  site.publish();
  // The folders are moved after publishing, as they have to exist first. A client that dropped the
  // path from the address would ask for /new/... at the root and get a 404.
  fs::create_directories(site.root() / "mirror");
  fs::rename(site.root() / "new", site.root() / "mirror/new");
  fs::rename(site.root() / "base", site.root() / "mirror/base");
  const UpdateRun run = runUpdate(base(), "--site " + site.url() + "/mirror");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(lastLine(run.out), "fetched 1 articles, 0 linked files, skipped 0 list lines");
}

TEST_F(UpdateCli, AListThatCannotBeDownloadedFailsTheRun) {
  site.publish();
  // One of the two lists is removed, which is enough to fail the whole run with code 1.
  fs::remove(site.root() / "new/articles_files.txt");
  const UpdateRun run = runUpdate(base(), "--site " + site.url());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("Не получилось загрузить информацию о наличии новых статей!"),
            std::string::npos);
  // The 404 page did not become the list.
  EXPECT_FALSE(fs::exists(base() / "articles_files.txt"));
}

TEST_F(UpdateCli, UnsafeListNamesAreSkippedAndReported) {
  const fs::path outside = archive / "outside";
  fs::create_directories(outside);
  std::ofstream(outside / "keep.txt") << "outside";
  // Through this link the name "link/evil.html" looks as if it were below the base but would be
  // written to the outside folder. Checking the text of a name for ".." can't find that.
  fs::create_directory_symlink(outside, base() / "link");
  std::ofstream(base() / "old.html") << "old";
  const std::string absolute = (outside / "abs.html").string();
  // The names cover drive letters, absolute paths, parent folders with both kinds of slash, a
  // control character, a path through the link, a folder in place of a file and a zero byte inside
  // a name. "images/../../e.html" goes from images to the base and then above it, so it would end
  // as e.html in the archive folder, which is looked for below.
  const std::vector<std::string> unsafeNames = {"C:evil.html",
                                                "c:\\evil.html",
                                                absolute,
                                                "\\evil.html",
                                                "../evil.html",
                                                "..\\evil.html",
                                                "images/../../e.html",
                                                "images\\..\\..\\e.html",
                                                "bell\a.html",
                                                "link/evil.html",
                                                "link\\evil.html",
                                                "images/",
                                                std::string("nul.html") + '\0' + "x"};
  // The name is used once as an article and once as a linked file of good.html, as both lists
  // bring names to disk. The other fields are filled in, so the name alone can be the reason for
  // skipping.
  for (const std::string& name : unsafeNames) {
    site.addArticleLine(name + "|К|П|Т|");
    site.addLinkedLine("good.html|" + name);
  }
  // Here the file name is ordinary and the zero byte comes in a later part of the line; the line
  // has to be skipped all the same.
  site.addArticleLine(std::string("good2.html|K|S|T") + '\0' + "|");
  site.add(
      {"good.html", "Кат", "Под", "Хорошая", "<html>good</html>\r\n", {{"images/g.png", "png"}}});
  site.publish();
  // Taken before the run, this holds just old.html, because the linked folder is not entered.
  const auto before = filesBelow(base());

  const UpdateRun run = runUpdate(base(), "--site " + site.url());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // 13 names in two lists and the one line with a zero byte give 2 * 13 + 1 = 27. Skipped lines
  // don't fail the run, so the exit code is still 0.
  const int skipped = 2 * static_cast<int>(unsafeNames.size()) + 1;
  EXPECT_EQ(lastLine(run.out), "fetched 1 articles, 1 linked files, skipped " +
                                   std::to_string(skipped) + " list lines");
  // Counts how often the word occurs on the error stream, so that a line skipped without a
  // message, or reported twice, is noticed.
  std::size_t reported = 0;
  for (std::size_t at = run.err.find("пропущена"); at != std::string::npos;
       at = run.err.find("пропущена", at + 1))
    ++reported;
  EXPECT_EQ(reported, static_cast<std::size_t>(skipped));
  // Outside: nothing new, nothing changed.
  EXPECT_EQ(filesBelow(outside), (std::map<std::string, std::string>{{"keep.txt", "outside"}}));
  EXPECT_FALSE(fs::exists(archive / "evil.html"));
  EXPECT_FALSE(fs::exists(archive / "e.html"));
  // Inside: only what was fetched, the lists and the tree.
  auto after = filesBelow(base());
  for (const char* ours :
       {"good.html", "images/g.png", "new_articles.txt", "articles_files.txt", "tree.info"})
    EXPECT_EQ(after.erase(ours), 1u) << ours;
  // With the run's own files taken out, the rest must equal the earlier snapshot, which also shows
  // that old.html was not changed.
  EXPECT_EQ(after, before);
  // The site was never asked for an unsafe name.
  const std::string log = test::readBytes(site.accessLog());
  EXPECT_EQ(log.find("evil"), std::string::npos) << log;
  EXPECT_EQ(log.find("nul.html"), std::string::npos) << log;
}

TEST_F(UpdateCli, ThroughTinyproxyTheSameResult) {
  site.addDemo("quicksort.html", "Алгоритмы", "Сортировка", "Быстрая сортировка");
  site.publish();
  test::TinyProxy proxy(archive / "proxy");
  const UpdateRun run = runUpdate(base(), "--site " + site.url() +
                                              " --proxy 127.0.0.1:" + std::to_string(proxy.port()));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(lastLine(run.out), "fetched 1 articles, 4 linked files, skipped 0 list lines");
  // A run that ignored --proxy would reach the local site directly and give the same summary. The
  // proxy's log is what proves that lists, page and picture went through it.
  const std::string log = test::readBytes(proxy.log());
  for (const char* path : {"/new/new_articles.txt", "/new/articles_files.txt",
                           "/base/quicksort.html", "/base/images/quicksort.png"})
    EXPECT_NE(log.find(path), std::string::npos) << path << "\n" << log;
  EXPECT_EQ(articlesOf(base() / "tree.info"),
            std::vector<std::string>{"Алгоритмы/Сортировка/Быстрая сортировка [quicksort.html] 2"});
}

TEST_F(UpdateCli, AFileThatFailsKeepsItsArticlePendingForTheNextRun) {
  site.add({"a.html", "К", "П", "Первая", "<html>a</html>\r\n", {{"images/a.gif", "gif a"}}});
  site.add({"b.html", "К", "П", "Вторая", "<html>b</html>\r\n", {{"images/b.gif", "gif b"}}});
  // A 500 for one picture while the file "fail" lies in the site's root.
  site.publish("location = /base/images/b.gif { if (-f $document_root/fail) { return 500; } }");
  // The server looks for this file at each request for the picture, so creating or deleting it
  // turns the error on and off without publishing again.
  std::ofstream(site.root() / "fail") << "";
  UpdateRun run = runUpdate(base(), "--site " + site.url());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(lastLine(run.out), "fetched 1 articles, 1 linked files, skipped 0 list lines");
  EXPECT_NE(run.err.find("/base/images/b.gif"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(base() / "images/b.gif"));
  // The page itself could be downloaded, but while its picture is missing it is not left in the
  // archive and gets no node. The first article is not held back by this.
  EXPECT_FALSE(fs::exists(base() / "b.html"));
  EXPECT_EQ(articlesOf(base() / "tree.info"), std::vector<std::string>{"К/П/Первая [a.html] 2"});

  // The picture comes now; the page itself is a 404.
  fs::remove(site.root() / "fail");
  // The bytes are kept so that the same page can be put back for the third run.
  const std::string page = test::readBytes(site.root() / "base/b.html");
  fs::remove(site.root() / "base/b.html");
  run = runUpdate(base(), "--site " + site.url());
  EXPECT_EQ(run.exitCode, 1);
  // The picture stays although its page failed, which is why the third run reports 0 linked files.
  // The article is counted once its page has come too.
  EXPECT_EQ(lastLine(run.out), "fetched 0 articles, 1 linked files, skipped 0 list lines");
  EXPECT_EQ(test::readBytes(base() / "images/b.gif"), "gif b");
  EXPECT_FALSE(fs::exists(base() / "b.html"));

  // Binary mode writes the CRLF bytes as they were read, on any platform.
  std::ofstream(site.root() / "base/b.html", std::ios::binary) << page;
  run = runUpdate(base(), "--site " + site.url());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(lastLine(run.out), "fetched 1 articles, 0 linked files, skipped 0 list lines");
  EXPECT_EQ(articlesOf(base() / "tree.info"),
            (std::vector<std::string>{"К/П/Вторая [b.html] 2", "К/П/Первая [a.html] 2"}));
}

TEST_F(UpdateCli, FromFolderAddsTheUnpackedArticlesThatAreThere) {
  EXPECT_EQ(runUpdate(base(), "--from-folder").exitCode, 1); // no list yet
  std::ofstream(base() / "x.html") << "<html>x</html>";
  std::ofstream(base() / "y.html") << "<html>y</html>";
  // x.html and y.html have pages in the folder and are added. z.html has none and is passed over
  // without being counted, while "../w.html" is refused for its name and gives the one skipped
  // line.
  std::ofstream(base() / "new_articles.txt", std::ios::binary) << text::win(
      "x.html|К|П|Икс|\r\ny.html|К|П|Игрек|\r\nz.html|К|П|Зет|\r\n../w.html|К|П|W|\r\n");
  const UpdateRun run = runUpdate(base(), "--from-folder");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The summary says "fetched" for the added articles too, although nothing is downloaded in this
  // mode.
  EXPECT_EQ(lastLine(run.out), "fetched 2 articles, 0 linked files, skipped 1 list lines");
  EXPECT_NE(run.err.find("Найдено и добавлено в архив новых статей: 2"), std::string::npos);
  EXPECT_EQ(articlesOf(base() / "tree.info"),
            (std::vector<std::string>{"К/П/Игрек [y.html] 2", "К/П/Икс [x.html] 2"}));
}

TEST_F(UpdateCli, UsageErrorsExitWithTwo) {
  // A bad option gives 2, which scripts can tell from the 1 of a run that failed.
  EXPECT_EQ(runUpdate(base(), "--no-such-option").exitCode, 2);
}

} // namespace
} // namespace ql
