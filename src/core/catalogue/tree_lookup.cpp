/*
 * Answers read-only questions about the tree: finding nodes by title, an article's title by its
 * file name, and subcategory lists and totals. Title searches build the wanted key once and
 * compare it with a key made for each candidate, stopping at the first match. Returned titles are
 * copies, while returned nodes still belong to the tree.
 */
#include "core/catalogue/tree_lookup.h"

#include "core/catalogue/tree_ops.h"
#include "core/text/title_key.h"

namespace ql {

TreeNode* FindCategory(const TreeList& tree, std::string_view title) {
  const std::string key = text::titleKey(title);
  for (int c = 0; c < tree.topCount(); ++c)
    if (text::titleKey(tree.top(c)->value(ColTitle)) == key)
      return tree.top(c);
  return nullptr;
}

TreeNode* FindChild(const TreeNode& parent, std::string_view title) {
  const std::string key = text::titleKey(title);
  for (int i = 0; i < parent.childCount(); ++i)
    if (text::titleKey(parent.child(i)->value(ColTitle)) == key)
      return parent.child(i);
  return nullptr;
}

std::optional<std::string> ArticleTitleOfFile(const TreeList& tree, std::string_view fileName) {
  const std::string_view wanted = text::trimmed(fileName);
  if (wanted.empty() || tree.empty())
    return std::nullopt;
  // Each later match overwrites the earlier one, so the last wins. An article with an empty title
  // still gives a value, unlike no match at all.
  std::optional<std::string> title;
  tree.forEachNode([&](TreeNode* node) {
    if (node->level() == kArticleLevel &&
        text::sameTextIgnoringCase(text::trimmed(node->value(ColFileName)), wanted))
      title = node->value(ColTitle);
  });
  return title;
}

std::vector<std::string> ListSubCategories(const TreeList& tree, std::string_view category) {
  std::vector<std::string> titles;
  // FindCategory has no check for a blank title, so it is made here.
  if (text::trimmed(category).empty() || tree.empty())
    return titles;
  if (const TreeNode* node = FindCategory(tree, category))
    for (int i = 0; i < node->childCount(); ++i)
      titles.emplace_back(node->child(i)->value(ColTitle));
  return titles;
}

int SubCategoryTotal(const TreeList& tree) {
  int total = 0;
  for (int c = 0; c < tree.topCount(); ++c)
    total += tree.top(c)->childCount();
  return total;
}

std::vector<std::string> CategoriesWithSubCategories(const TreeList& tree) {
  std::vector<std::string> titles;
  for (int c = 0; c < tree.topCount(); ++c)
    if (tree.top(c)->childCount() > 0)
      titles.emplace_back(tree.top(c)->value(ColTitle));
  return titles;
}

// Climbs to the top level; a category returns itself, so the result is not null.
const TreeNode* CategoryOf(const TreeNode& node) {
  const TreeNode* category = &node;
  while (category->parent() != nullptr)
    category = category->parent();
  return category;
}

} // namespace ql
