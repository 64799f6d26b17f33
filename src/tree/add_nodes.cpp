/*
 * Adds categories, subcategories and articles to the three-level tree and answers lookups by title
 * or file name. Both public article functions go through appendArticle, which creates missing
 * parents with the two other add functions and then looks them up again by title. Additions keep
 * the parent's count in step, and the selecting paths also refresh the status counts.
 */
#include "tree/add_nodes.h"

#include "app/main_state.h"
#include "text/title_key.h"
#include "tree/tree_ops.h"

namespace ql {
namespace {

// Clearing comes first, so that `node` ends up as the one selected node.
void focusOnly(TreeList& tree, TreeNode* node) {
  tree.clearSelection();
  tree.setFocused(node);
  tree.select(node);
}

// Even with `sort` false the tree is sorted when a parent has to be created, since both parent
// functions sort. `sort` governs only the pass after the article is appended.
TreeNode* appendArticle(MainState& state, std::string_view title, std::string_view subCategory,
                        bool select, std::string_view mark, std::string_view fileName,
                        std::string_view category, bool sort) {
  TreeList& tree = state.tree;
  if (!CategoryExists(tree, category))
    AddCategoryNode(state, category);
  // The existence test gets no category, so a subcategory title used under another category also
  // counts as present. Nothing is created then, the FindChild below finds no such child, and the
  // result is null.
  if (!SubCategoryExists(tree, subCategory))
    AddSubCategoryNode(state, subCategory, category, false);
  if (text::trimmed(category).empty() || tree.empty())
    return nullptr;
  // Parents are looked up again because they may have existed before or just been created; either
  // way the article goes to the first match.
  TreeNode* categoryNode = FindCategory(tree, category);
  TreeNode* sub = categoryNode == nullptr ? nullptr : FindChild(*categoryNode, subCategory);
  if (sub == nullptr)
    return nullptr;
  TreeNode* article = tree.appendChild(sub);
  article->setValue(ColTitle, std::string(title));
  article->setValue(ColFileName, std::string(fileName));
  article->setValue(ColState, std::string(mark));
  AdjustCount(*sub, 1);
  // `sub` and `article` are used after this, so sorting has to leave the node pointers valid.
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

// Titles are compared by key, not byte for byte; the wanted key is computed once before the scan.
TreeNode* FindCategory(const TreeList& tree, std::string_view title) {
  const std::string key = text::titleKey(title);
  for (int c = 0; c < tree.topCount(); ++c)
    if (text::titleKey(tree.top(c)->value(ColTitle)) == key)
      return tree.top(c);
  return nullptr;
}

// Looks at direct children only, so the same title under another parent is not found.
TreeNode* FindChild(const TreeNode& parent, std::string_view title) {
  const std::string key = text::titleKey(title);
  for (int i = 0; i < parent.childCount(); ++i)
    if (text::titleKey(parent.child(i)->value(ColTitle)) == key)
      return parent.child(i);
  return nullptr;
}

TreeNode* AddCategoryNode(MainState& state, std::string_view title) {
  TreeList& tree = state.tree;
  TreeNode* node = tree.appendTop();
  node->setValue(ColTitle, std::string(title));
  node->setValue(ColCount, "0");
  SortTree(tree);
  // There is no `select` switch here: a category created on the way to an article takes the
  // selection even if the article is added unselected.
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
  // A category's count is of its subcategories; a subcategory's count, raised in appendArticle, is
  // of its articles.
  AdjustCount(*categoryNode, 1);
  SortTree(tree);
  // Without `select`, neither the selection nor the status counts are touched, which leaves that
  // refresh to the caller.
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

TreeNode* AddArticleUnsorted(MainState& state, std::string_view title, std::string_view subCategory,
                             bool select, std::string_view mark, std::string_view fileName,
                             std::string_view category) {
  return appendArticle(state, title, subCategory, select, mark, fileName, category, false);
}

std::optional<std::string> ArticleTitleOfFile(const TreeList& tree, std::string_view fileName) {
  const std::string_view wanted = text::trimmed(fileName);
  // A blank name gives no title; otherwise it would equal the blank file name of an article that
  // has none.
  if (wanted.empty() || tree.empty())
    return std::nullopt;
  std::optional<std::string> title;
  tree.forEachNode([&](TreeNode* node) {
    // Each match overwrites the one before, which is why the last article in tree order wins.
    if (node->level() == kArticleLevel &&
        text::sameTextIgnoringCase(text::trimmed(node->value(ColFileName)), wanted))
      title = node->value(ColTitle);
  });
  return title;
}

std::vector<std::string> ListSubCategories(const TreeList& tree, std::string_view category) {
  std::vector<std::string> titles;
  if (text::trimmed(category).empty() || tree.empty())
    return titles;
  // An unknown category gives the same empty list as one without subcategories.
  if (const TreeNode* node = FindCategory(tree, category))
    for (int i = 0; i < node->childCount(); ++i)
      titles.push_back(node->child(i)->value(ColTitle));
  return titles;
}

int SubCategoryTotal(const TreeList& tree) {
  int total = 0;
  // Adds up the real children, not the stored count texts: categories with 2 and 3 subcategories
  // give 5.
  for (int c = 0; c < tree.topCount(); ++c)
    total += tree.top(c)->childCount();
  return total;
}

std::vector<std::string> CategoriesWithSubCategories(const TreeList& tree) {
  std::vector<std::string> titles;
  for (int c = 0; c < tree.topCount(); ++c)
    if (tree.top(c)->childCount() > 0)
      titles.push_back(tree.top(c)->value(ColTitle));
  return titles;
}

const TreeNode* CategoryOf(const TreeNode& node) {
  const TreeNode* category = &node;
  // Relies on top nodes having no parent; a category therefore returns itself.
  while (category->parent() != nullptr)
    category = category->parent();
  return category;
}

} // namespace ql
