#pragma once

#include "core/catalogue/tree_list.h"

#include <string>
#include <string_view>
#include <vector>

namespace ql::stats {

// For a category: the articles of the subcategories of the first category
// with this title's key; for a subcategory: the articles of the first
// subcategory with it. 0 when there is none. Child counts, not ColCount.
int ArticleCount(const TreeList& tree, std::string_view title, bool category);

// One row of the distribution list (tlCats); Windows-1251 title.
struct DistributionRow {
  std::string title;
  int articles = 0;
};
// One row per category, or per subcategory of every category, sorted by
// title.
std::vector<DistributionRow> Distribution(const TreeList& tree, bool categories);

} // namespace ql::stats
