/*
 * Runs the command-line tool as a user would and compares its standard output and exit codes with
 * exact text. Most tests share a small catalogue that the fixture writes to a temporary folder,
 * with tree.info beside its pages, and that folder is then named by --base. Pages and stored
 * titles are in cp1251, while result lists come back in UTF-8 as title, tab, file name. The last
 * test builds its own far larger tree to check that a long list stays whole and in order.
 */
#include "core/catalogue/tree_file.h"
#include "core/text/cp1251.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"
#include "support/tree_builder.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace ql {
namespace {

using CliResult = test::CliRun;

CliResult cli(const std::string& arguments) {
  return test::runCli(arguments);
}

// Three articles in two categories, with marks 1, none and 2, so that a filter by mark or by
// category leaves out something. The framework makes a new fixture for each test, so files that
// one test adds to the folder are not seen by another.
class SearchCli : public ::testing::Test {
protected:
  SearchCli() {
    TreeList tree;
    test::buildTree(
        tree,
        {{"Базы данных",
          {{"SQL", {{"Индексы базы данных", "idx.html", "1"}, {"Запросы к базам", "q.html"}}}}},
         {"Сети", {{"Сокеты", {{"Сокеты и базы", "sock.html", "2"}}}}}});
    SaveTreeFile(tree, dir / "tree.info");
    dir.write("idx.html", text::win("<p>Индекс таблицы</p>\r\n"));
    dir.write("q.html", text::win("<p>SELECT из таблицы</p>\r\n"));
    dir.write("sock.html", text::win("<p>Сокеты</p>\r\n"));
  }
  // The --base option has to come before the command name, so it is put in here. A value of
  // several words carries its own single quotes inside the string.
  CliResult search(const std::string& arguments) {
    return cli("--base " + dir.path().string() + " search " + arguments);
  }

  test::TempDir dir;
};

TEST_F(SearchCli, PrintsTheResultListInOrder) {
  const CliResult titles = search("базы");
  EXPECT_EQ(titles.exitCode, 0);
  // Запросы comes before Индексы although the tree holds them the other way round, so the list is
  // not in tree order. The title with "базам" is found by "базы" because similar word forms match
  // by default.
  EXPECT_EQ(titles.out, "Запросы к базам\tq.html\nИндексы базы данных\tidx.html\n"
                        "Сокеты и базы\tsock.html\n");
  struct Case {
    std::string arguments;
    std::string out;
  };
  // The word "таблицы" is in two pages but in no title, so those hits prove that page text is
  // read. Only idx.html has both "таблицы" and "индекс". The marks 1,2 leave out q.html, which has
  // none. Titles hold "базы" and "базам" in lower case, so a case-sensitive "Базы" finds nothing,
  // and "баз" is just the start of a word, so --whole-words rejects it. An empty result still
  // exits with 0.
  const Case cases[] = {
      {"--full-text 'таблицы'", "Запросы к базам\tq.html\nИндексы базы данных\tidx.html\n"},
      {"--full-text --mode all 'таблицы индекс'", "Индексы базы данных\tidx.html\n"},
      {"--full-text --no-similar --mode any 'select сокеты'",
       "Запросы к базам\tq.html\nСокеты и базы\tsock.html\n"},
      {"--marks 1,2 базы", "Индексы базы данных\tidx.html\nСокеты и базы\tsock.html\n"},
      {"--categories 'сети' базы", "Сокеты и базы\tsock.html\n"},
      {"--no-similar --case-sensitive Базы", ""},
      {"--whole-words --no-similar баз", ""},
      {"ничего", ""},
  };
  for (const auto& c : cases) {
    const CliResult run = search(c.arguments);
    EXPECT_EQ(run.exitCode, 0) << c.arguments;
    EXPECT_EQ(run.out, c.out) << c.arguments;
  }
}

TEST_F(SearchCli, SearchesInAPreviousResultList) {
  // The printed list is saved unchanged and read back by --in-found, so the output format is also
  // an input format. A change to the tab or the line ends has to be made on both sides.
  const CliResult first = search("базы");
  dir.write("found.txt", first.out);
  const CliResult narrowed =
      search("--full-text --in-found " + (dir / "found.txt").string() + " select");
  EXPECT_EQ(narrowed.exitCode, 0);
  EXPECT_EQ(narrowed.out, "Запросы к базам\tq.html\n");
}

TEST_F(SearchCli, WordToolsHighlightFilterAndExitCodes) {
  EXPECT_EQ(cli("reduce стол Компоненты").out, "тол\nкомпонент\n");
  // "или" and "и" are dropped, and the second "базы" counts as a repeat of "Базы" despite its
  // case. The first spelling is the one kept.
  EXPECT_EQ(cli("split 'или Базы и данные, базы'").out, "Базы\nданные\n");
  // The page ends without a line end and with an unclosed table. In "индексы" the found part alone
  // is wrapped and "ы" stays outside, the word after the table tag is left as it was, and the last
  // line gains a CRLF. The result is compared in cp1251, the page's own encoding.
  const auto page = dir.write("page.html", text::win("<p>Индекс и индексы</p>\r\n<table>индекс"));
  const CliResult marked = cli("highlight --word индекс " + page.string());
  EXPECT_EQ(marked.exitCode, 0);
  EXPECT_EQ(marked.out, text::win("<p><span style=\"background-color: Yellow\"><font "
                                  "color=maroon>Индекс</font></span> и <span "
                                  "style=\"background-color: Yellow\"><font "
                                  "color=maroon>индекс</font></span>ы</p>\r\n<table>индекс\r\n"));
  EXPECT_EQ(cli("--base " + dir.path().string() + " filter --mark 2").out,
            "Сокеты и базы\tsock.html\n");
  const std::string all = cli("--base " + dir.path().string() + " filter --viewed no").out;
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 3);
  // Code 2 stands for arguments that can't be used: letters cp1251 lacks, a missing word, an
  // unknown mode or category, and a filter with two conditions or none. Code 1 stands for a base
  // or page that isn't there.
  const std::pair<std::string, int> codes[] = {
      {"split '日本'", 2},
      {"reduce", 2},
      {"search --mode some x", 2},
      {"--base " + dir.path().string() + " search --categories Нет x", 2},
      {"--base " + (dir / "none").string() + " search x", 1},
      {"highlight --word x " + (dir / "none.html").string(), 1},
      {"--base " + dir.path().string() + " filter --mark 1 --note yes", 2},
      {"--base " + dir.path().string() + " filter", 2},
  };
  for (const auto& [arguments, code] : codes)
    EXPECT_EQ(cli(arguments).exitCode, code) << arguments;
}

// More lines than the command makes at once on up to 16 threads: blocks
// are made side by side in rounds, and every line must come out once, in
// the list's order. Articles lie in subcategories by their number's
// remainder, so that order differs from the tree's.
TEST(SearchCliLongList, PrintsEveryLineOnceInTheListsOrder) {
  constexpr int kArticles = 70'000;
  constexpr int kSubs = 7;
  test::TempDir dir;
  TreeList tree;
  TreeNode* category = tree.appendTop();
  category->setValue(ColTitle, text::win("Статьи"));
  std::vector<TreeNode*> subs;
  for (int s = 0; s < kSubs; ++s) {
    subs.push_back(tree.appendChild(category));
    subs.back()->setValue(ColTitle, "sub" + std::to_string(s));
  }
  std::string expected;
  for (int i = 0; i < kArticles; ++i) {
    // Five digits and the closing zero take 6 of the 8 bytes, as the largest number is 69999. The
    // leading zeros make the order of titles as text the same as the order of numbers.
    char number[8];
    std::snprintf(number, sizeof number, "%05d", i);
    // sub0 gets 00000, 00007, 00014 and so on, so output in tree order would print 00007 as the
    // second line where 00001 is expected.
    TreeNode* article = tree.appendChild(subs[static_cast<std::size_t>(i % kSubs)]);
    article->setValue(ColTitle, text::win("Статья ") + number);
    article->setValue(ColFileName, std::string("a") + number + ".html");
    expected += std::string("Статья ") + number + "\ta" + number + ".html\n";
  }
  SaveTreeFile(tree, dir / "tree.info");
  const CliResult found = cli("--base " + dir.path().string() + " search --no-similar статья");
  EXPECT_EQ(found.exitCode, 0);
  // A line is 31 bytes long in UTF-8, so the difference in size divided by 31 tells how many lines
  // were lost or doubled.
  EXPECT_EQ(found.out.size(), expected.size());
  EXPECT_TRUE(found.out == expected); // a diff of 1.3 MB helps nobody
}

} // namespace
} // namespace ql
