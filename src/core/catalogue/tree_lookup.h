#pragma once

#include "core/catalogue/tree_list.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ql {

// The title of the last article (tree order) whose file name equals `fileName`
// trimmed and ignoring letter case.
std::optional<std::string> ArticleTitleOfFile(const TreeList& tree, std::string_view fileName);

// Subcategory titles of the first category with that title, in tree order.
std::vector<std::string> ListSubCategories(const TreeList& tree, std::string_view category);

int SubCategoryTotal(const TreeList& tree);

// The first category (tree order) with the title's TitleKey.
TreeNode* FindCategory(const TreeList& tree, std::string_view title);
// The first child of `parent` with the title's TitleKey.
TreeNode* FindChild(const TreeNode& parent, std::string_view title);

// Titles of the categories that have at least one subcategory, tree order.
std::vector<std::string> CategoriesWithSubCategories(const TreeList& tree);

// The category of a node: itself, its parent or its grandparent.
const TreeNode* CategoryOf(const TreeNode& node);

} // namespace ql
