/*
 * Builds the page of new articles as a list of lines: the template's head, a nested list of
 * categories, subcategories and links, a closing line with the count, then the template's tail.
 * The tree is walked once, and that walk both writes the links and counts them, so the total can
 * only be written after the list.
 */
#include "core/publish/new_articles_page.h"

#include "core/pages/html_escape.h"
#include "core/pages/index_page.h"
#include "core/text/cp1251.h"
#include "core/text/lines.h"
#include "core/viewer/location.h"

namespace ql::publish {
namespace {

using Lines = std::vector<std::string>;

void item(Lines& lines, const char* indent, std::string_view title) {
  lines.push_back(std::string(indent) + "<li>" + pages::EscapeHtml(title) + "</li>");
}

// Returns the number of links written, not of articles in the tree. The walk expects exactly three
// levels: category, subcategory, article.
int writeNewArticles(Lines& lines, const TreeList& tree, std::string_view prefix,
                     const std::string& baseLocation) {
  int linked = 0;
  lines.emplace_back("  <ul type=disk>");
  for (int c = 0; c < tree.topCount(); ++c) {
    const TreeNode* category = tree.top(c);
    if (category->childCount() == 0)
      continue;
    item(lines, "    ", category->value(ColTitle));
    lines.emplace_back("    <ul type=circle>");
    for (int s = 0; s < category->childCount(); ++s) {
      const TreeNode* sub = category->child(s);
      // The test is for articles of any state. A subcategory whose articles are all old still gets
      // its heading, followed by an empty list.
      if (sub->childCount() == 0)
        continue;
      item(lines, "      ", sub->value(ColTitle));
      lines.emplace_back("      <ul type=circle>");
      for (int a = 0; a < sub->childCount(); ++a) {
        const TreeNode* article = sub->child(a);
        if (article->value(ColState) != kNewMark)
          continue;
        pages::WriteArticleLink(lines, article->value(ColTitle), prefix,
                                article->value(ColFileName), baseLocation);
        ++linked;
      }
      lines.emplace_back("      </ul>");
    }
    lines.emplace_back("    </ul>");
  }
  lines.emplace_back("  </ul>");
  return linked;
}

} // namespace

std::optional<pages::PageText> NewArticlesPage(const TreeList& tree,
                                               const std::filesystem::path& baseDir,
                                               std::string_view title, std::string_view prefix) {
  if (tree.empty())
    return std::nullopt;
  auto page = pages::ReadPageTemplate(baseDir);
  if (!page)
    return std::nullopt;
  // Only the head is moved out; page->tail stays intact for the end. The header is filled while
  // the lines hold nothing but the head.
  Lines lines = std::move(page->head);
  pages::FillPageHeader(lines, title, {});
  const int linked = writeNewArticles(lines, tree, prefix, BaseLocation(baseDir));
  lines.push_back("<hr>" + text::win("Всего новых статей: <b>") + std::to_string(linked) +
                  text::win("</b> <br>Загрузить архив новых статей <a name=\"archive\" "
                            "href=\"download/new_articles.exe\">можно здесь</a>"));
  pages::PageText result{kNewArticlesPageName, {}};
  text::appendLinesCrLf(result.text, lines);
  // Head, list and tail meet only here, in page order, so all of them get the same CR LF line
  // ends.
  text::appendLinesCrLf(result.text, page->tail);
  return result;
}

} // namespace ql::publish
