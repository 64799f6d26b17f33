/*
 * Covers the highlighting of search hits from its tables to the page that is opened. The tag table
 * and the frame markers name words and lines that stay unmarked; their content is pinned, and the
 * markers are also held against the demo pages on disk. Further tests mark occurrences in single
 * lines, then go through HighlightWordInLines with its checks. The fixture at the end has one
 * selected row in the found list, from which OpenFoundArticle returns either a marked copy in
 * _temp_.html or the plain file.
 */
#include "core/commands/search/found_article.h"
#include "core/files/atomic_file.h"
#include "core/search/base_href.h"
#include "core/search/frame_markers.h"
#include "core/search/highlight.h"
#include "core/search/tag_table.h"
#include "core/text/cp1251.h"
#include "core/text/lines.h"
#include "support/archive_fixture.h"

#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace ql::search {
namespace {

using text::toUtf8;
using text::win;

std::set<std::string> wordsOf(const std::string& list) {
  std::set<std::string> words;
  std::istringstream in(list);
  for (std::string w; in >> w;)
    words.insert(w);
  return words;
}

TEST(TagTable, TagsGroupsAndTheListedNames) {
  const auto& table = TagTable();
  ASSERT_EQ(table.size(), 112u);
  // Attributes and events are gathered in sets, which count a name once however many tags share
  // it. The group counts below add up to the 112 entries.
  std::map<std::string, int> perGroup;
  std::set<std::string> attributes, events;
  int lines = 0;
  for (const auto& tag : table) {
    ++perGroup[toUtf8(tag.group)];
    ASSERT_GE(tag.description.size(), 1u) << tag.name;
    ASSERT_LE(tag.description.size(), 3u) << tag.name;
    lines += static_cast<int>(tag.description.size());
    attributes.insert(tag.attributes.begin(), tag.attributes.end());
    events.insert(tag.events.begin(), tag.events.end());
  }
  EXPECT_GT(lines, 112);
  const std::map<std::string, int> groups = {{"Структура документа", 5},
                                             {"Заголовок документа", 8},
                                             {"Структура тела документа", 19},
                                             {"Символы и текст", 30},
                                             {"Списки", 8},
                                             {"Таблицы", 10},
                                             {"Фреймы", 3},
                                             {"Формы", 11},
                                             {"Специальные теги", 18}};
  EXPECT_EQ(perGroup, groups);
  EXPECT_EQ(attributes.size(), 152u);
  EXPECT_EQ(events.size(), 59u);
  for (const char* a : {"maxlenght", "stanby", "z-index", "http-equiv", "accept-charset"})
    EXPECT_TRUE(attributes.contains(a)) << a;
  // The attribute is held as "maxlenght", so the usual spelling must not be found.
  EXPECT_FALSE(attributes.contains("maxlength"));
  EXPECT_EQ(events, wordsOf("onabort onafterprint onafterupdate onbeforecopy onbeforecut "
                            "onbeforeeditfocus onbeforepaste onbeforeprint onbeforeunload "
                            "onbeforeupdate onblur oncellchange onchange onclick oncontextmenu "
                            "oncopy oncut ondataavailable ondatasetchanged ondatasetcomplete "
                            "ondblclick ondrag ondragend ondragenter ondragleave ondragover "
                            "ondragstart ondrop onerror onerrorupdate onfilterchange onfinish "
                            "onfocus onhelp onkeydown onkeypress onkeyup onload onlosecapture "
                            "onmousedown onmousemove onmouseout onmouseover onmouseup onpaste "
                            "onpropertychange onreadystatechange onreset onresize onrowenter "
                            "onrowexit onrowsdelete onrowsinserted onscroll onselect "
                            "onselectstart onstart onsubmit onunload"));
  // The cut is in bytes of UTF-8, where a Cyrillic letter takes two: 60 bytes end after "докуме".
  EXPECT_EQ(toUtf8(table[0].description[0]).substr(0, 60),
            std::string("Показывает, что создаётся документ формата HTML.").substr(0, 60));
}

// A prefix is not enough: "tab" and "bord" begin the names table and border but do not count as
// names themselves.
TEST(TagTable, NameTestsIgnoreCaseAndNeedExactEquality) {
  EXPECT_TRUE(IsTag("table"));
  EXPECT_TRUE(IsTag("!DocType"));
  EXPECT_TRUE(IsTag("!-- --"));
  EXPECT_FALSE(IsTag("tab"));
  EXPECT_TRUE(IsAttribute("STYLE"));
  EXPECT_TRUE(IsAttribute("text"));
  EXPECT_FALSE(IsAttribute("bord"));
  EXPECT_TRUE(IsEvent("OnClick"));
  EXPECT_FALSE(IsEvent("click"));
}

TEST(FrameMarkers, BannerLinesEqualTheDemoArchiveFrame) {
  const auto& markers = FrameMarkers();
  ASSERT_EQ(markers.size(), 24u);
  const auto page =
      files::readWholeFile(std::filesystem::path(QUILLORA_DEMO_BASE) / "quicksort.html");
  ASSERT_TRUE(page);
  const auto lines = text::splitLines(*page);
  // The seven banner lines follow <body> and are markers as they stand.
  const auto bodyLine = std::find(lines.begin(), lines.end(), std::string("<body>"));
  ASSERT_NE(bodyLine, lines.end());
  for (int i = 1; i <= 7; ++i) {
    const std::string& line = *(bodyLine + i);
    EXPECT_NE(std::find(markers.begin(), markers.end(), line), markers.end()) << toUtf8(line);
    EXPECT_EQ(line.size(), 6u + 56u + 5u);
  }
}

TEST(FrameMarkers, EveryFrameLineOfTheDemoPagesAndNoBodyLine) {
  int pages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(QUILLORA_DEMO_BASE)) {
    if (entry.path().extension() != ".html" || entry.path().filename() == "_template_.html")
      continue;
    ++pages;
    const auto lines = text::splitLines(*files::readWholeFile(entry.path()));
    int frameLines = 0;
    bool inBody = false;
    for (const auto& line : lines) {
      // The two comment lines only switch the side and are not checked themselves. Before and
      // after the body a line has to be a frame line, while within it none may be.
      if (line == "<!-- begin -->" || line == "<!-- end -->") {
        inBody = line == "<!-- begin -->";
      } else if (inBody) {
        if (line.find("table") != std::string::npos)
          continue; // a table in the text counts as frame, by the "<table" marker
        EXPECT_FALSE(IsFrameLine(line)) << entry.path() << ": " << toUtf8(line);
      } else {
        EXPECT_TRUE(IsFrameLine(line)) << entry.path() << ": " << toUtf8(line);
        ++frameLines;
      }
    }
    EXPECT_GT(frameLines, 20) << entry.path();
  }
  // An empty or wrong folder would run no check above, so the number of pages is fixed too.
  EXPECT_EQ(pages, 48);
}

std::string marked(const std::string& word) {
  return std::string(kHighlightOpen) + word + std::string(kHighlightClose);
}

TEST(MarkOccurrences, LinkContextsAreLeftAndCaseIsKept) {
  struct Case {
    const char* line;
    const char* word;
    std::string result;
  };
  // In "see /usr/tree here" the text since the last space starts with a slash, which makes it a
  // link; "mailto:" counts through its "to:". A match may end inside an attribute name: "bord"
  // marks part of border.
  const Case cases[] = {
      {"a href=\"page.html\">page", "page", "a href=\"page.html\">" + marked("page")},
      {"Компонент и компоненты", "компонент",
       marked("Компонент") + " и " + marked("компонент") + "ы"},
      {"<img src=\"images/tree.png\"> tree", "tree",
       "<img src=\"images/tree.png\"> " + marked("tree")},
      {"mailto:tree@x.org tree", "tree", "mailto:tree@x.org " + marked("tree")},
      {"see /usr/tree here", "tree", "see /usr/tree here"},
      {"<td border=\"0\">", "bord", "<td " + marked("bord") + "er=\"0\">"},
      {"target=\"_top\"", "top", "target=\"_top\""},
      {"aaaa", "aa", marked("aa") + marked("aa")},
      {"no hit", "tree", "no hit"},
      // After an unmarked occurrence the context starts again behind it.
      {"href=x.html?x", "x", "href=x.html?" + marked("x")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(toUtf8(MarkOccurrences(win(c.line), win(c.word))), toUtf8(win(c.result))) << c.line;
}

TEST(MarkOccurrences, LaterWordsStayOutOfEarlierMarks) {
  std::vector<std::string> lines = {win("low level: yellow")};
  // The word list stays empty, since the word to mark is passed separately in each call.
  const HighlightState highlight{{}, true, false, false};
  HighlightWordInLines(lines, "level", highlight);
  // By now the line holds the mark around "level"; no match may be made inside that mark's own
  // text, so just the two in the sentence count.
  HighlightWordInLines(lines, "low", highlight);
  EXPECT_EQ(lines[0], marked("low") + " " + marked("level") + ": yel" + marked("low"));
}

TEST(HighlightWordInLines, FrameLinesNamesAndTheWholeWordGate) {
  const std::vector<std::string> page = {
      "<table width=\"100%\"><tr><td>table text</td></tr>",
      "text in a table cell",
      "nodes and node",
      "node and nodes",
      "",
  };
  auto run = [&](const char* word, bool whole) {
    std::vector<std::string> lines = page;
    HighlightWordInLines(lines, word, HighlightState{{}, true, false, whole});
    return lines;
  };
  // The second line holds both "table" and "text" as plain words, yet names from the tag table are
  // left unmarked there too.
  EXPECT_EQ(run("table", false), page); // a tag name
  EXPECT_EQ(run("text", false), page);  // an attribute name
  EXPECT_EQ(run("onclick", false), page);
  EXPECT_EQ(run("", false), page);
  const auto cell = run("cell", false);
  EXPECT_EQ(cell[0], page[0]);
  EXPECT_EQ(cell[1], "text in a table " + marked("cell"));
  // With whole words asked for, the first occurrence in a line decides: "nodes and node" fails on
  // "nodes", while "node and nodes" passes and then gets both marked.
  const auto node = run("node", true);
  EXPECT_EQ(node[2], page[2]); // first occurrence inside "nodes"
  EXPECT_EQ(node[3], marked("node") + " and " + marked("node") + "s");
  EXPECT_EQ(run("form", false), page); // a tag name
  std::vector<std::string> none;
  HighlightWordInLines(none, "form", HighlightState{});
  EXPECT_TRUE(none.empty());
}

class OpenFoundArticleTest : public test::ArchiveFixture {
protected:
  // Leaves the state ready for a marked copy: a page on disk, its row selected, and highlighting
  // on with one word and both flags off.
  void SetUp() override {
    dir.write("a.html", win("<title>Деревья</title>\r\nДерево и деревья\r\n"));
    TreeNode* item = state.found.appendTop();
    item->setValue(ColTitle, win("Деревья"));
    item->setValue(ColFileName, "A.HTML"); // stored with another letter case
    state.found.select(item);
    state.search.highlight = {{win("дерев")}, true, false, false};
  }
};

TEST_F(OpenFoundArticleTest, WritesTheMarkedCopyToTempPage) {
  const auto location = OpenFoundArticle(state, ui);
  ASSERT_TRUE(location);
  EXPECT_EQ(*location, dir / "_temp_.html");
  // The title line stays unmarked although it holds the word; in the text each match keeps its own
  // letter case.
  EXPECT_EQ(test::readBytes(*location), win("<title>Деревья</title>\r\n" + marked("Дерев") +
                                            "о и " + marked("дерев") + "ья\r\n"));
  EXPECT_EQ(toUtf8(state.viewer.tempPageTitle), "Деревья");
  EXPECT_TRUE(ui.messages.empty());
}

// A copy of a page from a sub-folder keeps its links, style sheet and
// pictures through a base of the page's own folder.
TEST_F(OpenFoundArticleTest, ACopyOfAPageInASubFolderKeepsItsFolder) {
  struct Case {
    const char* page;
    const char* expected; // %s: the base tag
  };
  // The base tag goes right behind the head tag, whatever its case or attributes. "<header>" must
  // not be taken for it, and a page without a head gets the tag at the front.
  const Case cases[] = {
      {"<html><HEAD><title>x</title>", "<html><HEAD>%s<title>x</title>"},
      {"<header>\r\n<head lang=ru>", "<header>\r\n<head lang=ru>%s"},
      {"<p>x</p>", "%s<p>x</p>"},
  };
  for (const auto& c : cases) {
    dir.write("Сети и папки/b.html", c.page);
    // The name is stored in code page 1251 with a back slash; the expected tag has it as UTF-8
    // bytes in percent form, with a slash at the end so that relative links resolve inside the
    // folder.
    state.found.top(0)->setValue(ColFileName, win("Сети и папки\\b.html"));
    const auto location = OpenFoundArticle(state, ui);
    ASSERT_TRUE(location);
    EXPECT_EQ(*location, dir / "_temp_.html");
    const std::string tag =
        "<base href=\"file://" + dir.path().lexically_normal().string() +
        "/%D0%A1%D0%B5%D1%82%D0%B8%20%D0%B8%20%D0%BF%D0%B0%D0%BF%D0%BA%D0%B8/\">";
    std::string expected = c.expected;
    expected.replace(expected.find("%s"), 2, tag);
    EXPECT_EQ(test::readBytes(*location), expected + "\r\n") << c.page;
  }
}

TEST_F(OpenFoundArticleTest, OpensThePlainFileWithoutHighlightOrWrites) {
  // Each round removes one condition for a marked copy: highlighting off, no words, then a start
  // from something other than the hard disk.
  for (int variant = 0; variant < 3; ++variant) {
    state.search.highlight.enabled = variant != 0;
    state.search.highlight.words =
        variant == 1 ? std::vector<std::string>{} : std::vector<std::string>{win("дерев")};
    state.startedFromHardDisk = variant != 2;
    const auto location = OpenFoundArticle(state, ui);
    ASSERT_TRUE(location);
    EXPECT_EQ(location->filename(), "a.html") << variant;
    EXPECT_FALSE(std::filesystem::exists(dir / "_temp_.html"));
  }
}

TEST_F(OpenFoundArticleTest, MissingFileWarnsAndSelectionMustBeSingle) {
  state.found.top(0)->setValue(ColFileName, "gone.html");
  EXPECT_FALSE(OpenFoundArticle(state, ui));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, MessageKind::Warning);
  EXPECT_EQ(ui.messages[0].helpTopic, 31);
  EXPECT_NE(ui.messages[0].text.find("http://quillora.example.org/base/gone.html"),
            std::string::npos);
  // With no row selected the call gives nothing and shows no further message, so the count stays
  // at one.
  state.found.clearSelection();
  EXPECT_FALSE(OpenFoundArticle(state, ui));
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(OpenFoundArticleTest, AbsoluteStoredNameStaysInTheArchive) {
  dir.write("outside/secret.html", "secret");
  state.found.top(0)->setValue(ColFileName, (dir / "outside/secret.html").string());
  // Without its leading slash the absolute name is a path below the archive folder; a second file
  // there with other bytes shows which of the two is opened. Joining the absolute name as it
  // stands would drop the archive folder, as std::filesystem paths do.
  dir.write(((dir / "outside/secret.html").string()).substr(1), "inside");
  const auto location = OpenFoundArticle(state, ui);
  ASSERT_TRUE(location);
  // The copy holds the file inside the archive, with a base of its folder
  // there.
  const std::string inner = (dir / "outside/secret.html").string().substr(1);
  EXPECT_EQ(test::readBytes(*location), BaseHrefTag((dir / inner).parent_path()) + "inside\r\n");
}

} // namespace
} // namespace ql::search
