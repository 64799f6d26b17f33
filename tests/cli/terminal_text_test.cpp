/*
 * Checks that control characters in catalogue text reach the terminal as visible escapes and not
 * as raw bytes. The conversion functions are tested on their own first, then the real program is
 * run on a tree whose titles and file names hold such characters, through the dump, filter and
 * search commands.
 */
#include "cli/terminal_text.h"
#include "core/catalogue/tree_file.h"
#include "core/text/cp1251.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"
#include "support/tree_builder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace ql::cli {
namespace {

using namespace std::string_literals;

TEST(PrintableText, ControlsAreSpelledOutOtherTextIsKept) {
  struct Case {
    std::string cp1251;
    std::string utf8;
  };
  // The test for control characters has to look at the decoded character: bytes 0x85 and 0x80 lie
  // in the C1 range but are printable in cp1251. A backslash already in the text is not doubled,
  // so an escape can't be told from the same text typed by hand.
  const Case cases[] = {
      {"plain", "plain"},
      {"a\x1b[31mred", "a\\x1b[31mred"},
      {"a\0b"s, "a\\x00b"},
      {"tab\there", "tab\\x09here"},
      {"line\r\nbreak", "line\\x0d\\x0abreak"},
      {"\x1f \x7f ~", "\\x1f \\x7f ~"},
      {"\x98", "\\u0098"}, // the one byte that decodes to a C1 control
      {"\x85\xA0\x80", "…\u00A0Ђ"},
      {text::win("Ёлка и ёж"), "Ёлка и ёж"},
      {"C:\\x1b\\", "C:\\x1b\\"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PrintableText(c.cp1251), c.utf8) << c.utf8;
}

TEST(PrintableText, MessagesKeepTheirLineEnds) {
  // Messages are UTF-8 already, so the bytes C2 9B are one character, U+009B, and give one escape.
  // The tab is spelled out; the line feed alone passes.
  EXPECT_EQ(PrintableMessage("one\ntwo\x1b\t\xC2\x9B."), "one\ntwo\\x1b\\x09\\u009b.");
}

bool onlyLineEndsBelowSpace(const std::string& out) {
  return std::none_of(out.begin(), out.end(), [](char c) {
    // Where char is signed, the bytes of Cyrillic letters are negative and would count as below
    // 0x20 without this cast.
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\n') || byte == 0x7F;
  });
}

TEST(PrintableText, DumpAndResultListsSpellOutTitlesAndNames) {
  test::TempDir dir;
  TreeList tree;
  test::buildTree(tree, {{"Cat\x1b]0;x\x07", {{"Sub\x7f", {{"", "f\x1b.html", "1"}}}}}});
  TreeNode* article = tree.top(0)->child(0)->child(0);
  // The s suffix keeps the text after the zero byte, which a plain C string would cut to "A".
  article->setValue(ColTitle, "A\0B\tC"s);
  SaveTreeFile(tree, dir / "tree.info");
  const std::string base = "--base " + dir.path().string();

  const auto dump = test::runCli(base + " tree dump");
  EXPECT_EQ(dump.exitCode, 0);
  EXPECT_TRUE(onlyLineEndsBelowSpace(dump.out)) << dump.out;
  EXPECT_NE(dump.out.find("Cat\\x1b]0;x\\x07 (1)\n  Sub\\x7f (1)\n"
                          "    A\\x00B\\x09C  [f\\x1b.html] mark 1\n"),
            std::string::npos)
      << dump.out;

  const auto filtered = test::runCli(base + " filter --mark 1");
  EXPECT_EQ(filtered.out, "A\\x00B\\x09C\tf\\x1b.html\n");
  const auto found = test::runCli(base + " search --no-similar A");
  EXPECT_EQ(found.out, "A\\x00B\\x09C\tf\\x1b.html\n");
}

} // namespace
} // namespace ql::cli
