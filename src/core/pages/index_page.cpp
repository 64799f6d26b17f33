#include "core/pages/index_page.h"

#include "core/pages/html_escape.h"
#include "core/pages/page_table.h"
#include "core/text/title_key.h"
#include "core/viewer/location.h"

namespace ql::pages {
void WriteArticleLink(std::vector<std::string>& lines, std::string_view articleTitle,
                      std::string_view prefix, std::string_view file,
                      std::string_view baseLocation) {
  std::string line = "        <li><a href=\"";
  AppendEscaped(line, text::trimmed(prefix).empty() ? baseLocation : prefix);
  AppendEscaped(line, file);
  line += "\">";
  AppendEscaped(line, articleTitle);
  line += "</a></li>";
  lines.push_back(std::move(line));
}

void WriteArticleList(std::vector<std::string>& lines, const TreeList& tree, std::string_view title,
                      std::string_view prefix, std::string_view subcategory,
                      std::string_view baseLocation, const std::function<void()>& perCategory) {
  if (tree.empty())
    return;
  const bool all = text::trimmed(title) == AllArticlesTitle();
  const bool oneSubcategory = !text::trimmed(subcategory).empty();
  lines.emplace_back("<ul type=disk>");
  for (int c = 0; c < tree.topCount(); ++c) {
    const TreeNode* category = tree.top(c);
    if (!all && category->value(ColTitle) != title)
      continue;
    if (perCategory)
      perCategory();
    std::string line = "<li>";
    AppendEscaped(line, category->value(ColTitle));
    line += " - <b>[";
    line += std::to_string(category->childCount());
    line += "]</b></li>";
    lines.push_back(std::move(line));
    if (category->childCount() == 0)
      continue;
    lines.emplace_back("  <ul type=circle>");
    for (int s = 0; s < category->childCount(); ++s) {
      const TreeNode* sub = category->child(s);
      if (oneSubcategory && sub->value(ColTitle) != subcategory)
        continue;
      std::string subLine = "    <li>";
      AppendEscaped(subLine, sub->value(ColTitle));
      subLine += " - [";
      subLine += std::to_string(sub->childCount());
      subLine += "]</li>";
      lines.push_back(std::move(subLine));
      if (sub->childCount() == 0)
        continue;
      lines.emplace_back("    <ul type=circle>");
      for (int a = 0; a < sub->childCount(); ++a) {
        const TreeNode* article = sub->child(a);
        WriteArticleLink(lines, article->value(ColTitle), prefix, article->value(ColFileName),
                         baseLocation);
      }
      lines.emplace_back("    </ul>");
    }
    lines.emplace_back("  </ul>");
  }
  lines.emplace_back("</ul>");
}

std::string FindParentCategory(const TreeList& tree, std::string_view subcategory) {
  std::string parent;
  if (text::trimmed(subcategory).empty())
    return parent;
  for (int c = 0; c < tree.topCount(); ++c) {
    const TreeNode* category = tree.top(c);
    for (int s = 0; s < category->childCount(); ++s)
      if (category->child(s)->value(ColTitle) == subcategory)
        parent = category->value(ColTitle);
  }
  return parent;
}

std::optional<PageLines> IndexPage(const TreeList& tree, const std::filesystem::path& baseDir,
                                   std::string_view title, std::string_view subcategory,
                                   std::string_view prefix,
                                   const std::function<void()>& perCategory) {
  if (tree.empty())
    return std::nullopt;
  std::optional<PageTemplate> page = ReadPageTemplate(baseDir);
  if (!page)
    return std::nullopt;
  PageLines out{FindPageFile(title), std::move(page->head)};
  const bool forSubcategory = !text::trimmed(subcategory).empty();
  FillPageHeader(out.lines, forSubcategory ? subcategory : title, title);
  WriteArticleList(out.lines, tree, title, prefix, subcategory, BaseLocation(baseDir), perCategory);
  out.lines.insert(out.lines.end(), std::make_move_iterator(page->tail.begin()),
                   std::make_move_iterator(page->tail.end()));
  return out;
}

} // namespace ql::pages
