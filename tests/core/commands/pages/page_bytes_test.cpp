// The written bytes of whole generated pages, pinned for a tree of awkward
// titles: any change in how a page is put together must leave them as they
// are.
#include "../../pages/page_fixture.h"
#include "core/commands/pages/generated_pages.h"
#include "core/pages/page_table.h"
#include "core/state/main_state.h"
#include "core/viewer/location.h"
#include "support/scripted_ui.h"
#include "support/tree_builder.h"

#include <gtest/gtest.h>

namespace {

using ql::text::toUtf8;
using ql::text::win;
using namespace ql::test;
using Lines = std::vector<std::string>;

// The fixture template with LF-only line ends, a lone CR, a NUL and no final
// line end: each of them ends a line, and the page writes CR LF after every
// line.
std::string oddTemplate() {
  // The first three lines are spelled out to end in LF, a lone CR and LF, which is why the loop
  // starts at index 3. The old keyword value is there to be replaced: the expected page carries
  // the keywords of the page table in its place.
  std::string bytes = win("<html>\n<head>\r<meta Name=\"keywords\" Content=\"старые\">\n");
  // Index 10 ends in a NUL where the others get LF. It is built as a one-character string because
  // appending the literal "\0" would stop at once and add nothing.
  for (std::size_t i = 3; i < TemplateLines().size(); ++i)
    bytes += win(TemplateLines()[i]) + (i == 10 ? std::string(1, '\0') : "\n");
  // Drops the end of the last line, so the page must supply the final CR LF itself.
  bytes.pop_back();
  return bytes;
}

class PageBytesTest : public testing::Test {
protected:
  void SetUp() override {
    state.baseDir = base.path();
    base.write("_template_.html", oddTemplate());
    // The titles mix markup characters, quotes and the letter "ё", and the tree has both a
    // subcategory without articles and a category without subcategories, so that escaping and
    // empty levels meet in the same pages.
    buildTree(state.tree, {{"Базы данных",
                            {{"SQL & <NoSQL>",
                              {{"Запросы \"SELECT\"", "q&a.html"},
                               {"Индексы <b>жирные</b>", "i.html"},
                               {"Ёлка", "ёлка.html"}}},
                             {"Пустая", {}}}},
                           {"Мои \"заметки\"", {}},
                           {"Сети",
                            {{"Протоколы > TCP",
                              {{"TCP/IP", "tcp.html"},
                               {"UDP", "udp.html"},
                               {"HTTP & HTTPS", "http.html"},
                               {"DNS", "dns.html"},
                               {"ICMP", "icmp.html"},
                               {"ARP", "arp.html"}}}}}});
    // The same name comes plain, in bold of either letter case, with a trailing line break and in
    // capitals, to test what counts as one author. There is no entry for arp.html, so no such file
    // is written: the article shows in the index page but under no author.
    const std::pair<const char*, const char*> authors[] = {{"q&a.html", "<b>Иванов</b><br>"},
                                                           {"i.html", "Петров <i>и др.</i>"},
                                                           {"ёлка.html", "ИВАНОВ"},
                                                           {"tcp.html", "Иванов"},
                                                           {"udp.html", "<B>Иванов</B>"},
                                                           {"http.html", "Петров <i>и др.</i>"},
                                                           {"dns.html", "Петров <i>и др.</i>"},
                                                           {"icmp.html", "Иванов<BR>"}};
    for (const auto& [file, author] : authors)
      base.write(win(file), win(std::string("<p>\r\nАвтор: ") + author + "\r\n</p>\r\n"));
  }

  // The expected page: the template's head filled, the body, the tail.
  std::string page(const char* heading, const char* keyTitle, const Lines& body) const {
    // The key title is apart from the heading because they can differ: a subcategory page is
    // headed by its own title but takes the keywords of its category. The keywords come from the
    // table itself, so editing them there does not upset these tests. The heading goes in as given
    // and must be passed already escaped.
    const std::string kw = toUtf8(ql::pages::FindPageKeywords(win(keyTitle)));
    Lines lines = {"<html>",
                   "<head>",
                   "<meta Name=\"keywords\" Content=\"" + kw + "\">",
                   std::string("<title>") + heading + "</title>",
                   "</head>",
                   "<body>",
                   "<tr><td><img alt=\"Архив статей по следующим категориям: " + kw +
                       "...\" src=\"images/title.jpg\" width=\"354\" height=\"64\" "
                       "border=\"0\"></td></tr>",
                   "<!-- begin -->",
                   std::string("<b>") + heading + "</b>"};
    // The body lands between the bold heading and the marker line of the template, and that marker
    // stays in the finished page.
    lines.insert(lines.end(), body.begin(), body.end());
    lines.insert(lines.end(),
                 {"  <!-- ЗДЕСЬ ТЕЛО СТАТЬИ -->", "<!-- end -->", "</body>", "</html>"});
    // Converted in one go at the end, since the comparison is made on the bytes of the file and
    // not on UTF-8 text.
    return win(ql::text::joinLinesCrLf(lines));
  }

  // Pages built without a prefix link their articles through the location of the archive folder,
  // which changes with each temporary folder and so cannot be written out in the expected lines.
  std::string baseLink() const { return toUtf8(ql::BaseLocation(base.path())); }

  ql::MainState state;
  TempDir base;
  ScriptedUi ui;
};

TEST_F(PageBytesTest, AllArticlesPage) {
  const auto built = ql::BuildIndexPage(state, ui, win("Все статьи"));
  const std::string b = baseLink();
  // The bold number after a category counts its subcategories and the plain one after a
  // subcategory counts its articles: "Базы данных" has 2, "SQL & <NoSQL>" has 3. An entry with 0
  // is still listed but gets no nested list. Titles and file names are both escaped, so q&a.html
  // is linked as q&amp;a.html.
  EXPECT_EQ(
      readBytes(built.written),
      page("Все статьи", "Все статьи",
           {
               "<ul type=disk>",
               "<li>Базы данных - <b>[2]</b></li>",
               "  <ul type=circle>",
               "    <li>SQL &amp; &lt;NoSQL&gt; - [3]</li>",
               "    <ul type=circle>",
               "        <li><a href=\"" + b + "q&amp;a.html\">Запросы &quot;SELECT&quot;</a></li>",
               "        <li><a href=\"" + b + "i.html\">Индексы &lt;b&gt;жирные&lt;/b&gt;</a></li>",
               "        <li><a href=\"" + b + "ёлка.html\">Ёлка</a></li>",
               "    </ul>",
               "    <li>Пустая - [0]</li>",
               "  </ul>",
               "<li>Мои &quot;заметки&quot; - <b>[0]</b></li>",
               "<li>Сети - <b>[1]</b></li>",
               "  <ul type=circle>",
               "    <li>Протоколы &gt; TCP - [6]</li>",
               "    <ul type=circle>",
               "        <li><a href=\"" + b + "tcp.html\">TCP/IP</a></li>",
               "        <li><a href=\"" + b + "udp.html\">UDP</a></li>",
               "        <li><a href=\"" + b + "http.html\">HTTP &amp; HTTPS</a></li>",
               "        <li><a href=\"" + b + "dns.html\">DNS</a></li>",
               "        <li><a href=\"" + b + "icmp.html\">ICMP</a></li>",
               "        <li><a href=\"" + b + "arp.html\">ARP</a></li>",
               "    </ul>",
               "  </ul>",
               "</ul>",
           }));
}

TEST_F(PageBytesTest, SubcategoryAndEmptyCategoryPages) {
  TempDir site;
  // Narrowing to one subcategory changes the heading and the entries, while the file name and the
  // keywords remain those of the category. The category count stays at 2 although one subcategory
  // is listed. The leading space in the prefix checks that it reaches the links untouched.
  const auto sub = ql::BuildIndexPage(state, ui, win("Базы данных"), win("SQL & <NoSQL>"), " base/",
                                      site.path());
  EXPECT_EQ(sub.written, site / "_db_.html");
  EXPECT_EQ(
      readBytes(sub.written),
      page("SQL &amp; &lt;NoSQL&gt;", "Базы данных",
           {
               "<ul type=disk>",
               "<li>Базы данных - <b>[2]</b></li>",
               "  <ul type=circle>",
               "    <li>SQL &amp; &lt;NoSQL&gt; - [3]</li>",
               "    <ul type=circle>",
               "        <li><a href=\" base/q&amp;a.html\">Запросы &quot;SELECT&quot;</a></li>",
               "        <li><a href=\" base/i.html\">Индексы &lt;b&gt;жирные&lt;/b&gt;</a></li>",
               "        <li><a href=\" base/ёлка.html\">Ёлка</a></li>",
               "    </ul>",
               "  </ul>",
               "</ul>",
           }));
  const auto empty = ql::BuildIndexPage(state, ui, win("Мои \"заметки\""));
  EXPECT_EQ(empty.written, base / "_temp_.html");
  // This title has no page of its own in the table, and the keywords expected for it are those of
  // "Все статьи".
  EXPECT_EQ(readBytes(empty.written),
            page("Мои &quot;заметки&quot;", "Все статьи",
                 {"<ul type=disk>", "<li>Мои &quot;заметки&quot; - <b>[0]</b></li>", "</ul>"}));
}

// Bold tags and line breaks around a name are dropped before names are compared, so four
// differently marked articles fall under "Иванов". Other markup, such as the italics after
// "Петров", is part of the name and is written out unescaped, unlike article titles. Under each
// author the articles keep the order of the tree.
TEST_F(PageBytesTest, AuthorsListAndRating) {
  const std::string b = baseLink();
  const auto list = ql::BuildAuthorsPage(state, ui, win("Все авторы"), false);
  // "ИВАНОВ" is listed as the first form met, "Иванов"; its own article has
  // no exact name in the list.
  EXPECT_EQ(
      readBytes(list.written),
      page("Все авторы", "Все авторы",
           {
               "  <ul type=disk>",
               "    <li>Иванов</li>",
               "    <ul type=cirlce>",
               "        <li><a href=\"" + b + "q&amp;a.html\">Запросы &quot;SELECT&quot;</a></li>",
               "        <li><a href=\"" + b + "tcp.html\">TCP/IP</a></li>",
               "        <li><a href=\"" + b + "udp.html\">UDP</a></li>",
               "        <li><a href=\"" + b + "icmp.html\">ICMP</a></li>",
               "    </ul>",
               "    <li>Петров <i>и др.</i></li>",
               "    <ul type=cirlce>",
               "        <li><a href=\"" + b + "i.html\">Индексы &lt;b&gt;жирные&lt;/b&gt;</a></li>",
               "        <li><a href=\"" + b + "http.html\">HTTP &amp; HTTPS</a></li>",
               "        <li><a href=\"" + b + "dns.html\">DNS</a></li>",
               "    </ul>",
               "  </ul>",
               "<hr> Всего авторов: <b>2</b>",
           }));
  TempDir site;
  const auto rating = ql::BuildAuthorsPage(state, ui, win("Рейтинг авторов"), true, "base/",
                                           site.path(), "_authors_rating_.html");
  // Bars are scaled to the author with the most works: 4 gives 100%, and 3 gives 3 * 100 / 4 =
  // 75%. The article signed in capitals is not counted, otherwise the first author would have 5
  // and the second bar would be 60%. The first row alone sets the cell widths, and the picture
  // takes the same prefix as article links.
  EXPECT_EQ(readBytes(rating.written),
            page("Рейтинг авторов", "Рейтинг авторов",
                 {
                     "  <table width=100%>",
                     "    <tr><td width=30%>",
                     "      Иванов",
                     "    </td><td width=30>",
                     "      4",
                     "    </td><td>",
                     "<img src=\"base/images/bottom_line.jpg\" height=8 width=100%>",
                     "    </td></tr>",
                     "    <tr><td>",
                     "      Петров <i>и др.</i>",
                     "    </td><td>",
                     "      3",
                     "    </td><td>",
                     "<img src=\"base/images/bottom_line.jpg\" height=8 width=75%>",
                     "    </td></tr>",
                     "  </table>",
                     "<br> <hr> Всего авторов с количеством работ <b>3</b> и более: <b>2</b>",
                 }));
}

} // namespace
