#pragma once

#include "core/catalogue/tree_list.h"

#include <string_view>

namespace ql {

// Each clears the selection, finds the first node of its level (tree
// order) with the title's TitleKey, expands the node's ancestors one level
// and focuses and selects it. Returns the node, or nullptr.
TreeNode* SelectCategoryByTitle(TreeList& tree, std::string_view title, bool expand);
TreeNode* SelectSubCategoryByTitle(TreeList& tree, std::string_view title, bool expand);
// Also flags the article as viewed.
TreeNode* SelectArticleByTitle(TreeList& tree, std::string_view title);
// Level 0 and 1 are not expanded.
TreeNode* SelectNodeByLevel(TreeList& tree, int level, std::string_view title);

// Deletes every node, view state with them; listeners hear one reset.
void ClearTreeList(TreeList& list);

} // namespace ql
