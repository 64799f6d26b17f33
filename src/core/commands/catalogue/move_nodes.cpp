/*
 * Updates an article's row in the tree or re-creates it under another subcategory, keeping the old
 * parent's count in step. Both article entry points share one helper and differ only in whether it
 * sorts. When the subcategory changes, the old parent's count is lowered, the node is deleted and
 * the add functions build a new one, so callers must go on with the returned pointer and not the
 * one they passed in.
 */
#include "core/commands/catalogue/move_nodes.h"

#include "core/catalogue/tree_lookup.h"
#include "core/catalogue/tree_ops.h"
#include "core/commands/catalogue/add_nodes.h"
#include "core/ports/text_measure.h"
#include "core/state/main_state.h"
#include "core/text/cp1251.h"
#include "core/text/title_key.h"

namespace ql {
namespace {

TreeNode* update(MainState& state, TreeNode* article, std::string_view title, bool select,
                 std::string_view mark, std::string_view fileName, std::string_view oldSubCategory,
                 std::string_view category, std::string_view subCategory, bool sort) {
  TreeList& tree = state.tree;
  if (article == nullptr || text::trimmed(subCategory).empty() || text::trimmed(category).empty() ||
      tree.empty())
    return nullptr;
  // The comparison is exact, so a subcategory that differs only in letter case takes the re-create
  // path. The in-place path below makes no use of `select`.
  if (oldSubCategory != subCategory) {
    // The target is looked up before anything changes: if it is missing, the old article and its
    // parent's count stay as they were.
    const TreeNode* categoryNode = FindCategory(tree, category);
    if (categoryNode == nullptr || categoryNode->childCount() == 0 ||
        FindChild(*categoryNode, subCategory) == nullptr)
      return nullptr;
    // Has to run before deleteNode, since the parent is reached through the article.
    if (TreeNode* parent = article->parent())
      LowerCount(*parent);
    // The article may be one of the texts passed in: keep copies.
    const std::string t(title), m(mark), f(fileName), c(category), s(subCategory);
    tree.deleteNode(article);
    return sort ? AddArticleByPath(state, t, s, select, m, f, c)
                : AddArticleUnsorted(state, t, s, select, m, f, c);
  }
  article->setValue(ColTitle, std::string(title));
  article->setValue(ColFileName, std::string(fileName));
  article->setValue(ColState, std::string(mark));
  StoreNodeImage(tree, *article);
  // Title, file name and mark play no part in an order by count, so that order still holds and the
  // sort is skipped.
  if (sort && !SortedByCount(tree))
    SortTree(tree);
  return article;
}

} // namespace

bool SortedByCount(const TreeList& tree) {
  for (int column = 0; column < kColumnCount; ++column)
    if (tree.sortDirection(column) != SortDirection::None)
      return column == ColCount;
  return false;
}

void LowerCount(TreeNode& parent) {
  const std::string_view count = text::trimmed(parent.value(ColCount));
  int value = CountValue(count);
  // CountValue gives 0 both for "0" and for text it can't read. An unreadable count is taken as 1,
  // so 0 is stored below.
  if (value == 0 && count != "0")
    value = 1;
  parent.setValue(ColCount, std::to_string(value - 1));
}

TreeNode* UpdateArticleNode(MainState& state, TreeNode* article, std::string_view title,
                            bool select, std::string_view mark, std::string_view fileName,
                            std::string_view oldSubCategory, std::string_view category,
                            std::string_view subCategory) {
  return update(state, article, title, select, mark, fileName, oldSubCategory, category,
                subCategory, true);
}

TreeNode* UpdateArticleNodeUnsorted(MainState& state, TreeNode* article, std::string_view title,
                                    bool select, std::string_view mark, std::string_view fileName,
                                    std::string_view oldSubCategory, std::string_view category,
                                    std::string_view subCategory) {
  return update(state, article, title, select, mark, fileName, oldSubCategory, category,
                subCategory, false);
}

std::string FitTextToWidth(std::string text, int width, const TextMeasure& measure) {
  if (text::trimmed(text).empty())
    return text;
  bool cut = false;
  while (measure.textWidth(text::toUtf8(text)) > width) {
    // Stops the cutting while some text is left: ten characters go to 7, 4 and then 1, where the
    // loop ends even if the text is still too wide.
    if (text.size() < 4)
      break;
    text.resize(text.size() - 3);
    cut = true;
  }
  // Text that is still too wide at that floor gets no dots.
  if (cut && measure.textWidth(text::toUtf8(text)) <= width)
    text += "...";
  return text;
}

} // namespace ql
