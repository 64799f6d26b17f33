#include "core/pages/authors_page.h"
#include "core/pages/html_escape.h"
#include "core/pages/index_page.h"
#include "page_fixture.h"
#include "support/scripted_ui.h"
#include "support/tree_builder.h"

#include <gtest/gtest.h>

namespace {

using ql::text::win;
using namespace ql::test;
namespace pages = ql::pages;

// The start tags of a page, as a browser's tokenizer finds them: "<"
// followed by a letter opens an element.
std::vector<std::string> elementsOf(const std::string& page) {
  std::vector<std::string> names;
  for (std::size_t at = page.find('<'); at != std::string::npos; at = page.find('<', at + 1)) {
    std::size_t end = at + 1;
    while (end < page.size() && std::isalpha(static_cast<unsigned char>(page[end])))
      ++end;
    if (end > at + 1)
      names.push_back(page.substr(at + 1, end - at - 1));
  }
  return names;
}

// Every attribute value stays closed: quotes pair up within each tag.
bool quotesBalanced(const std::string& page) {
  bool inTag = false;
  int quotes = 0;
  for (char c : page) {
    if (c == '<' && !inTag) {
      inTag = true;
      quotes = 0;
    } else if (c == '"' && inTag) {
      ++quotes;
    } else if (c == '>' && inTag && quotes % 2 == 0) {
      inTag = false;
    }
  }
  return !inTag;
}

TEST(HtmlEscape, FourCharacters) {
  EXPECT_EQ(pages::EscapeHtml("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e'f");
  EXPECT_EQ(pages::EscapeHtml(""), "");
}

// Texts are tested eight bytes at a time: each character at each place of
// texts of 1 to 20 bytes, among bytes one bit away from the four, Cyrillic
// letters and a NUL, which all stay as they are.
TEST(HtmlEscape, EveryCharacterAtEveryPlace) {
  const std::string neighbours("$'!=?.\xA6\xBE\xE0\xFF\x00", 11);
  const std::pair<char, std::string> entities[] = {
      {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}};
  for (std::size_t size = 1; size <= 20; ++size) {
    std::string filler;
    for (std::size_t i = 0; i < size; ++i)
      filler += neighbours[i % neighbours.size()];
    EXPECT_EQ(pages::EscapeHtml(filler), filler) << size;
    for (std::size_t at = 0; at < size; ++at)
      for (const auto& [special, entity] : entities) {
        std::string text = filler;
        text[at] = special;
        const std::string expected = filler.substr(0, at) + entity + filler.substr(at + 1);
        EXPECT_EQ(pages::EscapeHtml(text), expected) << size << " " << at << " " << special;
      }
  }
  std::string both(16, 'x');
  both[7] = '<';
  both[8] = '>';
  EXPECT_EQ(pages::EscapeHtml(both), "xxxxxxx&lt;&gt;xxxxxxx");
}

TEST(GeneratedPages, HostileTitlesGiveNoElement) {
  ql::TreeList tree;
  const std::string hostile = "<script>alert(\"x\")</script> & \"q\"";
  buildTree(tree, {{hostile, {{hostile, {{hostile, "a\"><img src=x onerror=y>.html"}}}}}});
  TempDir base;
  writeTemplate(base);
  base.write("a\"><img src=x onerror=y>.html", win("Автор: Иванов\r\n"));
  const auto clean = [&](const std::vector<std::string>& lines) {
    std::string page;
    for (const auto& line : lines)
      page += line + "\n";
    return page;
  };
  std::vector<std::string> plain;
  pages::WriteArticleList(plain, tree, win("Все статьи"), "", "", "/arch/");
  const std::string list = clean(plain);
  EXPECT_EQ(elementsOf(list),
            (std::vector<std::string>{"ul", "li", "b", "ul", "li", "ul", "li", "a"}));
  EXPECT_TRUE(quotesBalanced(list));

  const auto page = pages::IndexPage(tree, base.path(), tree.top(0)->value(ql::ColTitle),
                                     tree.top(0)->child(0)->value(ql::ColTitle), "base/");
  ASSERT_TRUE(page);
  const std::string& whole = page->text;
  for (const auto& name : elementsOf(whole)) {
    EXPECT_NE(name, "script");
    EXPECT_NE(name, "i");
  }
  EXPECT_EQ(std::count(whole.begin(), whole.end(), '<'),
            std::count(whole.begin(), whole.end(), '>'));
  EXPECT_TRUE(quotesBalanced(whole));

  ScriptedUi ui;
  const auto authors = pages::AuthorsPage(tree, base.path(), ui, win("Все авторы"), false, "", "");
  ASSERT_TRUE(authors);
  const std::string& authorsPage = authors->text;
  // The template's title picture is the one picture of the page.
  const auto names = elementsOf(authorsPage);
  EXPECT_EQ(std::count(names.begin(), names.end(), "img"), 1);
  EXPECT_TRUE(quotesBalanced(authorsPage));
}

} // namespace
