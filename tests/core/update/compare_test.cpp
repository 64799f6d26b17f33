/*
 * Compares downloaded article lists with a small archive, made of a node tree in memory and files
 * in a temporary folder, and checks which articles come out as pending. The fixture's compare
 * parses both list texts against the folder, runs the comparison and records its progress calls.
 * An article stays off the pending list when its node and its file both exist and none of its
 * listed linked files is missing. The last test asks the lookup functions the same questions
 * directly.
 */
#include "core/text/cp1251.h"
#include "core/update/compare.h"
#include "core/update/list_names.h"
#include "support/temp_dir.h"
#include "support/tree_builder.h"

#include <gtest/gtest.h>

namespace ql::update {
namespace {

class Compare : public ::testing::Test {
protected:
  Compare() {
    // The tree and the disk disagree on purpose: "gone.html" has a node but no file, and
    // "stray.html" below has a file but no node.
    test::buildTree(tree, {{"Кат", {{"Под", {{"Есть", "A.HTML"}, {"Файла нет", "gone.html"}}}}}});
    dir.write("a.html", "a");
    // Two files whose names differ by letter case alone, so the tests need a file system that
    // tells them apart.
    dir.write("A.HTML", "A");
    dir.write("stray.html", "s");
    dir.write("images/here.gif", "g");
  }
  // Takes the raw bytes of both lists. The folder object is made anew for each call and progress
  // is cleared first, so progress describes the latest call alone.
  PendingLists compare(const std::string& articles, const std::string& linked) {
    const UpdateFolder folder(dir.path());
    progress.clear();
    return CompareWithArchive(tree, folder, ReadNewArticlesList(articles, folder),
                              ReadLinkedFilesList(linked, folder), [&](int position, int maximum) {
                                progress.push_back(std::to_string(position) + "/" +
                                                   std::to_string(maximum));
                              });
  }

  test::TempDir dir;
  TreeList tree;
  std::vector<std::string> progress;
};

TEST_F(Compare, WhatIsPendingAndWhy) {
  struct Case {
    const char* why;
    std::string articles;
    std::string linked;
    std::vector<std::string> pending; // file:missing
  };
  // A missing count above 0 names absent linked files, while ":0" means that the article itself
  // lacks its node or file. Under other letters, "A.HTML" in the linked list does not match
  // "a.html" in the article list, so images/gone.gif is not counted and nothing is pending.
  const std::vector<Case> cases = {
      {"present, nothing missing", "a.html|Кат|Под|Есть|\r\n", "a.html|images/here.gif\r\n", {}},
      {"present, one picture missing",
       "a.html|Кат|Под|Есть|\r\n",
       "a.html|images/here.gif\r\na.html|images/gone.gif\r\n",
       {"a.html:1"}},
      {"the picture listed under other letters",
       "a.html|Кат|Под|Есть|\r\n",
       "A.HTML|images/gone.gif\r\n",
       {}},
      {"a file without a node", "stray.html|Кат|Под|Бродяга|\r\n", "", {"stray.html:0"}},
      {"a node without a file", "gone.html|Кат|Под|Файла нет|\r\n", "", {"gone.html:0"}},
      {"new, in list order",
       "z.html|К|П|Z|\r\nb.html|К|П|B|\r\n",
       "b.html|images/x.gif\r\n",
       {"z.html:0", "b.html:1"}},
      {"a blank linked line matches nothing", "a.html|Кат|Под|Есть|\r\n", "  \r\n", {}},
  };
  for (const Case& c : cases) {
    // The article lines hold Cyrillic and must be in the single-byte encoding; the linked lines
    // are plain ASCII and need no conversion.
    const PendingLists pending = compare(text::win(c.articles), c.linked);
    std::vector<std::string> got;
    for (const PendingArticle& article : pending.articles)
      got.push_back(article.fileName + ":" + std::to_string(article.missingFiles));
    EXPECT_EQ(got, c.pending) << c.why;
  }
}

TEST_F(Compare, ThePendingRowKeepsTheListsFields) {
  const PendingLists pending =
      compare(text::win("n.html|Базы данных|ADO|Работа с ADO|\r\n"), "n.html|images/n.gif\r\n");
  // ASSERT ends the test here if the count is wrong, since reading element 0 of an empty vector
  // would be undefined.
  ASSERT_EQ(pending.articles.size(), 1u);
  EXPECT_EQ(text::toUtf8(pending.articles[0].title), "Работа с ADO");
  EXPECT_EQ(text::toUtf8(pending.articles[0].category), "Базы данных");
  EXPECT_EQ(text::toUtf8(pending.articles[0].subCategory), "ADO");
  ASSERT_EQ(pending.files.size(), 1u);
  EXPECT_EQ(pending.files[0].linkedPath, "images/n.gif");
  // Two rounds are reported, each starting at 0 and ending at its maximum, which is 1 for lists of
  // one line each.
  EXPECT_EQ(progress, (std::vector<std::string>{"0/1", "1/1", "0/1", "1/1"}));
}

TEST_F(Compare, LookupsByFileName) {
  const UpdateFolder folder(dir.path());
  EXPECT_TRUE(ArticleInArchive(tree, folder, "a.html"));
  // The node matches trimmed; the file is looked for as written.
  EXPECT_NE(FindArticleByFile(tree, " a.html "), nullptr);
  // The node is found, but no file has a name with blanks around it, so the article does not count
  // as present.
  EXPECT_FALSE(ArticleInArchive(tree, folder, " a.html "));
  EXPECT_FALSE(ArticleInArchive(tree, folder, "gone.html"));
  EXPECT_FALSE(ArticleInArchive(tree, folder, "stray.html"));
  EXPECT_FALSE(ArticleInArchive(tree, folder, "  "));
  EXPECT_EQ(FindArticleByFile(tree, "  "), nullptr);
  // The node stores "A.HTML", so this lookup passes only because names in the tree match without
  // regard to letter case.
  EXPECT_EQ(text::toUtf8(FindArticleByFile(tree, "a.html")->value(ColTitle)), "Есть");
  TreeList empty;
  EXPECT_FALSE(ArticleInArchive(empty, folder, "a.html"));
}

} // namespace
} // namespace ql::update
