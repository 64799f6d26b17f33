/*
 * Checks the commands that generate pages and statistics from an archive: page, authors and stats.
 * The fixture saves one small tree with its template, article files and a note, and every test
 * runs the program on that folder. Commands that write a page print its path, so the tests compare
 * the printed path first and then look into the file, whose text is in cp1251 and not UTF-8.
 */
#include "../core/pages/page_fixture.h"
#include "core/catalogue/tree_file.h"
#include "core/text/cp1251.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"
#include "support/tree_builder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ql {
namespace {

using test::readBytes;
using text::toUtf8;
using text::win;

class PageCli : public ::testing::Test {
protected:
  PageCli() {
    TreeList tree;
    // Each branch feeds a counter of the stats test: three articles with the states "1", "2" and
    // none, a subcategory without articles and a category without subcategories.
    test::buildTree(
        tree,
        {{"Базы данных",
          {{"SQL",
            {{"Индексы", "idx.html", "1"}, {"Запросы", "q.html", "2"}, {"Соединения", "j.html"}}},
           {"Пустая", {}}}},
         {"Сети & <связь>", {}}});
    // Marks the third article, j.html, as the one viewed; it must happen before the tree is saved,
    // since the program sees only the file.
    tree.top(0)->child(0)->child(2)->setValue(ColLook, "yes");
    SaveTreeFile(tree, dir / "tree.info");
    test::writeTemplate(dir);
    for (const char* file : {"idx.html", "q.html", "j.html"})
      dir.write(file, win("Автор: <b>Иванов</b><br>\r\n"));
    // The only note in the archive; it belongs to q.html by its base name and makes with_note 1.
    dir.write("notes/q.txt", "x");
  }
  // The arguments reach a shell as they are, so callers quote names that contain spaces.
  test::CliRun cli(const std::string& arguments) {
    return test::runCli("--base " + dir.path().string() + " " + arguments);
  }

  test::TempDir dir;
};

TEST_F(PageCli, PagePrintsTheWrittenFile) {
  const auto all = cli("page 'Все статьи'");
  EXPECT_EQ(all.exitCode, 0);
  EXPECT_EQ(all.out, (dir / "_all_articles_.html").generic_string() + "\n");
  const std::string page = readBytes(dir / "_all_articles_.html");
  // Without --prefix the links carry the full path of the archive folder.
  EXPECT_NE(page.find("<a href=\"" + dir.path().generic_string() + "/idx.html\">"),
            std::string::npos);
  EXPECT_NE(page.find("\r\n"), std::string::npos);
  EXPECT_NE(page.find(win("Сети &amp; &lt;связь&gt;")), std::string::npos);

  // With --folder the page goes to another directory and nothing is written to the archive; with
  // --prefix the links start with that text in place of the archive's path.
  test::TempDir site;
  const auto sub =
      cli("page 'Базы данных' --subcategory SQL --prefix base/ --folder " + site.path().string());
  EXPECT_EQ(sub.exitCode, 0);
  EXPECT_EQ(sub.out, (site / "_db_.html").generic_string() + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "_db_.html"));
  EXPECT_NE(readBytes(site / "_db_.html").find("<a href=\"base/q.html\">"), std::string::npos);
}

TEST_F(PageCli, PageFailsWithAReason) {
  // A missing page name is a usage error, 2; the failures below, with valid arguments, give 1.
  EXPECT_EQ(cli("page").exitCode, 2);
  EXPECT_EQ(test::runCli("--base " + (dir / "nowhere").string() + " page 'Все статьи'").exitCode,
            1);
  std::filesystem::remove(dir / "_template_.html");
  const auto noTemplate = cli("page 'Все статьи'");
  EXPECT_EQ(noTemplate.exitCode, 1);
  EXPECT_EQ(noTemplate.out, "");
  EXPECT_EQ(cli("authors").exitCode, 1);
  // The template is put back so that the empty tree is the only cause left for the next two
  // failures.
  test::writeTemplate(dir);
  SaveTreeFile(TreeList(), dir / "tree.info");
  EXPECT_EQ(cli("page 'Все статьи'").exitCode, 1);
  EXPECT_EQ(cli("authors").exitCode, 1);
}

TEST_F(PageCli, NothingWrittenFromReadOnlyMedia) {
  // Goes through the shell directly because the variable has to stand before the program name and
  // hold for this run alone. The folder itself is writable, so the refusal comes from the
  // variable.
  const std::string command = "QUILLORA_HARD_DISK=0 " + std::string(QUILLORA_CLI) + " --base " +
                              dir.path().string() + " page 'Все статьи' 2>/dev/null";
  EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "_all_articles_.html"));
}

TEST_F(PageCli, AuthorsListAndRating) {
  const auto list = cli("authors");
  EXPECT_EQ(list.exitCode, 0);
  EXPECT_EQ(list.out, (dir / "_authors_.html").generic_string() + "\n");
  EXPECT_NE(readBytes(dir / "_authors_.html").find(win("<li>Иванов</li>")), std::string::npos);
  const auto rating = cli("authors --rating --prefix base/ --file _authors_rating_.html");
  EXPECT_EQ(rating.out, (dir / "_authors_rating_.html").generic_string() + "\n");
  EXPECT_NE(readBytes(dir / "_authors_rating_.html")
                .find("<img src=\"base/images/bottom_line.jpg\" height=8 width=100%>"),
            std::string::npos);
}

TEST_F(PageCli, StatsAsJsonAndText) {
  const auto json = cli("stats --json");
  ASSERT_EQ(json.exitCode, 0);
  const auto document = nlohmann::json::parse(json.out);
  // The whole document is compared, so an extra key fails as well as a wrong count. The nested
  // lists of pairs that start with a string become JSON objects, not arrays.
  const nlohmann::json expected = {{"categories", 2},
                                   {"empty_categories", 1},
                                   {"subcategories", 2},
                                   {"empty_subcategories", 1},
                                   {"articles", 3},
                                   {"favourite", 1},
                                   {"new", 1},
                                   {"read", 0},
                                   {"unread", 1},
                                   {"with_note", 1},
                                   {"without_note", 2},
                                   {"viewed", 1},
                                   {"not_viewed", 2},
                                   {"by_category", {{"Базы данных", 3}, {"Сети & <связь>", 0}}},
                                   {"by_subcategory", {{"SQL", 3}, {"Пустая", 0}}}};
  EXPECT_EQ(document, expected);
  const auto plain = cli("stats");
  EXPECT_EQ(plain.exitCode, 0);
  // The text form pads counts to five digits: 1 is printed as 00001.
  EXPECT_NE(plain.out.find("  Новых: 00001\n"), std::string::npos);
  EXPECT_NE(plain.out.find("  SQL\t00003\n"), std::string::npos);
}

} // namespace
} // namespace ql
