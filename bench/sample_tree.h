#pragma once

#include "core/catalogue/tree_list.h"

#include <string>

namespace ql::bench {

struct TreeShape {
  int categories = 20;
  int subsPerCategory = 50;
  int articlesPerSub = 100;
  int articles() const { return categories * subsPerCategory * articlesPerSub; }
};

// A catalogue that looks like a grown archive: Russian Windows-1251 titles of
// 30 to 60 bytes, file names like "articles/cat07/sub0123/a042.html", counts
// set, and a share of the articles marked or viewed. The same every run.
void BuildSampleTree(TreeList& tree, const TreeShape& shape);

// Nine article titles in ten gain " " + `word` (Windows-1251) at their end,
// so that a search for it finds hits all over the tree.
void AddWordToMostTitles(TreeList& tree, const std::string& word);

} // namespace ql::bench
