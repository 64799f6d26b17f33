#pragma once

#include "core/catalogue/tree_list.h"

#include <string_view>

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

} // namespace ql
