/*
 * Follows articles from one archive through publish and update into another, and checks how
 * publish stops when its workspace is not usable. The round trip prepares two copies of the demo
 * archive, adds articles to A, takes some out of B, publishes A into a site folder, serves that
 * folder with nginx and updates B from it. Trees, pages and linked files of both archives are then
 * compared. The steps depend on each other: the lists and upload folder that publish writes are
 * what the update reads.
 */
#include "core/catalogue/tree_file.h"
#include "core/text/cp1251.h"
#include "core/text/lines.h"
#include "core/update/clean_page.h"
#include "core/update/update_lists.h"
#include "support/peer_process.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

namespace ql {
namespace {

namespace fs = std::filesystem;

using test::CliRun;

CliRun runCli(const test::TempDir& scratch, const std::string& arguments) {
  return test::runCliKeepingErrors(scratch.path(), arguments);
}

// Single quotes keep spaces from splitting the path in the shell; a path that contains a single
// quote itself would break the command.
std::string quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

// The demo archive with its tree built from menu.list.
void makeDemoArchive(const test::TempDir& scratch, const fs::path& base) {
  // ASSERT_EQ returns from this helper only, so after a failed import the calling test still goes
  // on.
  fs::copy(QUILLORA_DEMO_BASE, base, fs::copy_options::recursive);
  ASSERT_EQ(runCli(scratch, "--base " + quoted(base) + " tree import-list").exitCode, 0);
}

// Gives the child of parent with this title, or appends one; a null parent means the top level.
// Titles are compared as cp1251 bytes, the form the tree stores. Articles that share a category
// and subcategory thus end up under the same nodes instead of under duplicates.
TreeNode* findOrAdd(TreeList& tree, TreeNode* parent, const std::string& utf8Title) {
  const std::string title = text::win(utf8Title);
  for (int i = 0; i < tree.childCountOf(parent); ++i)
    if (tree.childOf(parent, i)->value(ColTitle) == title)
      return tree.childOf(parent, i);
  TreeNode* node = parent == nullptr ? tree.appendTop() : tree.appendChild(parent);
  node->setValue(ColTitle, title);
  return node;
}

struct NewArticle {
  std::string category, subCategory, title, file;
  std::vector<std::string> links; // "images/x" or "archives/y", inside the markers
};

// A page as the site's articles are written, with a trailer after </html>
// that the update's cleaning cuts.
std::string pageOf(const NewArticle& article) {
  std::string page = "<html><head><title>" + text::win(article.title) +
                     "</title></head><body>\r\n<img src=\"images/title.jpg\">\r\n"
                     "<!-- begin -->\r\n<p>" +
                     text::win("Текст статьи") + "</p>\r\n";
  // The folder in the link decides the markup: images/ gives an img tag, anything else a download
  // link.
  for (const std::string& link : article.links)
    page += link.starts_with("images/") ? "<img src=\"" + link + "\" border=0>\r\n"
                                        : "<a href=\"" + link + "\">zip</a>\r\n";
  return page + "<!-- end -->\r\n</body>\r\n</html>\r\nsite counter\r\n";
}

// Describes every article as "category/subcategory/title [file] state". Nodes at level 2 are the
// articles, so two parents up is the category. The lines are sorted, which makes the order of
// nodes irrelevant when two archives are compared, while a differing state still shows.
std::vector<std::string> articlesOf(const fs::path& treeFile) {
  TreeList tree;
  EXPECT_TRUE(LoadTreeFile(tree, treeFile).ok);
  std::vector<std::string> articles;
  tree.forEachNode([&](TreeNode* node) {
    if (node->level() == 2)
      articles.push_back(text::toUtf8(std::string(node->parent()->parent()->value(ColTitle)) + "/" +
                                      std::string(node->parent()->value(ColTitle)) + "/" +
                                      std::string(node->value(ColTitle)) + " [" +
                                      std::string(node->value(ColFileName)) + "] " +
                                      std::string(node->value(ColState))));
  });
  std::sort(articles.begin(), articles.end());
  return articles;
}

std::vector<std::string> listLines(const fs::path& file) {
  return text::splitLines(test::readBytes(file));
}

// The demo articles the shipped baseline leaves out, with the files only
// they link.
const std::vector<std::string> kUnpublishedDemo = {"quicksort.html", "crc32.html",
                                                   "tree_traversal.html"};
const std::vector<std::string> kOnlyTheirFiles = {"images/quicksort.png", "archives/crc32.zip"};

// Archive A publishes into a workspace; nginx serves the workspace as the
// site would after an upload of new/new/ and the upload copy over what the
// site already had (base_old); archive B updates from it.
TEST(PublishRoundTrip, AnotherArchiveFetchesExactlyTheNewArticles) {
  test::TempDir scratch;
  const fs::path a = scratch / "a";
  const fs::path b = scratch / "b";
  const fs::path siteRoot = scratch / "site";
  makeDemoArchive(scratch, a);
  makeDemoArchive(scratch, b);

  // Two files are linked twice on purpose: images/a.gif, which the site lacks, and
  // images/shared.png, which it already has. That gives six links to four different files.
  const std::vector<NewArticle> added = {
      {"Базы данных", "ADO", "Курсоры ADO", "ado_cursors.html", {"images/a.gif"}},
      {"Сети",
       "Протоколы",
       "Заголовки HTTP",
       "http_headers.html",
       {"images/shared.png", "archives/headers.zip"}},
      {"Сети",
       "Протоколы",
       "Кэширование",
       "http_cache.html",
       {"images/shared.png", "images/cache.png"}},
      {"Сети", "Протоколы", "Прокси", "http_proxy.html", {"images/a.gif"}},
  };
  TreeList treeA;
  ASSERT_TRUE(LoadTreeFile(treeA, a / "tree.info").ok);
  std::map<std::string, std::string> linkedBytes;
  for (const NewArticle& article : added) {
    TreeNode* sub =
        findOrAdd(treeA, findOrAdd(treeA, nullptr, article.category), article.subCategory);
    TreeNode* node = treeA.appendChild(sub);
    node->setValue(ColTitle, text::win(article.title));
    node->setValue(ColFileName, article.file);
    std::ofstream(a / article.file, std::ios::binary) << pageOf(article);
    for (const std::string& link : article.links) {
      // The zero byte and 0xFF reveal a copy that treats the file as text or stops at a
      // terminator.
      linkedBytes[link] = "bytes of " + link + std::string(1, '\0') + "\xFF";
      fs::create_directories((a / link).parent_path());
      std::ofstream(a / link, std::ios::binary) << linkedBytes[link];
    }
  }
  SaveTreeFile(treeA, a / "tree.info");

  // B lacks the unpublished demo articles.
  TreeList treeB;
  ASSERT_TRUE(LoadTreeFile(treeB, b / "tree.info").ok);
  // Nodes are collected first and deleted after the walk, so the tree does not change under
  // forEachNode.
  std::vector<TreeNode*> gone;
  treeB.forEachNode([&](TreeNode* node) {
    if (node->level() == 2 && std::find(kUnpublishedDemo.begin(), kUnpublishedDemo.end(),
                                        node->value(ColFileName)) != kUnpublishedDemo.end())
      gone.push_back(node);
  });
  // All the listed articles must really be in the demo tree, or the counts below would mean
  // something else.
  ASSERT_EQ(gone.size(), kUnpublishedDemo.size());
  for (TreeNode* node : gone)
    treeB.deleteNode(node);
  SaveTreeFile(treeB, b / "tree.info");
  // The files go too, so finding them in B afterwards proves that the update fetched them.
  for (const std::string& file : kUnpublishedDemo)
    fs::remove(b / file);
  for (const std::string& file : kOnlyTheirFiles)
    fs::remove(b / file);

  // The site had the shared picture already.
  fs::create_directories(siteRoot / "new/new");
  // publish does not create new/new, the folder for its lists, so it has to be there beforehand.
  fs::create_directories(siteRoot / "new/base_old/images");
  std::ofstream(siteRoot / "new/base_old/images/shared.png", std::ios::binary)
      << linkedBytes["images/shared.png"];

  const CliRun publish =
      runCli(scratch, "--base " + quoted(a) + " publish --site-root " + quoted(siteRoot));
  // 3 unpublished demo articles and 4 added ones make 7. The linked files are counted once each
  // here: 4 from the added articles and 3 from the demo ones.
  ASSERT_EQ(publish.exitCode, 0) << publish.err;
  EXPECT_EQ(publish.out,
            "published 7 articles, 7 linked files\n" + (siteRoot / "new").generic_string() + "\n");
  // In new/base the linked files get an underscore before their names. The upload copy keeps the
  // plain names and leaves out what base_old already has, so a.gif is in it and shared.png is not.
  EXPECT_TRUE(fs::exists(siteRoot / "new/base/images/_shared.png"));
  EXPECT_FALSE(fs::exists(siteRoot / "new/base_for_upl/images/shared.png"));
  EXPECT_FALSE(fs::exists(siteRoot / "new/base_for_upl/images/_shared.png"));
  EXPECT_TRUE(fs::exists(siteRoot / "new/base/images/_a.gif"));
  EXPECT_TRUE(fs::exists(siteRoot / "new/base_for_upl/images/a.gif"));

  // A request under /base/ is answered from the upload copy first, then from base_old, otherwise
  // with 404. images/shared.png therefore comes from base_old, and the underscored names in
  // new/base are not reachable this way.
  test::NginxServer server(siteRoot / "new", scratch / "nginx",
                           "location ~ ^/base/(.*)$ { try_files /base_for_upl/$1 /base_old/$1 "
                           "=404; }");
  const std::string update = "--base " + quoted(b) + " update --site " + server.url();
  const CliRun first = runCli(scratch, update);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  // A file listed for two articles is missing for both at the comparison.
  EXPECT_EQ(first.out, "fetched 7 articles, 8 linked files, skipped 0 list lines\n");

  // The states are part of the comparison, so both archives must also mark the new articles alike.
  EXPECT_EQ(articlesOf(b / "tree.info"), articlesOf(a / "tree.info"));
  // The file name is the part of the line before the first bar. B's page is expected to be A's
  // page after cleaning, with CRLF line ends, not a byte copy.
  for (const std::string& line : listLines(siteRoot / "new/new" / update::kNewArticlesFile)) {
    const std::string file = line.substr(0, line.find('|'));
    EXPECT_EQ(test::readBytes(b / file),
              text::joinLinesCrLf(update::CleanPageLines(listLines(a / file))))
        << file;
  }
  const auto linked = listLines(siteRoot / "new/new" / update::kLinkedFilesFile);
  EXPECT_EQ(linked.size(), 9u);
  for (const std::string& line : linked) {
    // Here the path follows the bar. Linked files are compared byte for byte with A's, since
    // cleaning applies to pages only.
    const std::string path = line.substr(line.find('|') + 1);
    EXPECT_EQ(test::readBytes(b / path), test::readBytes(a / path)) << path;
  }
  EXPECT_FALSE(fs::exists(b / "images/_shared.png"));

  // With B up to date the same command fetches nothing, still exits with 0 and says so on standard
  // error.
  const CliRun second = runCli(scratch, update);
  EXPECT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(second.out, "fetched 0 articles, 0 linked files, skipped 0 list lines\n");
  EXPECT_NE(second.err.find("Среди новых статей нет незагруженных!"), std::string::npos)
      << second.err;
}

TEST(PublishCli, UsageErrorWithoutSiteRoot) {
  test::TempDir scratch;
  EXPECT_EQ(runCli(scratch, "--base " + quoted(scratch.path()) + " publish").exitCode, 2);
}

TEST(PublishCli, MissingListFolderStopsTheRunAfterTheBaseFolder) {
  test::TempDir scratch;
  makeDemoArchive(scratch, scratch / "a");
  // Creates new but not new/new, so writing new_articles.txt fails. What exists afterwards shows
  // the order of work: the base folder is made before the lists, the upload copy after them.
  fs::create_directories(scratch / "site/new");
  const CliRun run = runCli(scratch, "--base " + quoted(scratch / "a") + " publish --site-root " +
                                         quoted(scratch / "site"));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("new_articles.txt"), std::string::npos) << run.err;
  EXPECT_TRUE(fs::is_directory(scratch / "site/new/base/images"));
  EXPECT_FALSE(fs::exists(scratch / "site/new/base_for_upl"));
}

// A workspace folder that is a link to elsewhere stops the run before
// anything is deleted or written, the archive's marks included.
TEST(PublishCli, WorkspaceFolderLeadingOutsideSiteRootStopsTheRun) {
  // Each folder in turn becomes the link, from the innermost one up to the workspace itself.
  for (const char* folder : {"new/base", "new/base_for_upl", "new/base/images", "new"}) {
    SCOPED_TRACE(folder);
    test::TempDir scratch;
    makeDemoArchive(scratch, scratch / "a");
    const std::string treeBefore = test::readBytes(scratch / "a/tree.info");
    const fs::path site = scratch / "site";
    const fs::path outside = scratch / "outside";
    scratch.write("outside/keep.html", "keep");
    // When new itself is the link, new/new resolves to this folder, so the run cannot stop merely
    // because the list folder is absent.
    scratch.write("outside/new/keep.txt", "keep");
    fs::create_directories(site / "new/new");
    // Clears the place for the link. For new/base/images the parent does not exist yet, so it is
    // created next.
    fs::remove_all(site / folder);
    fs::create_directories((site / folder).parent_path());
    fs::create_directory_symlink(outside, site / folder);

    const CliRun run =
        runCli(scratch, "--base " + quoted(scratch / "a") + " publish --site-root " + quoted(site));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("ссылкой"), std::string::npos) << run.err;
    std::vector<std::string> left;
    // Everything below the link's target is listed, so a file added or deleted through the link
    // changes the result.
    for (const auto& entry : fs::recursive_directory_iterator(outside))
      left.push_back(fs::relative(entry.path(), outside).string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"keep.html", "new", "new/keep.txt"}));
    // Comparing inside EXPECT_TRUE keeps the binary tree contents out of the failure message.
    EXPECT_TRUE(test::readBytes(scratch / "a/tree.info") == treeBefore) << "the marks were saved";
  }
}
} // namespace
} // namespace ql
