/*
 * Checks when MatchArticle counts an article as found, by its title or by the text of its file.
 * The fixture writes one page and one node that names it; match() then turns UTF-8 terms into
 * Windows-1251 criteria and runs them on that node. The later tests store another name in the node
 * or put files and links in the folder first, because the answer depends on what the name leads to
 * at the time of the call. Title and page hold different words, so a title search and a text
 * search can be told apart.
 */
#include "core/search/article_file.h"
#include "core/search/match.h"
#include "core/search/query.h"
#include "core/text/cp1251.h"
#include "support/archive_fixture.h"
#include "support/link_archive.h"

#include <gtest/gtest.h>

namespace ql::search {
namespace {

using text::win;

class MatchArticleTest : public test::ArchiveFixture {
protected:
  MatchArticleTest() {
    // Four lines in the file: "базы" ends the second and "данных" starts the third, which gives
    // the line tests a phrase broken by a line end.
    dir.write("db.html", win("<title>Базы данных</title>\r\n<p>Таблицы базы\r\nданных и "
                             "Компоненты</p>\r\n<b>format</b> form\r\n"));
    // The node is handed to MatchArticle directly, so a bare top node will do although other trees
    // keep categories there.
    article = state.tree.appendTop();
    article->setValue(ColTitle, win("Компоненты баз данных: format and form"));
    article->setValue(ColFileName, "db.html");
  }

  // Terms come by value because they are converted in place. ExactPhrase uses only the first one
  // and needs at least one, since front() is taken; the other modes use the whole list.
  bool match(SearchMode mode, bool titles, std::vector<std::string> terms, bool whole = false,
             bool caseSensitive = false) {
    SearchCriteria c;
    c.mode = mode;
    c.titlesOnly = titles;
    c.wholeWords = whole;
    c.caseSensitive = caseSensitive;
    for (auto& t : terms)
      t = win(t);
    if (mode == SearchMode::ExactPhrase)
      c.phrase = terms.front();
    else
      c.words = terms;
    return MatchArticle(*article, c, dir.path());
  }

  TreeNode* article;
};

TEST_F(MatchArticleTest, TitlesInEveryMode) {
  using enum SearchMode;
  // Word order counts in a phrase: the title holds "баз данных", not "данных баз".
  EXPECT_TRUE(match(ExactPhrase, true, {"баз данных"}));
  EXPECT_FALSE(match(ExactPhrase, true, {"данных баз"}));
  EXPECT_TRUE(match(AllWords, true, {"данных", "компонент"}));
  // "Таблицы" stands in the page but not in the title, so a search of titles alone must miss it.
  EXPECT_FALSE(match(AllWords, true, {"данных", "таблицы"}));
  EXPECT_TRUE(match(AnyWord, true, {"таблицы", "компонент"}));
  // The file is named db.html, yet "html" is not found: the file name is no part of the title.
  EXPECT_FALSE(match(AnyWord, true, {"таблицы", "html"}));
  // The first occurrence of "form" is inside "format".
  EXPECT_FALSE(match(ExactPhrase, true, {"form"}, true));
  // Spaces stand on both sides of "format", so its first hit is a whole word.
  EXPECT_TRUE(match(ExactPhrase, true, {"format"}, true));
  EXPECT_FALSE(match(ExactPhrase, true, {"компоненты"}, false, true));
  EXPECT_TRUE(match(ExactPhrase, true, {"Компоненты"}, false, true));
}

TEST_F(MatchArticleTest, FullTextsLineByLine) {
  using enum SearchMode;
  // A phrase broken across two lines is not found.
  EXPECT_FALSE(match(ExactPhrase, false, {"таблицы базы данных"}));
  // The phrase lies within the second line, and the capital of "Таблицы" does not matter here.
  EXPECT_TRUE(match(ExactPhrase, false, {"таблицы базы"}));
  // Words may stand in different lines; the markup counts as text.
  EXPECT_TRUE(match(AllWords, false, {"таблицы", "компоненты", "title"}));
  EXPECT_FALSE(match(AllWords, false, {"таблицы", "сеть"}));
  // One word is enough: "сеть" is nowhere in the page, but the tag "<b>" is.
  EXPECT_TRUE(match(AnyWord, false, {"сеть", "<b>"}));
  EXPECT_FALSE(match(AnyWord, false, {"сеть", "dns"}));
  // Whole words per line: line 3 begins its first "form" inside "format".
  EXPECT_FALSE(match(ExactPhrase, false, {"form"}, true));
  // Without the whole-word rule the hit inside "format" is good enough.
  EXPECT_TRUE(match(ExactPhrase, false, {"form"}, false));
  EXPECT_FALSE(match(ExactPhrase, false, {"компоненты"}, false, true));
}

TEST_F(MatchArticleTest, SameStemWordsAndMissingFiles) {
  // Two words that reduce to one stem count as found when the stem is.
  const std::string a = ReduceWordForm(win("компонентов"));
  // Both words give "компонент", from different endings and letter cases.
  const std::string b = ReduceWordForm(win("Компоненты"));
  // If the stems differed, the next check would no longer be about two equal words, so the test
  // stops here.
  ASSERT_EQ(a, b);
  // The stems are Windows-1251 already; they go back to UTF-8 because match() converts its terms
  // again.
  EXPECT_TRUE(match(SearchMode::AllWords, false, {text::toUtf8(a), text::toUtf8(b)}));
  // Nothing was written under this name. "html" is in the name and "title" in the page read
  // before, so a hit would mean that the name or the earlier text was searched.
  article->setValue(ColFileName, "gone.html");
  EXPECT_FALSE(match(SearchMode::AnyWord, false, {"html", "title"}));
  article->setValue(ColFileName, "");
  EXPECT_FALSE(match(SearchMode::AnyWord, false, {"html", "title"}));
  // A folder may bear a page's name; it must count as not found, like a missing file.
  std::filesystem::create_directory(dir / "folder.html");
  article->setValue(ColFileName, "folder.html");
  EXPECT_FALSE(match(SearchMode::AnyWord, false, {"html", "title"}));
}

TEST_F(MatchArticleTest, WindowsStyleNamesResolve) {
  dir.write("Sub/Page.html", "needle");
  // The stored name differs from the file in separator and in letter case, and still leads to
  // Sub/Page.html.
  article->setValue(ColFileName, "sub\\page.HTML");
  EXPECT_TRUE(match(SearchMode::ExactPhrase, false, {"needle"}));
  // No stored name reaches beyond the archive folder.
  dir.write("Sub/inner/x.html", "x");
  // Seen from Sub/inner this leads to Sub/Page.html, which exists and holds the word, so a miss
  // can't be put down to a missing file.
  article->setValue(ColFileName, "..\\page.html");
  const std::filesystem::path inner = dir / "Sub/inner";
  // Built by hand because match() passes the fixture's own folder, and this check needs Sub/inner
  // as the archive.
  SearchCriteria c;
  c.titlesOnly = false;
  c.phrase = "needle";
  EXPECT_FALSE(MatchArticle(*article, c, inner));
  // A leading slash does not mean the root of the file system: the name is still looked up below
  // the archive folder.
  article->setValue(ColFileName, "/sub/page.html");
  EXPECT_TRUE(match(SearchMode::ExactPhrase, false, {"needle"}));
}

TEST_F(MatchArticleTest, LinksOutOfTheArchiveAreNotRead) {
  test::TempDir outside;
  outside.write("secret.html", "needle");
  outside.write("deep/page.html", "needle");
  std::filesystem::create_symlink(outside / "secret.html", dir / "secret.html");
  std::filesystem::create_directory_symlink(outside / "deep", dir / "deep");
  dir.write("inner.html", "needle");
  // The relative target is resolved from the link's own folder, so this link stays inside the
  // archive and is read.
  std::filesystem::create_symlink("inner.html", dir / "alias.html");
  // Names in another letter case are listed too, since the lookup that ignores case must not lead
  // around the rule for links.
  const std::pair<const char*, bool> cases[] = {
      {"secret.html", false},     {"Secret.html", false}, {"deep/page.html", false},
      {"deep\\PAGE.html", false}, {"alias.html", true},
  };
  for (const auto& [name, read] : cases) {
    article->setValue(ColFileName, name);
    EXPECT_EQ(match(SearchMode::ExactPhrase, false, {"needle"}), read) << name;
  }
}

TEST_F(MatchArticleTest, TextBehindALinkOutOfTheArchiveIsNotFound) {
  test::TempDir outside;
  test::MakeLinkArchive(dir, outside);
  struct Case {
    const char* name;
    const char* text; // what the file holds when it counts, else ""
  };
  const Case cases[] = {
      {"in-link.html", test::kInsideText},
      {"ABS-IN.html", test::kInsideText},
      {"sub/up.html", test::kInsideText},
      {"out.html", ""},
      {"Out.html", ""},
      {"out-rel.html", ""},
      {"outdir\\page.html", ""},
      {"dangling.html", ""},
  };
  for (const auto& c : cases) {
    article->setValue(ColFileName, c.name);
    const bool counts = *c.text != '\0';
    EXPECT_EQ(match(SearchMode::AnyWord, false, {"secret", "inside"}), counts) << c.name;
    // Filled beforehand to show that a refused read empties the buffer instead of leaving old text
    // in it.
    std::string bytes = "stale";
    // The search and the reader must give the same verdict on a name.
    EXPECT_EQ(ReadArticleFile(dir.path(), c.name, bytes), counts) << c.name;
    EXPECT_EQ(bytes, c.text) << c.name;
  }
}

} // namespace
} // namespace ql::search
