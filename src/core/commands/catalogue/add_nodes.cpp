/*
 * Appends categories, subcategories and articles to the main tree and keeps the stored counts, the
 * sort order, the selection and the status counts in step with it. Articles go through one shared
 * helper, which creates a missing category or subcategory on the way; its two public callers
 * differ only in whether the tree is sorted afterwards. A null result means that the requested
 * node was not added.
 */
#include "core/commands/catalogue/add_nodes.h"

#include "core/catalogue/tree_lookup.h"
#include "core/catalogue/tree_ops.h"
#include "core/state/main_state.h"
#include "core/text/title_key.h"

namespace ql {
namespace {

void focusOnly(TreeList& tree, TreeNode* node) {
  tree.clearSelection();
  tree.setFocused(node);
  tree.select(node);
}

TreeNode* appendArticle(MainState& state, std::string_view title, std::string_view subCategory,
                        bool select, std::string_view mark, std::string_view fileName,
                        std::string_view category, bool sort) {
  TreeList& tree = state.tree;
  if (!CategoryExists(tree, category))
    AddCategoryNode(state, category);
  // This test gets no category, so a title used under another category counts as existing and no
  // subcategory is made; the child lookup below then finds nothing and the result is null.
  if (!SubCategoryExists(tree, subCategory))
    AddSubCategoryNode(state, subCategory, category, false);
  if (text::trimmed(category).empty() || tree.empty())
    return nullptr;
  TreeNode* categoryNode = FindCategory(tree, category);
  TreeNode* sub = categoryNode == nullptr ? nullptr : FindChild(*categoryNode, subCategory);
  if (sub == nullptr)
    return nullptr;
  TreeNode* article = tree.appendChild(sub);
  article->setValue(ColTitle, std::string(title));
  article->setValue(ColFileName, std::string(fileName));
  article->setValue(ColState, std::string(mark));
  AdjustCount(*sub, 1);
  // The article pointer is used after this, so sorting has to leave nodes at their addresses.
  if (sort)
    SortTree(tree);
  if (select) {
    tree.expand(sub, false);
    focusOnly(tree, article);
    UpdateStatusCounts(state);
  }
  return article;
}

} // namespace

TreeNode* AddCategoryNode(MainState& state, std::string_view title) {
  TreeList& tree = state.tree;
  TreeNode* node = tree.appendTop();
  node->setValue(ColTitle, std::string(title));
  node->setValue(ColCount, "0");
  // A new node is appended last, and sorting moves it to its place before it is focused.
  SortTree(tree);
  focusOnly(tree, node);
  UpdateStatusCounts(state);
  return node;
}

TreeNode* AddSubCategoryNode(MainState& state, std::string_view subCategory,
                             std::string_view category, bool select) {
  TreeList& tree = state.tree;
  if (text::trimmed(category).empty() || tree.empty())
    return nullptr;
  TreeNode* categoryNode = FindCategory(tree, category);
  if (categoryNode == nullptr)
    return nullptr;
  TreeNode* sub = tree.appendChild(categoryNode);
  sub->setValue(ColTitle, std::string(subCategory));
  sub->setValue(ColCount, "0");
  // Counts are kept as values on the parent node, so each append has to raise the parent's count
  // itself.
  AdjustCount(*categoryNode, 1);
  SortTree(tree);
  if (select) {
    tree.expand(categoryNode, false);
    focusOnly(tree, sub);
    UpdateStatusCounts(state);
  }
  return sub;
}

TreeNode* AddArticleByPath(MainState& state, std::string_view title, std::string_view subCategory,
                           bool select, std::string_view mark, std::string_view fileName,
                           std::string_view category) {
  return appendArticle(state, title, subCategory, select, mark, fileName, category, true);
}

// The caller must run SortTree after its last article.
TreeNode* AddArticleUnsorted(MainState& state, std::string_view title, std::string_view subCategory,
                             bool select, std::string_view mark, std::string_view fileName,
                             std::string_view category) {
  return appendArticle(state, title, subCategory, select, mark, fileName, category, false);
}

} // namespace ql
