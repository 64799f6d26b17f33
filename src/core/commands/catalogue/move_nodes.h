#pragma once

#include "core/catalogue/tree_list.h"

#include <string>
#include <string_view>

namespace ql {

struct MainState;
class TextMeasure;

// Title prefix of the old subcategory nodes while a subcategory move runs,
// so that title lookups find only the new node.
inline constexpr std::string_view kForDeletePrefix = "_for_del_";

// Changes an article in place when the subcategory stays (`oldSubCategory`
// equals `subCategory` exactly), else re-creates it in the subcategory of
// that category; returns the article node afterwards (nullptr when nothing
// was done). Texts are in the archive's code page.
TreeNode* UpdateArticleNode(MainState& state, TreeNode* article, std::string_view title,
                            bool select, std::string_view mark, std::string_view fileName,
                            std::string_view oldSubCategory, std::string_view category,
                            std::string_view subCategory);

// Same without re-sorting, for commands that sort once at the end.
TreeNode* UpdateArticleNodeUnsorted(MainState& state, TreeNode* article, std::string_view title,
                                    bool select, std::string_view mark, std::string_view fileName,
                                    std::string_view oldSubCategory, std::string_view category,
                                    std::string_view subCategory);

// Shortens a text (archive code page) by three characters at a time until it
// fits `width` pixels, then appends "..." when anything was cut.
std::string FitTextToWidth(std::string text, int width, const TextMeasure& measure);

// True when the active sort column is ColCount.
bool SortedByCount(const TreeList& tree);

// Lowers a parent's ColCount by one; a count that is not a number counts as 1.
void LowerCount(TreeNode& parent);

} // namespace ql
