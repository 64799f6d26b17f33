/*
 * Moves the selected articles or subcategories to a place chosen in the move dialog. MoveSelected
 * checks the selection and hands it to one of two routines, which fill the form, stop when nothing
 * would change, and otherwise move the nodes one by one while reporting progress. Articles are
 * moved through the article update; subcategories are built anew under the target with copies of
 * their articles, and the old ones are deleted at the end. Both routines sort once after the loop
 * and then record one step.
 */
#include "core/commands/catalogue/move_command.h"

#include "core/catalogue/tree_lookup.h"
#include "core/catalogue/tree_ops.h"
#include "core/commands/catalogue/add_nodes.h"
#include "core/commands/catalogue/move_nodes.h"
#include "core/commands/history/tree_steps.h"
#include "core/forms/edit_messages.h"
#include "core/forms/move_form.h"
#include "core/ports/edit_dialogs.h"
#include "core/ports/text_measure.h"
#include "core/state/main_state.h"
#include "core/text/cp1251.h"
#include "core/text/title_key.h"

#include <algorithm>
#include <vector>

namespace ql {
namespace {

// A copy of the selection, since moving nodes changes the selection in the tree while the loops
// still run over it.
std::vector<TreeNode*> selectedNodes(const TreeList& tree) {
  std::vector<TreeNode*> nodes;
  for (int i = 0; i < tree.selectedCount(); ++i)
    nodes.push_back(tree.selected(i));
  return nodes;
}

bool sameTitle(std::string_view a, std::string_view b) {
  return text::titleKey(a) == text::titleKey(b);
}

// One node adds nothing to the caption; three add " [3]".
std::string countSuffix(std::size_t count) {
  return count > 1 ? " [" + std::to_string(count) + "]" : std::string();
}

std::string stepText(std::size_t k, std::size_t n) {
  return std::to_string(k) + " из " + std::to_string(n);
}

void moveArticles(MainState& state, Ui& ui, EditDialogs& dialogs, const TextMeasure& measure) {
  TreeList& tree = state.tree;
  const TreeNode* first = tree.selected(0);
  MoveForm form(state);
  form.cbCats.setItems(CategoriesWithSubCategories(tree));
  if (!form.cbCats.selectText(CategoryOf(*first)->value(ColTitle)))
    form.cbCats.selectFirst();
  form.cbSubCats.setItems(ListSubCategories(tree, form.cbCats.selectedBytes()));
  if (!form.cbSubCats.items.empty() && !form.cbSubCats.selectText(first->parent()->value(ColTitle)))
    form.cbSubCats.selectFirst();
  const std::vector<TreeNode*> nodes = selectedNodes(tree);
  form.caption += countSuffix(nodes.size());
  if (!dialogs.showMove(form) || !form.cbCats.hasSelection() || !form.cbSubCats.hasSelection())
    return;
  const std::string category = form.cbCats.selectedBytes();
  const std::string subCategory = form.cbSubCats.selectedBytes();
  // Nothing to do only when every article already lies there; a selection
  // from several subcategories still gathers in the chosen one.
  if (std::all_of(nodes.begin(), nodes.end(), [&](const TreeNode* node) {
        return sameTitle(node->parent()->value(ColTitle), subCategory) &&
               sameTitle(node->parent()->parent()->value(ColTitle), category);
      }))
    return;

  // Copied now because the loop may delete the first node before the step is recorded.
  const std::string firstTitle(first->value(ColTitle));
  const std::size_t n = nodes.size();
  ui.progressOpen("Перемещение");
  for (std::size_t k = 1; k <= n; ++k) {
    TreeNode* node = nodes[k - 1];
    ui.progressOuter(static_cast<int>(k), static_cast<int>(n));
    ui.progressInner(static_cast<int>(k), static_cast<int>(n));
    if (ui.progressTextWanted())
      ui.progressText(stepText(k, n),
                      text::toUtf8(FitTextToWidth(std::string(node->value(ColTitle)),
                                                  measure.progressTextWidth(), measure)));
    // Copies: the node goes away when it is re-created elsewhere.
    const std::string title(node->value(ColTitle));
    const std::string mark(node->value(ColState));
    const std::string file(node->value(ColFileName));
    const std::string oldSub(node->parent()->value(ColTitle));
    // Only the last article asks to be selected, so the selection ends on one node. Sorting is
    // left to the single call after the loop.
    UpdateArticleNodeUnsorted(state, node, title, k == n, mark, file, oldSub, category,
                              subCategory);
    // The remaining pointers in the node list are used after this call, so nothing that runs from
    // it may delete those nodes or replace the tree.
    ui.processEvents();
  }
  ui.progressClose();
  SortTree(tree);
  RecordTreeStep(state, step::kMove, firstTitle + "*" + std::to_string(kArticleLevel));
}

void moveSubCategories(MainState& state, Ui& ui, EditDialogs& dialogs, const TextMeasure& measure) {
  TreeList& tree = state.tree;
  const TreeNode* first = tree.selected(0);
  MoveForm form(state);
  std::vector<std::string> categories;
  // Every category is offered, even one without subcategories, because it can still receive one.
  for (int c = 0; c < tree.topCount(); ++c)
    categories.emplace_back(tree.top(c)->value(ColTitle));
  form.cbCats.setItems(categories);
  if (!form.cbCats.selectText(first->parent()->value(ColTitle)))
    form.cbCats.selectFirst();
  form.hideSubCategories();
  const std::vector<TreeNode*> nodes = selectedNodes(tree);
  form.caption += countSuffix(nodes.size());
  if (!dialogs.showMove(form) || !form.cbCats.hasSelection())
    return;
  const std::string category = form.cbCats.selectedBytes();
  if (std::all_of(nodes.begin(), nodes.end(), [&](const TreeNode* node) {
        return sameTitle(node->parent()->value(ColTitle), category);
      }))
    return;

  const std::string firstTitle(first->value(ColTitle));
  std::vector<std::string> titles;
  // All the old nodes are renamed before anything is created. If "Poems" already lies in the
  // target category, the lookup by title would otherwise find the old node and append the copied
  // articles to the very node being read and later deleted.
  for (TreeNode* node : nodes) {
    titles.emplace_back(node->value(ColTitle));
    node->setValue(ColTitle, std::string(kForDeletePrefix) + titles.back());
  }
  const std::size_t n = nodes.size();
  const int width = measure.progressTextWidth();
  ui.progressOpen("Перемещение");
  for (std::size_t k = 1; k <= n; ++k) {
    const TreeNode* old = nodes[k - 1];
    const std::string& sub = titles[k - 1];
    const int m = old->childCount();
    ui.progressOuter(static_cast<int>(k), static_cast<int>(n));
    ui.progressInner(0, m);
    ui.progressText(stepText(k, n), "");
    AddSubCategoryNode(state, sub, category, false);
    // The category and the new subcategory exist by now, so adding an article triggers no sort
    // here and the child indexes stay valid.
    for (int j = 1; j <= m; ++j) {
      const TreeNode* article = old->child(j - 1);
      ui.progressInner(j, m);
      if (ui.progressTextWanted())
        ui.progressText(stepText(k, n),
                        text::toUtf8(FitTextToWidth(
                            sub + " - " + std::string(article->value(ColTitle)), width, measure)));
      // Of all the copies, only the last article of the last subcategory asks to be selected.
      AddArticleUnsorted(state, article->value(ColTitle), sub, k == n && j == m,
                         article->value(ColState), article->value(ColFileName), category);
      ui.processEvents();
    }
  }
  // Deleting waits until all the articles are copied. The parent's count is lowered first, while
  // the node can still name its parent. A category that held 4 and gets one of its own
  // subcategories rebuilt goes to 5 and back to 4.
  for (TreeNode* old : nodes) {
    LowerCount(*old->parent());
    tree.deleteNode(old);
  }
  ui.progressClose();
  SortTree(tree);
  RecordTreeStep(state, step::kMove, firstTitle + "*" + std::to_string(kSubCategoryLevel));
}

} // namespace

void MoveSelected(MainState& state, Ui& ui, EditDialogs& dialogs, const TextMeasure& measure) {
  TreeList& tree = state.tree;
  const TreeNode* first = tree.selected(0);
  if (first == nullptr || first->level() == kCategoryLevel)
    return;
  // A subcategory needs a second category to go to, and an article needs a second subcategory.
  if (first->level() == kSubCategoryLevel && tree.topCount() < 2) {
    ShowMessage(ui, msg::kOnlyOneCategory);
    return;
  }
  if (first->level() == kArticleLevel && SubCategoryTotal(tree) == 1) {
    ShowMessage(ui, msg::kOnlyOneSubCategory);
    return;
  }
  // The first node's level picks the routine, and both routines reach up through a fixed number of
  // parents, so every other node must have that same level.
  for (int i = 1; i < tree.selectedCount(); ++i) {
    if (tree.selected(i)->level() != first->level()) {
      ShowMessage(ui, msg::kMixedLevels);
      return;
    }
  }
  if (first->level() == kArticleLevel)
    moveArticles(state, ui, dialogs, measure);
  else
    moveSubCategories(state, ui, dialogs, measure);
  // This also runs when the dialog was cancelled or nothing had to move.
  UpdateStatusCounts(state);
}

// Only the first selected node is looked at; a mixed selection leaves the action enabled and is
// refused with a message when it runs.
bool MoveEnabled(const MainState& state, const ViewFacts& view) {
  const TreeNode* first = state.tree.selected(0);
  return first != nullptr && TreePanelShown(view) && first->level() != kCategoryLevel;
}

} // namespace ql
