#pragma once

#include "core/catalogue/tree_list.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ql {

// Levels of ArticleTree.
inline constexpr int kCategoryLevel = 0;
inline constexpr int kSubCategoryLevel = 1;
inline constexpr int kArticleLevel = 2;

// Article marks kept in ColState.
inline constexpr std::string_view kMarkFavorite = "1";
inline constexpr std::string_view kMarkNew = "2";
inline constexpr std::string_view kMarkRead = "3";
inline constexpr std::string_view kViewed = "yes";

// The four characters that separate the fields of history entries.
inline constexpr std::string_view kForbiddenTitleChars = "*^~`";

// Gives the columns of tlMain and tlSearch their captions; the sort
// comparison tells the count column by its empty caption.
void SetupMainColumns(TreeList& tree);
void SetupSearchColumns(TreeList& found);

// Compares two nodes by the first column that has a sort direction:
// negative, zero or positive.
int CompareNodes(const TreeList& list, const TreeNode& a, const TreeNode& b);

// The first column that has a sort direction (kColumnCount for none), the
// direction, and whether the column is compared by its bytes (it has a
// caption) or as a number.
struct ListOrder {
  int column = kColumnCount;
  bool up = true;
  bool byText = true;
};
ListOrder SortOrderOf(const TreeList& list);

// Re-orders every sibling list of the tree by its active sort column.
void SortTree(TreeList& list);
// Puts nodes of any list in the order SortTree gives siblings of `list`.
void SortLike(const TreeList& list, std::vector<const TreeNode*>& nodes);

// Icon of an article with this mark, not highlighted.
std::int32_t MarkImageIndex(std::string_view mark);
// Icon of a node, including the +1 of the highlighted pair when the node is
// hot-tracked, selected or focused.
std::int32_t NodeImageIndex(const TreeList& list, const TreeNode& node);
// The change-node handler: stores the icon as image and selected index.
void StoreNodeImage(const TreeList& list, TreeNode& node);
void RefreshSelectedImages(TreeList& list);

struct StatusCounts {
  int categories = 0;
  int subCategories = 0;
  int articles = 0;
  // Status-bar captions, UTF-8.
  std::string categoriesText() const;
  std::string subCategoriesText() const;
  std::string articlesText() const;
};
StatusCounts CountTree(const TreeList& tree);

// Sets ColCount of every category and subcategory from the structure, then
// sorts.
void RecountTree(TreeList& tree);

// Integer value of a count text, 0 when it is not a number.
int CountValue(std::string_view text);
// Adds `delta` to the ColCount of a category or subcategory.
void AdjustCount(TreeNode& node, int delta);

// The first node of the level, in tree order, with the title's TitleKey;
// nullptr for an empty title or no match.
TreeNode* FindByTitleKey(const TreeList& tree, std::string_view title, int level);

bool IsValidTitle(std::string_view title);
bool CategoryExists(const TreeList& tree, std::string_view title);
bool SubCategoryExists(const TreeList& tree, std::string_view title);
bool ArticleExists(const TreeList& tree, std::string_view title);

// ColState of the first article (display order) whose file name matches
// exactly; empty when there is none.
std::string MarkOfFile(const TreeList& tree, std::string_view fileName);
// Copies every mark of the tree into the result list, matched by file name.
void SyncFoundMarks(const TreeList& tree, ResultList& found);

// A colour as 0xRRGGBB.
using Rgb = std::uint32_t;
// Each channel c becomes c + (255 - c) * percent / 100, rounded half to even.
Rgb LightenColor(Rgb colour, int percent);

} // namespace ql
