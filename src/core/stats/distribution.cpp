/*
 * Builds title-and-count rows by walking the top nodes or their children, then gets each count by
 * looking the title up again by its key. Because the count comes from the title and not from the
 * node being walked, nodes whose titles share a key all show the count of the first match.
 */
#include "core/stats/distribution.h"

#include "core/catalogue/tree_ops.h"

#include <algorithm>

namespace ql::stats {

int ArticleCount(const TreeList& tree, std::string_view title, bool category) {
  const TreeNode* node = FindByTitleKey(tree, title, category ? kCategoryLevel : kSubCategoryLevel);
  if (node == nullptr)
    return 0;
  if (!category)
    return node->childCount();
  int articles = 0;
  for (int s = 0; s < node->childCount(); ++s)
    articles += node->child(s)->childCount();
  return articles;
}

std::vector<DistributionRow> Distribution(const TreeList& tree, bool categories) {
  std::vector<DistributionRow> rows;
  for (int c = 0; c < tree.topCount(); ++c) {
    const TreeNode* category = tree.top(c);
    if (categories) {
      rows.push_back({std::string(category->value(ColTitle)),
                      ArticleCount(tree, category->value(ColTitle), true)});
      continue;
    }
    for (int s = 0; s < category->childCount(); ++s) {
      const std::string_view title = category->child(s)->value(ColTitle);
      rows.push_back({std::string(title), ArticleCount(tree, title, false)});
    }
  }
  // Titles compare byte by byte, so "Z" comes before "a"; equal titles keep their tree order.
  std::stable_sort(
      rows.begin(), rows.end(),
      [](const DistributionRow& a, const DistributionRow& b) { return a.title < b.title; });
  return rows;
}

} // namespace ql::stats
