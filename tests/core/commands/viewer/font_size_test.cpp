/*
 * Checks how the article font size is read from the lines of css.css and how it is stepped up or
 * down. A change rewrites the sheet with CRLF line ends and refreshes the browser. Without a
 * sheet, or when not started from a hard disk, nothing is written.
 */
#include "core/commands/viewer/font_size.h"
#include "viewer_fixture.h"

namespace ql::test {
namespace {

// A sheet needs two lines: a size in a single line gives -1, the same as no size. The 0 of
// "margin: 0" is not taken for the size.
TEST(ArticleFontSizeTest, DigitsOfTheFirstLineOrTheSecond) {
  const struct {
    std::vector<std::string> lines;
    int size;
  } cases[] = {
      {{"body { font-size: 12px; }", "p {}"}, 12},
      {{"body { margin: 0; font-size: 12px }", ""}, 12},
      {{"/* sheet */", "td { font-size: 9pt }"}, 9},
      {{"/* sheet */", "td {}"}, -1},
      {{"body { font-size: 12px; }"}, -1},
      {{}, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ArticleFontSize(c.lines), c.size) << (c.lines.empty() ? "" : c.lines[0]);
}

class FontSizeTest : public ViewerFixture {
protected:
  std::string change(const std::string& css, bool up) {
    dir.write("css.css", css);
    EXPECT_TRUE(ChangeArticleFontSize(state, browser, up));
    return readBytes(dir / "css.css");
  }
};

TEST_F(FontSizeTest, EveryFontSizeLineWithTheOldNumberChanges) {
  const struct {
    const char* css;
    bool up;
    const char* result;
  } cases[] = {
      {"body { font-size: 12px; }\nh1 { font-size: 12pt; margin: 12px }\np { margin: 12px }\n"
       "pre { FONT-SIZE: 11px }\n",
       true,
       "body { font-size: 13px; }\r\nh1 { font-size: 13pt; margin: 12px }\r\np { margin: 12px }\r\n"
       "pre { FONT-SIZE: 11px }\r\n"},
      {"body { font-size: 1px; }\nx {}\n", false, "body { font-size: 8px; }\r\nx {}\r\n"},
      {"/* a */\n/* b */\ntd { font-size: -1px }\n", true,
       "/* a */\r\n/* b */\r\ntd { font-size: 8px }\r\n"},
      {"body { margin: 0; font-size: 12px }\n\n", false,
       "body { margin: 0; font-size: 11px }\r\n\r\n"},
  };
  // The size found in the first two lines is the old number, so the 12px and 12pt sizes change and
  // the 11px one does not. The result is at least 8: 1 down gives 8, and the -1 for no size is
  // looked for as a number, so the -1px on the third line becomes 8 too.
  for (const auto& c : cases)
    EXPECT_EQ(change(c.css, c.up), c.result) << c.css;
  EXPECT_EQ(browser.refreshes, 4);
}

TEST_F(FontSizeTest, TheDemoSheetGrows) {
  std::filesystem::copy_file(QUILLORA_DEMO_BASE "/css.css", dir / "css.css");
  ASSERT_TRUE(ChangeArticleFontSize(state, browser, true));
  const std::string after = readBytes(dir / "css.css");
  EXPECT_NE(after.find("{ font-size: 14px; }"), std::string::npos);
  EXPECT_NE(after.find("line-height: 1.45"), std::string::npos);
}

TEST_F(FontSizeTest, NothingWithoutASheetOrOnReadOnlyMedia) {
  EXPECT_FALSE(FontSizeEnabled(state));
  EXPECT_FALSE(ChangeArticleFontSize(state, browser, true));
  dir.write("css.css", "body { font-size: 12px; }\n\n");
  EXPECT_TRUE(FontSizeEnabled(state));
  state.startedFromHardDisk = false;
  EXPECT_FALSE(FontSizeEnabled(state));
  EXPECT_FALSE(ChangeArticleFontSize(state, browser, true));
  // A rewrite would show here, as it turns LF into CRLF.
  EXPECT_EQ(readBytes(dir / "css.css"), "body { font-size: 12px; }\n\n");
  EXPECT_EQ(browser.refreshes, 0);
}

} // namespace
} // namespace ql::test
