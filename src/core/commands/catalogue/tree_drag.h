#pragma once

#include "core/catalogue/tree_list.h"

#include <string>

namespace ql {

struct MainState;
class Ui;

// The status-bar field pnStatusLarge: an image of the main image list (-1
// for none) and a UTF-8 caption.
struct StatusField {
  int image = -1;
  std::string caption;
};

inline constexpr int kRefusedDropImage = 40;

// Drag over a node of tlMain. `decided` is false when nothing is selected;
// then the window keeps its previous answer and status.
struct DragOverAnswer {
  bool decided = false;
  bool accept = false;
  StatusField status;
};

// Allowed when every selected node lies exactly one level below `target`
// (articles onto a subcategory, subcategories onto a category); accepted only
// for drags that start in tlMain itself.
DragOverAnswer TreeDragOver(const TreeList& tree, const TreeNode* target, bool sourceIsTree);

// The drop: the selected nodes become the last children of `target`, keeping
// every column; counts follow, the tree is re-sorted, the step recorded and
// nothing stays selected. A drop that breaks the levels is refused.
void TreeDragDrop(MainState& state, Ui& ui, TreeNode* target);

} // namespace ql
