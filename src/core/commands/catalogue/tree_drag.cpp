/*
 * Answers whether the selected nodes may be dropped on a target and carries out the drop. Both
 * steps use the same level check, and the drop repeats it before it changes anything.
 */
#include "core/commands/catalogue/tree_drag.h"

#include "core/catalogue/tree_ops.h"
#include "core/commands/history/tree_steps.h"
#include "core/forms/edit_messages.h"
#include "core/state/main_state.h"
#include "core/text/cp1251.h"

#include <algorithm>
#include <vector>

namespace ql {
namespace {

// Articles at level 2 need a target at level 1. As the whole selection must lie one level below
// the target, the target can't be a selected node or lie beneath one. An empty selection passes,
// so callers test for that first.
bool levelsFit(const TreeList& tree, const TreeNode& target) {
  for (int i = 0; i < tree.selectedCount(); ++i)
    if (tree.selected(i)->level() != target.level() + 1)
      return false;
  return true;
}

} // namespace

DragOverAnswer TreeDragOver(const TreeList& tree, const TreeNode* target, bool sourceIsTree) {
  DragOverAnswer answer;
  if (tree.selectedCount() == 0)
    return answer;
  answer.decided = true;
  if (target != nullptr && levelsFit(tree, *target)) {
    answer.accept = sourceIsTree;
    answer.status.caption = "Переместить в \"" + text::toUtf8(target->value(ColTitle)) + "\"";
  } else {
    answer.status.image = kRefusedDropImage;
    answer.status.caption = "Сюда переместить нельзя!";
  }
  return answer;
}

void TreeDragDrop(MainState& state, Ui& ui, TreeNode* target) {
  TreeList& tree = state.tree;
  if (tree.selectedCount() == 0 || target == nullptr)
    return;
  if (!levelsFit(tree, *target)) {
    ShowMessage(ui, msg::kBrokenStructure);
    return;
  }
  // Each old parent is noted once, before the moves change what parent() returns.
  std::vector<TreeNode*> parents;
  for (int i = 0; i < tree.selectedCount(); ++i)
    if (TreeNode* parent = tree.selected(i)->parent();
        parent != nullptr && std::find(parents.begin(), parents.end(), parent) == parents.end())
      parents.push_back(parent);
  TreeNode* last = nullptr;
  tree.beginUpdate();
  while (TreeNode* node = tree.selected(0)) {
    // Deselecting the node makes the next one selected(0) and lets the loop end.
    tree.select(node, false);
    tree.moveNode(node, target, MoveMode::LastChild);
    last = node;
  }
  tree.endUpdate();
  SortTree(tree);
  target->setValue(ColCount, std::to_string(target->childCount()));
  // Counts are taken from the real number of children, so a target that is also an old parent just
  // gets the same value twice.
  for (TreeNode* parent : parents)
    parent->setValue(ColCount, std::to_string(parent->childCount()));
  UpdateStatusCounts(state);
  // `last` is set here, since the selection was not empty at the start.
  RecordTreeStep(state, step::kMove,
                 std::string(last->value(ColTitle)) + "*" + std::to_string(last->level()));
}

} // namespace ql
