/*
 * Checks how author names are taken out of article pages, grouped, and written as a list or as a
 * rating table. The first tests call the text and number helpers directly. The others use the
 * fixture, which writes article files into a temporary folder, builds a tree that names them,
 * collects the authors from both and hands the result to one of the writers. Literals here are
 * UTF-8: win turns them into the encoding the page code works in, and toUtf8 or utf8Lines turns
 * results back for comparison. A test has to fill the tree and folder before it collects.
 */
#include "core/pages/authors_page.h"
#include "core/viewer/location.h"
#include "page_fixture.h"
#include "support/scripted_ui.h"
#include "support/tree_builder.h"

#include <gtest/gtest.h>

namespace {

using ql::text::toUtf8;
using ql::text::win;
using namespace ql::test;
namespace pages = ql::pages;
using Lines = std::vector<std::string>;

// Ignoring case has to cover Cyrillic too: "ёж" goes from both words of "ЁЖИК ёжик" and leaves "ИК
// ик". In "<b<b>>x" the inner "<b>" goes first, the remains join into "<b>x", and a second removal
// leaves "x". An empty fragment returns the text as it was.
TEST(RemoveAllOccurrences, Cases) {
  struct Case {
    const char* text;
    const char* fragment;
    bool ignoreCase;
    const char* result;
  };
  for (const Case& c : {Case{"<b>Иванов</b><BR>", "<br>", true, "<b>Иванов</b>"},
                        Case{"<b>Иванов</b><BR>", "<br>", false, "<b>Иванов</b><BR>"},
                        Case{"aXbxc", "x", true, "abc"},
                        // A removal that joins a new occurrence removes it too.
                        Case{"<b<b>>x", "<b>", false, "x"}, Case{"abc", " ", false, "abc"},
                        Case{"abc", "", true, "abc"}, Case{"ЁЖИК ёжик", "ёж", true, "ИК ик"}})
    EXPECT_EQ(toUtf8(pages::RemoveAllOccurrences(win(c.text), win(c.fragment), c.ignoreCase)),
              c.result)
        << c.text << " - " << c.fragment;
}

// The label must match in letter case and be followed by a space, so "автор: " and "Автор:Иванов"
// give no name. The first line with the label wins, and what follows the label is kept up to the
// line end, even a second label. Bold and break tags are dropped in either letter case, while
// "<i>" stays.
TEST(AuthorOfPage, Cases) {
  struct Case {
    const char* page;
    const char* name; // nullptr: no author line
  };
  for (const Case& c :
       {Case{"<p>\r\nАвтор: <b>Иванов</b><br>\r\n</p>", "Иванов"},
        Case{"Автор: <B>Иванов</B> <i>и др.</i>", "Иванов <i>и др.</i>"},
        Case{"<p>автор: Иванов</p>", nullptr}, Case{"Автор:Иванов", nullptr},
        Case{"x\nАвтор: Петров, Автор: Сидоров\nАвтор: Иванов", "Петров, Автор: Сидоров"},
        Case{"Автор: <b></b><br>", ""}, Case{"Автор: Иванов", "Иванов"}}) {
    const auto name = pages::AuthorOfPage(win(c.page));
    // No author line and an empty author are different results. A missing name turns into "-",
    // which cannot equal the expected "", so the "<b></b>" case fails if the function returns
    // nothing.
    if (c.name == nullptr)
      EXPECT_FALSE(name) << c.page;
    else
      EXPECT_EQ(toUtf8(name.value_or("-")), c.name) << c.page;
  }
}

// The width is the count as a percentage of the largest count, and a half goes to the even
// neighbour. So 5 of 8 is 62.5 and gives 62, but 3 of 8 is 37.5 and gives 38; 1 of 40 is 2.5 and
// gives 2. Rounding halves up would break the first and the last of these.
TEST(RatingBarWidth, RoundsHalvesToEven) {
  struct Case {
    int count, max, width;
  };
  for (const Case& c :
       {Case{5, 8, 62}, Case{3, 8, 38}, Case{8, 8, 100}, Case{3, 4, 75}, Case{1, 40, 2},
        Case{3, 40, 8}, Case{1, 3, 33}, Case{2, 3, 67}, Case{7, 8, 88}})
    EXPECT_EQ(pages::RatingBarWidth(c.count, c.max), c.width) << c.count << "/" << c.max;
}

class AuthorsTest : public testing::Test {
protected:
  // AuthorsPage gives no page when the template is absent, so it is put in place before each test.
  void SetUp() override { writeTemplate(base); }

  // A tree of articles a0, a1, ... by the given author lines (nullptr: no
  // line).
  void articles(const std::vector<const char*>& authorLines) {
    // buildTree adds to what the tree already holds, so a second call in one test must start from
    // an empty tree. Files of an earlier call may stay in the folder, but the tree no longer names
    // them.
    tree.clear();
    std::vector<ArticleSpec> specs;
    for (std::size_t i = 0; i < authorLines.size(); ++i) {
      const std::string file = "a" + std::to_string(i) + ".html";
      specs.emplace_back("Статья " + std::to_string(i), file);
      std::string page = "<html>\r\n<p>\r\n";
      if (authorLines[i] != nullptr)
        page += std::string("Автор: ") + authorLines[i] + "\r\n";
      base.write(file, win(page + "</p>\r\n</html>\r\n"));
    }
    // All articles share one subcategory, so their order in the tree is the order of the given
    // lines.
    buildTree(tree, {{"Категория", {{"Подкатегория", specs}}}});
  }

  // Collects anew on each call, so the lines reflect the tree and files as they are now. The site
  // prefix is empty, which makes the addresses start with "/arch/".
  Lines body(bool rating) {
    const pages::Authors authors = pages::CollectAuthors(tree, base.path(), ui);
    Lines lines;
    if (rating)
      pages::WriteAuthorsRating(lines, authors, "", "/arch/");
    else
      pages::WriteAuthorsList(lines, authors, "", "/arch/");
    return utf8Lines(lines);
  }

  ql::TreeList tree;
  TempDir base;
  ScriptedUi ui;
};

// Иванов has 4 articles, Петров 3 and Сидоров 2. The table takes authors with at least three, so
// Сидоров is left out and the last line counts 2 authors. The largest count sets the full width: 4
// of 4 is 100% and 3 of 4 is 75%.
TEST_F(AuthorsTest, RatingOfThreeAuthors) {
  articles({"Сидоров", "<b>Иванов</b>", "Петров", "Иванов", "Петров", "Иванов<br>", "Сидоров",
            "Петров", "Иванов"});
  EXPECT_EQ(body(true),
            (Lines{"  <table width=100%>", "    <tr><td width=30%>", "      Иванов",
                   "    </td><td width=30>", "      4", "    </td><td>",
                   "<img src=\"/arch/images/bottom_line.jpg\" height=8 width=100%>",
                   "    </td></tr>", "    <tr><td>", "      Петров", "    </td><td>", "      3",
                   "    </td><td>", "<img src=\"/arch/images/bottom_line.jpg\" height=8 width=75%>",
                   "    </td></tr>", "  </table>",
                   "<br> <hr> Всего авторов с количеством работ <b>3</b> и более: <b>2</b>"}));
  // The list has no lower limit, so all three authors appear. Each one takes a name line, an
  // opening line, one line per article and a closing line: Иванов fills 1 to 7, Петров 8 to 13,
  // and Сидоров starts at 14.
  const Lines list = body(false);
  EXPECT_EQ(list.back(), "<hr> Всего авторов: <b>3</b>");
  EXPECT_EQ(list[1], "    <li>Иванов</li>");
  EXPECT_EQ(list[2], "    <ul type=cirlce>");
  EXPECT_EQ(list[3], "        <li><a href=\"/arch/a1.html\">Статья 1</a></li>");
  EXPECT_EQ(list[7], "    </ul>");
  EXPECT_EQ(list[8], "    <li>Петров</li>");
  EXPECT_EQ(list[14], "    <li>Сидоров</li>");
}

// Rows follow the names, not the counts: Андреев with 5 articles comes before Борисов with 8. His
// bar is 5 of 8, so 62%. A prefix that is not empty replaces "/arch/" in the picture address.
TEST_F(AuthorsTest, RatingWithTheSitePrefixAndCounts5And8) {
  std::vector<const char*> lines(8, "Борисов");
  lines.insert(lines.end(), 5, "Андреев");
  articles(lines);
  const pages::Authors authors = pages::CollectAuthors(tree, base.path(), ui);
  Lines out;
  pages::WriteAuthorsRating(out, authors, "base/", "/arch/");
  EXPECT_EQ(toUtf8(out[2]), "      Андреев");
  EXPECT_EQ(out[6], "<img src=\"base/images/bottom_line.jpg\" height=8 width=62%>");
}

// Names that differ only in letter case make one author, shown in the form met first. Articles are
// then matched by the exact form, so a0, a2 and a5 are listed and the three in capitals are not.
// The rating count is 3 for the same reason, not 6.
TEST_F(AuthorsTest, FirstFormOfANameWinsAndOnlyExactFormsCount) {
  articles({"Иванов", "ИВАНОВ", "Иванов", "ИВАНОВ", "ИВАНОВ", "Иванов"});
  const Lines list = body(false);
  EXPECT_EQ(list, (Lines{"  <ul type=disk>", "    <li>Иванов</li>", "    <ul type=cirlce>",
                         "        <li><a href=\"/arch/a0.html\">Статья 0</a></li>",
                         "        <li><a href=\"/arch/a2.html\">Статья 2</a></li>",
                         "        <li><a href=\"/arch/a5.html\">Статья 5</a></li>", "    </ul>",
                         "  </ul>", "<hr> Всего авторов: <b>1</b>"}));
  EXPECT_EQ(body(true)[4], "      3");
}

// Plain byte order would fail here: in Windows-1251 the letter Ё lies before А, and capitals lie
// before small letters, so Ёлкин would come first and абрамов after Егоров.
TEST_F(AuthorsTest, NamesSortIgnoringCaseWithYoAfterYe) {
  articles({"Ёлкин", "жуков", "Егоров", "абрамов", "Борисов"});
  const pages::Authors authors = pages::CollectAuthors(tree, base.path(), ui);
  EXPECT_EQ(utf8Lines(authors.names), (Lines{"абрамов", "Борисов", "Егоров", "Ёлкин", "жуков"}));
}

TEST_F(AuthorsTest, NoAuthorsGiveNoBodyAndMissingFilesArePassedOver) {
  articles({nullptr, nullptr});
  buildTree(tree, {{"Ещё", {{"Нет файла", {{"Пропавшая", "gone.html"}}}}}});
  base.write("other/gone.html", win("Автор: Иванов\r\n")); // not where the name points
  EXPECT_TRUE(body(false).empty());
  EXPECT_TRUE(body(true).empty());
  // Fewer than three articles each: no rating table either.
  articles({"Иванов", "Иванов", "Петров"});
  EXPECT_TRUE(body(true).empty());
}

// The outer counter runs over categories and the inner one over the subcategories of the current
// category, starting again at 0 for each. The second category has two subcategories without
// articles, and they still count as steps.
TEST_F(AuthorsTest, ProgressPerCategoryAndSubcategory) {
  articles({"Иванов"});
  buildTree(tree, {{"Вторая", {{"x", {}}, {"y", {}}}}});
  pages::CollectAuthors(tree, base.path(), ui);
  EXPECT_EQ(ui.progressLog, (Lines{"open Сведения об авторах", "outer 1/2", "inner 0/1",
                                   "text 1 из 2 Категория", "inner 1/1", "outer 2/2", "inner 0/2",
                                   "text 2 из 2 Вторая", "inner 1/2", "inner 2/2", "close"}));
}

TEST_F(AuthorsTest, WholePageFromTheTemplate) {
  articles({"Иванов"});
  const auto page = pages::AuthorsPage(tree, base.path(), ui, win("Все авторы"), false, "", "");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->file, "_authors_.html");
  const Lines lines = utf8Lines(ql::text::splitLines(page->text));
  EXPECT_EQ(lines[3], "<title>Все авторы</title>");
  EXPECT_EQ(lines[9], "  <ul type=disk>");
  EXPECT_EQ(lines[12], "        <li><a href=\"" + toUtf8(ql::BaseLocation(base.path())) +
                           "a0.html\">Статья 0</a></li>");
  EXPECT_EQ(lines.back(), "</html>");
  const auto rating = pages::AuthorsPage(tree, base.path(), ui, win("Рейтинг авторов"), true,
                                         "base/", " _authors_rating_.html ");
  ASSERT_TRUE(rating);
  EXPECT_EQ(rating->file, "_authors_rating_.html");
  std::filesystem::remove(base / "_template_.html");
  EXPECT_FALSE(pages::AuthorsPage(tree, base.path(), ui, win("Все авторы"), false, "", ""));
}

} // namespace
