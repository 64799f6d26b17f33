/*
 * Turns a title into a focused, selected node. The select functions drop the old selection first,
 * look the title up at one level, and pass the result, null included, to focusAndSelect. A title
 * that is not found therefore returns nullptr with the old selection already cleared.
 */
#include "core/catalogue/tree_select.h"

#include "core/catalogue/tree_ops.h"
#include "core/text/title_key.h"

#include <string>

namespace ql {
namespace {

TreeNode* focusAndSelect(TreeList& tree, TreeNode* node, bool expand) {
  if (node == nullptr)
    return nullptr;
  // Opens the way from the nearest ancestor up to the top; the node itself opens only when
  // `expand` is set.
  for (TreeNode* parent = node->parent(); parent != nullptr; parent = parent->parent())
    tree.expand(parent, false);
  if (expand)
    tree.expand(node, false);
  tree.setFocused(node);
  tree.select(node);
  return node;
}

} // namespace

TreeNode* SelectCategoryByTitle(TreeList& tree, std::string_view title, bool expand) {
  tree.clearSelection();
  return focusAndSelect(tree, FindByTitleKey(tree, title, kCategoryLevel), expand);
}

TreeNode* SelectSubCategoryByTitle(TreeList& tree, std::string_view title, bool expand) {
  tree.clearSelection();
  return focusAndSelect(tree, FindByTitleKey(tree, title, kSubCategoryLevel), expand);
}

TreeNode* SelectArticleByTitle(TreeList& tree, std::string_view title) {
  tree.clearSelection();
  TreeNode* article = focusAndSelect(tree, FindByTitleKey(tree, title, kArticleLevel), false);
  // Runs after focus and selection, so listeners hear this valueChanged last.
  if (article != nullptr)
    article->setValue(ColLook, std::string(kViewed));
  return article;
}

TreeNode* SelectNodeByLevel(TreeList& tree, int level, std::string_view title) {
  switch (level) {
  case kCategoryLevel:
    return SelectCategoryByTitle(tree, title, false);
  case kSubCategoryLevel:
    return SelectSubCategoryByTitle(tree, title, false);
  case kArticleLevel:
    return SelectArticleByTitle(tree, title);
  // An unknown level returns before any clearSelection, so the current selection stays.
  default:
    return nullptr;
  }
}

void ClearTreeList(TreeList& list) {
  // Deleting node by node shifts the rest each time: quadratic for the
  // result list of a search that found most of the archive.
  list.beginUpdate();
  list.clear();
  list.endUpdate();
}

} // namespace ql
