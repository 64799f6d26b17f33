/*
 * Imports a tab-indented text list into the catalogue tree and checks the tree, the flags and the
 * messages that come out. Each test fills a temporary directory, writes menu.list there, queues
 * the user's answers and then runs the import. The article files have to exist before the import
 * runs, because an article whose file is absent is left out of the tree. Afterwards the tests read
 * the returned result, the state that holds the tree, and the recorded messages.
 */
#include "core/catalogue/menu_list.h"
#include "core/state/main_state.h"
#include "core/text/cp1251.h"
#include "support/link_archive.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/tree_builder.h"

#include <gtest/gtest.h>

namespace ql {
namespace {

using test::ScriptedUi;
using test::TempDir;
using test::titlesOf;
using Titles = std::vector<std::string>;

// The framework builds a new fixture for each test, so the directory, the state and the scripted
// answers start fresh every time.
class MenuListTest : public ::testing::Test {
protected:
  // Writes menu.list from UTF-8 lines joined by `eol`, converted to the
  // archive's code page.
  void writeList(const std::string& utf8, const std::string& eol = "\r\n") {
    std::string bytes;
    std::size_t start = 0;
    // The comparison includes the end of the text, so a text ending in a line break yields one
    // more, empty line: "a\n" is written as "a" and "", each with its line end. The last line gets
    // a line end as well.
    while (start <= utf8.size()) {
      auto end = utf8.find('\n', start);
      if (end == std::string::npos)
        end = utf8.size();
      bytes += text::win(utf8.substr(start, end - start)) + eol;
      start = end + 1;
    }
    dir.write("menu.list", bytes);
  }
  MenuListImport run() {
    state.baseDir = dir.path();
    return ImportMenuList(state, ui);
  }

  TempDir dir;
  MainState state;
  ScriptedUi ui;
};

TEST_F(MenuListTest, BuildsTreeWithCounts) {
  dir.write("a.html", "a");
  dir.write("sub/b.html", "b");
  // The number of leading tabs gives the level: none for a category, one for a subcategory, two
  // for an article. An article's title and file name are divided by a bar, and the blanks around
  // both must go.
  writeList("Delphi\n\tФормы\n\t\tПервая | a.html \n\t\tВторая|sub\\b.html\n\tСеть\nC++\n\tШаблоны",
            "\n");
  const auto result = run();
  EXPECT_TRUE(result.imported);
  EXPECT_FALSE(result.problems);
  EXPECT_TRUE(state.importedFromList);
  EXPECT_FALSE(state.listImportProblems);
  EXPECT_TRUE(ui.messages.empty());
  const TreeList& tree = state.tree;
  EXPECT_EQ(titlesOf(tree, nullptr), (Titles{"Delphi", "C++"}));
  // A category counts its subcategories, not the articles below them: Delphi has two
  // subcategories, hence "2", while the two articles are counted by the first of these.
  EXPECT_EQ(tree.top(0)->value(ColCount), "2");
  EXPECT_EQ(tree.top(1)->value(ColCount), "1");
  const TreeNode* forms = tree.top(0)->child(0);
  EXPECT_EQ(forms->value(ColCount), "2");
  EXPECT_EQ(tree.top(0)->child(1)->value(ColCount), "0");
  EXPECT_EQ(tree.top(1)->child(0)->value(ColCount), "0");
  EXPECT_EQ(titlesOf(tree, forms), (Titles{"Первая", "Вторая"}));
  EXPECT_EQ(forms->child(0)->value(ColFileName), "a.html");
  EXPECT_EQ(forms->child(1)->value(ColFileName), "sub\\b.html");
  EXPECT_EQ(forms->child(0)->valueCount(), 3);
  EXPECT_EQ(tree.top(0)->valueCount(), 2);
  EXPECT_EQ(ui.eventsProcessed, 7); // once after each line
}

TEST_F(MenuListTest, TitlesAreNotTrimmedExceptArticles) {
  dir.write("x.html", "x");
  // The closing line break leaves an empty last line, and that line becomes a category with an
  // empty title, the second one expected below.
  writeList(" Кат \n\t Под \n\t\t  Ст  |x.html\n");
  run();
  EXPECT_EQ(titlesOf(state.tree, nullptr), (Titles{" Кат ", ""}));
  EXPECT_EQ(titlesOf(state.tree, state.tree.top(0)), (Titles{" Под "}));
  EXPECT_EQ(titlesOf(state.tree, state.tree.top(0)->child(0)), (Titles{"Ст"}));
}

TEST_F(MenuListTest, SkippedArticlesAreCountedAndListed) {
  dir.write("ok.html", "x");
  // Two articles have nothing but blanks, or nothing at all, after the bar, one names a file that
  // is not there, and one is good. So the subcategory's count ends at 1 although four lines stand
  // under it.
  writeList("К\n\tП\n\t\tБез файла|  \n\t\tНет файла|gone.html\n\t\tЕсть|ok.html\n"
            "\t\tЕщё без файла|");
  ui.answers = {MessageResult::Ok, MessageResult::Ok};
  const auto result = run();
  // Two questions, each followed by its list.
  EXPECT_TRUE(state.listImportProblems);
  EXPECT_TRUE(result.problems);
  EXPECT_EQ(state.tree.top(0)->child(0)->value(ColCount), "1");
  ASSERT_EQ(ui.messages.size(), 4u);
  EXPECT_EQ(ui.messages[0].kind, MessageKind::Confirmation);
  EXPECT_EQ(ui.messages[0].buttons, MessageButtons::OkCancel);
  EXPECT_EQ(ui.messages[0].helpTopic, 22);
  EXPECT_EQ(ui.messages[0].text,
            "Некоторым статьям не присвоены имена файлов!\n\rВсего таких статей: 2\n\r"
            "Вывести названия этих статей?");
  EXPECT_EQ(ui.messages[1].kind, MessageKind::Information);
  EXPECT_EQ(ui.messages[1].buttons, MessageButtons::Ok);
  EXPECT_EQ(ui.messages[1].text, "Без файла\nЕщё без файла");
  EXPECT_EQ(ui.messages[2].helpTopic, 23);
  EXPECT_EQ(ui.messages[2].text,
            "Файлы некоторых статей не существуют!\n\rВсего таких статей: 1\n\r"
            "Вывести названия этих статей и файлов?");
  // A missing file is listed with its title and, in brackets, its name; an article without a file
  // name is listed by title alone.
  EXPECT_EQ(ui.messages[3].text, "Нет файла [gone.html]");
  EXPECT_EQ(result.missing, (std::vector<std::string>{"Нет файла [gone.html]"}));
}

TEST_F(MenuListTest, LinksLeadingOutOfTheArchiveCountAsMissing) {
  TempDir outside;
  test::MakeLinkArchive(dir, outside);
  writeList("К\n\tП\n\t\tВнутри|in-link.html\n\t\tНаружу|out.html\n\t\tПапка|OUTDIR\\page.html\n"
            "\t\tВникуда|dangling.html\n\t\tВверх|sub\\up.html");
  ui.answers = {MessageResult::Cancel};
  const auto result = run();
  EXPECT_EQ(titlesOf(state.tree, state.tree.top(0)->child(0)), (Titles{"Внутри", "Вверх"}));
  // The dangling link is reported along with those leading outside, in the order of the lines.
  // Cancel declines only the display: the result still names all three.
  EXPECT_EQ(result.missing,
            (std::vector<std::string>{"Наружу [out.html]", "Папка [OUTDIR\\page.html]",
                                      "Вникуда [dangling.html]"}));
}

TEST_F(MenuListTest, CancelSkipsTheList) {
  writeList("К\n\tП\n\t\tА|gone.html");
  ui.answers = {MessageResult::Cancel};
  run();
  ASSERT_EQ(ui.messages.size(), 1u);
  // Declining to see the list does not clear the flag; the import still counts as one with
  // problems.
  EXPECT_TRUE(state.listImportProblems);
}

TEST_F(MenuListTest, LineWithoutBarIsAFileName) {
  dir.write("plain.html", "x");
  // Without a bar the whole line, trimmed, is taken as the file name and the title stays empty.
  writeList("К\n\tП\n\t\t plain.html ");
  run();
  const TreeNode* article = state.tree.top(0)->child(0)->child(0);
  ASSERT_NE(article, nullptr);
  EXPECT_EQ(article->value(ColTitle), "");
  EXPECT_EQ(article->value(ColFileName), "plain.html");
}

TEST_F(MenuListTest, LinesOutsideTheFormatAreSkippedAndReported) {
  dir.write("a.html", "x");
  // Three lines have no place: an article and a subcategory before any category, and an article
  // directly under a category. The last two lines show that reading goes on normally afterwards,
  // so both counts come to 1.
  writeList(
      "\t\tСирота|a.html\n\tБез категории\nК\n\t\tБез подкатегории|a.html\n\tП\n\t\tА|a.html");
  const auto result = run();
  EXPECT_TRUE(state.listImportProblems);
  EXPECT_EQ(result.misplaced.size(), 3u);
  // Each report starts with the number of its line, counted from 1; the orphan article is on the
  // first line.
  EXPECT_EQ(result.misplaced[0].substr(0, 3), "1: ");
  EXPECT_EQ(titlesOf(state.tree, nullptr), (Titles{"К"}));
  EXPECT_EQ(state.tree.top(0)->value(ColCount), "1");
  EXPECT_EQ(state.tree.top(0)->child(0)->value(ColCount), "1");
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_NE(ui.messages[0].text.find("Всего таких строк: 3"), std::string::npos);
}

TEST_F(MenuListTest, MissingListDoesNothing) {
  const auto result = run();
  EXPECT_FALSE(result.imported);
  EXPECT_FALSE(state.importedFromList);
  EXPECT_TRUE(state.tree.empty());
}

TEST_F(MenuListTest, LineEndsOfEveryKind) {
  dir.write("a.html", "x");
  // Written directly because writeList puts the same end after every line. Here the ends are CR,
  // LF, NUL and CR LF, and the last line has none. The NUL is built with an explicit length, since
  // a plain literal would stop before it. CR LF has to count as one end, or an empty category
  // would appear before the last one.
  dir.write("menu.list", text::win("К1\rП\n") + "\t" + text::win("П1") + std::string("\0", 1) +
                             "\t\t" + text::win("А|a.html") + "\r\n" + text::win("К2"));
  run();
  EXPECT_EQ(titlesOf(state.tree, nullptr), (Titles{"К1", "П", "К2"}));
  EXPECT_EQ(state.tree.top(1)->value(ColCount), "1");
  EXPECT_EQ(state.tree.top(1)->child(0)->value(ColCount), "1");
}

} // namespace
} // namespace ql
