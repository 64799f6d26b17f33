/*
 * Checks the path from the template file to a written page: the template is split at the marker
 * line, the header lines are filled in, and the finished text is stored. The filling step works on
 * a list of lines in place, and most cases compare that list before and after. Expected texts are
 * UTF-8 and are converted on the way in and out.
 */
#include "core/pages/page_table.h"
#include "core/pages/page_template.h"
#include "page_fixture.h"

#include <gtest/gtest.h>

namespace {

using ql::text::toUtf8;
using ql::text::win;
using namespace ql::test;
namespace pages = ql::pages;
using Lines = std::vector<std::string>;

// The template's 13 lines split into 9 and 4. The marker belongs to the tail, so joining head,
// body and tail keeps it in the page.
TEST(SplitTemplate, HeadBeforeTheMarkerTailFromIt) {
  const auto split = pages::SplitTemplate(winLines(TemplateLines()));
  ASSERT_EQ(split.head.size(), 9u);
  EXPECT_EQ(toUtf8(split.head.back()), "<b>Статьи</b>");
  ASSERT_EQ(split.tail.size(), 4u);
  EXPECT_EQ(split.tail.front(), pages::BodyMarker());
  EXPECT_EQ(split.tail.back(), "</html>");
}

TEST(SplitTemplate, WithoutMarkerAllIsHead) {
  // The marker must match exactly: one leading space is not it.
  const Lines lines = winLines({"<html>", " <!-- ЗДЕСЬ ТЕЛО СТАТЬИ -->", "</html>"});
  const auto split = pages::SplitTemplate(lines);
  EXPECT_EQ(split.head, lines);
  EXPECT_TRUE(split.tail.empty());
}

// A missing file gives no template, which has to be checked before the file is written below. The
// expected lines are compared as raw bytes: 0x98 has no character in Windows-1251, so a trip
// through UTF-8 could change it. Only the line ends are taken off, be they CRLF or LF.
TEST(ReadPageTemplate, KeepsLinesByteForByte) {
  TempDir base;
  EXPECT_FALSE(pages::ReadPageTemplate(base.path()));
  // Odd bytes, tabs, trailing spaces and a LF-only line end survive.
  const std::string head = "<html>\t \r\n\x98\xFF<head> \n<!-- begin -->\r\n";
  base.write("_template_.html", head + win("  <!-- ЗДЕСЬ ТЕЛО СТАТЬИ -->") + "\r\n</html>\r\n");
  const auto split = pages::ReadPageTemplate(base.path());
  ASSERT_TRUE(split);
  EXPECT_EQ(split->head, (Lines{"<html>\t ", "\x98\xFF<head> ", "<!-- begin -->"}));
  EXPECT_EQ(split->tail, (Lines{pages::BodyMarker(), "</html>"}));
}

// Runs the filling on a converted copy. The heading is the text shown on the page, and keyTitle
// only selects the keywords.
Lines filled(const Lines& utf8, const char* heading, const char* keyTitle) {
  Lines lines = winLines(utf8);
  pages::FillPageHeader(lines, win(heading), win(keyTitle));
  return utf8Lines(lines);
}

std::string keywords(const char* title) {
  return toUtf8(pages::FindPageKeywords(win(title)));
}

// Only the head is filled, as every line to be changed stands before the marker. In the picture
// line the text after the phrase, up to the closing quote, becomes the keywords and "...", and the
// rest of the tag stays. The begin line is left alone, and the line after it becomes the heading.
TEST(FillPageHeader, FillsEveryAnchorLine) {
  const auto split = pages::SplitTemplate(winLines(TemplateLines()));
  Lines lines = split.head;
  pages::FillPageHeader(lines, win("Мультимедиа"), win("Мультимедиа"));
  const Lines out = utf8Lines(lines);
  const std::string kw = keywords("Мультимедиа");
  EXPECT_EQ(out[2], "<meta Name=\"keywords\" Content=\"" + kw + "\">");
  EXPECT_EQ(out[3], "<title>Мультимедиа</title>");
  EXPECT_EQ(out[6], "<tr><td><img alt=\"Архив статей по следующим категориям: " + kw +
                        "...\" src=\"images/title.jpg\" width=\"354\" height=\"64\" "
                        "border=\"0\"></td></tr>");
  EXPECT_EQ(out[7], "<!-- begin -->");
  EXPECT_EQ(out[8], "<b>Мультимедиа</b>");
  // The other lines are left as they were.
  for (std::size_t i : {0u, 1u, 4u, 5u})
    EXPECT_EQ(lines[i], split.head[i]);
}

// One template before and after filling. The name becomes part of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct HeaderCase {
  const char* name;
  Lines before;
  Lines after; // "@" stands for the keyword list of row 0
};

class FillPageHeaderCases : public testing::TestWithParam<HeaderCase> {};

// The key title is unknown, so the keywords of "Все статьи" are used. It also differs from the
// heading, so a mix-up of the two arguments shows. One "@" per line is replaced in the expected
// text.
TEST_P(FillPageHeaderCases, EditsOnlyTheFirstFittingLine) {
  Lines expected = GetParam().after;
  for (auto& line : expected)
    if (auto at = line.find('@'); at != std::string::npos)
      line.replace(at, 1, keywords("Все статьи"));
  EXPECT_EQ(filled(GetParam().before, "Заголовок", "Неизвестная"), expected);
}

// The height is left open so that each case can end its lines differently and show which of two
// picture lines was touched.
const std::string kPicture = "src=\"images/title.jpg\" width=\"354\" height=";

// For each kind of line the first fit decides, and later ones stay. The title keeps the text it
// has, so "QL " becomes "QL Заголовок". The keywords line keeps its leading blanks but loses what
// followed the old tag's value, such as "tail". A begin line at the very end has no next line to
// replace, and none is added.
INSTANTIATE_TEST_SUITE_P(
    Steps, FillPageHeaderCases,
    testing::Values(
        HeaderCase{"TwoBeginLines",
                   {"<!-- begin -->", "a", "<!-- begin -->", "b"},
                   {"<!-- begin -->", "<b>Заголовок</b>", "<!-- begin -->", "b"}},
        HeaderCase{"BeginMustBeExact", {" <!-- begin -->", "a"}, {" <!-- begin -->", "a"}},
        HeaderCase{"BeginAsLastLine", {"<!-- begin -->"}, {"<!-- begin -->"}},
        HeaderCase{"TwoTitles",
                   {"<title>QL </title>", "<title></title>"},
                   {"<title>QL Заголовок</title>", "<title></title>"}},
        // The first picture line lacks the phrase: the later one stays too.
        HeaderCase{"PictureWithoutPhrase",
                   {"<img alt=\"x\" " + kPicture + "1>",
                    "<img alt=\"по следующим категориям: y\" " + kPicture + "2>"},
                   {"<img alt=\"x\" " + kPicture + "1>",
                    "<img alt=\"по следующим категориям: y\" " + kPicture + "2>"}},
        HeaderCase{"PhraseWithoutPicture",
                   {"<p>по следующим категориям: y</p>"},
                   {"<p>по следующим категориям: y</p>"}},
        HeaderCase{
            "KeywordsLine",
            {"  <meta Name=\"keywords\" Content=\"old\" >tail", "<meta Name=\"keywords\" "
                                                                "Content=\"x\">"},
            {"  <meta Name=\"keywords\" Content=\"@\">", "<meta Name=\"keywords\" Content=\"x\">"}},
        HeaderCase{"KeywordsLetterCaseCounts",
                   {"<meta name=\"keywords\" content=\"old\">"},
                   {"<meta name=\"keywords\" content=\"old\">"}},
        HeaderCase{"Empty", {}, {}}),
    [](const auto& info) { return info.param.name; });

// The heading is escaped in both places where it appears, so a title with "<i>" shows as text and
// opens no element.
TEST(FillPageHeader, EscapesTheHeading) {
  EXPECT_EQ(filled({"<title></title>", "<!-- begin -->", "x"}, "<i>\"A&B\"</i>", "Все статьи"),
            (Lines{"<title>&lt;i&gt;&quot;A&amp;B&quot;&lt;/i&gt;</title>", "<!-- begin -->",
                   "<b>&lt;i&gt;&quot;A&amp;B&quot;&lt;/i&gt;</b>"}));
}

// An empty or blank folder means the base folder, and any other is used as given. The result is
// the path of the written file. Reading the bytes back shows that the line ends are stored
// unchanged.
TEST(WriteGeneratedPage, WritesIntoTheFolderOrBaseDir) {
  TempDir base;
  TempDir site;
  const pages::PageText page{"_db_.html", "a\r\nb\r\n"};
  EXPECT_EQ(pages::WriteGeneratedPage(page, base.path(), {}), base / "_db_.html");
  EXPECT_EQ(readBytes(base / "_db_.html"), "a\r\nb\r\n");
  EXPECT_EQ(pages::WriteGeneratedPage(page, base.path(), " "), base / "_db_.html");
  EXPECT_EQ(pages::WriteGeneratedPage(page, base.path(), site.path()), site / "_db_.html");
  EXPECT_EQ(readBytes(site / "_db_.html"), "a\r\nb\r\n");
}

} // namespace
