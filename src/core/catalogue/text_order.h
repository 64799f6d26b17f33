#pragma once

#include "core/catalogue/tree_list.h"

namespace ql {

// Puts the nodes in order of one column's bytes, ascending or descending,
// in exactly the order std::stable_sort by the values' operator< gives:
// equal values keep their order. Long lists are sorted on up to `threads`
// threads (0: one per core).
void StableSortByText(TreeNode** begin, TreeNode** end, int column, bool ascending,
                      unsigned threads = 0);

} // namespace ql
