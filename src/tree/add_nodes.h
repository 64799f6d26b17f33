#pragma once

#include "tree/tree_list.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ql {

struct MainState;

// Titles and file names are in the archive's code page. No title rule is
// checked here: callers check titles first.

// Appends a category with count "0", sorts, and makes it the one selected
// and focused node.
TreeNode* AddCategoryNode(MainState& state, std::string_view title);

// Appends a subcategory to the first category with that title; nothing when
// there is none. With `select` the category is expanded and the new node
// becomes the one selected and focused.
TreeNode* AddSubCategoryNode(MainState& state, std::string_view subCategory,
                             std::string_view category, bool select);

// Creates the category and the subcategory when missing and appends the
// article. Nothing is added when the subcategory title belongs to another
// category.
TreeNode* AddArticleByPath(MainState& state, std::string_view title, std::string_view subCategory,
                           bool select, std::string_view mark, std::string_view fileName,
                           std::string_view category);

// Same, leaving the re-sorting to the caller: for commands that add many
// articles and sort once at the end.
TreeNode* AddArticleUnsorted(MainState& state, std::string_view title, std::string_view subCategory,
                             bool select, std::string_view mark, std::string_view fileName,
                             std::string_view category);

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
