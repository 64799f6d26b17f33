/*
 * Shows the tree in the left panel, expands or collapses it and sets its sort order. The sort
 * commands keep the order as a direction on each column and then have SortTree apply it. Expanding
 * and collapsing bring the tree into view first.
 */
#include "core/commands/catalogue/tree_display_commands.h"

namespace ql {
namespace {

// Clears the direction of the other columns, so that one column at most is active.
void sortOnly(MainState& state, int column, SortDirection direction) {
  for (int c = 0; c < kColumnCount; ++c)
    state.tree.setSortDirection(c, c == column ? direction : SortDirection::None);
  SortTree(state.tree);
}

// An unsorted column counts as not ascending and becomes Up.
SortDirection flipped(SortDirection direction) {
  return direction == SortDirection::Up ? SortDirection::Down : SortDirection::Up;
}

} // namespace

bool TreePanelShown(const LeftPanel& panel) {
  return panel.menuPageShown && panel.width > kHiddenPanelWidth;
}

bool TreeListEnabled(const LeftPanel& panel) {
  return !panel.menuPageShown || panel.width < kHiddenPanelWidth;
}

void ShowTreeList(MainState& state, LeftPanel& panel) {
  if (!TreeListEnabled(panel))
    return;
  panel.menuPageShown = true;
  // Only a collapsed panel gets the default width; a width the panel already has is kept when just
  // the page changes.
  if (panel.width < kHiddenPanelWidth)
    panel.width = kTreePanelWidth;
  RefreshSelectedImages(state.tree);
}

bool ExpandCollapseEnabled(const MainState& state) {
  return !state.tree.empty();
}

void ExpandAll(MainState& state, LeftPanel& panel) {
  // Does nothing when the tree is already in view.
  ShowTreeList(state, panel);
  state.tree.fullExpand();
}

void CollapseAll(MainState& state, LeftPanel& panel) {
  ShowTreeList(state, panel);
  state.tree.fullCollapse();
}

bool SortEnabled(const MainState& state, const LeftPanel& panel) {
  return !state.tree.empty() && TreePanelShown(panel);
}

void SortByName(MainState& state) {
  sortOnly(state, ColTitle, SortDirection::Up);
}

void SortByCount(MainState& state) {
  sortOnly(state, ColCount, SortDirection::Up);
}

void FlipSortOrder(MainState& state) {
  // Flips the first of the two columns that has a direction. If neither has one, the tree keeps
  // its order.
  for (const int column : {ColTitle, ColCount}) {
    const SortDirection direction = state.tree.sortDirection(column);
    if (direction != SortDirection::None) {
      state.tree.setSortDirection(column, flipped(direction));
      SortTree(state.tree);
      return;
    }
  }
}

void HeaderClickSort(MainState& state, int column, bool ctrl) {
  if (column != ColTitle && column != ColCount)
    return;
  // Ctrl only clears this column's direction; without a new sort the rows stay where they are.
  if (ctrl) {
    state.tree.setSortDirection(column, SortDirection::None);
    return;
  }
  const SortDirection now = state.tree.sortDirection(column);
  // The first click on a column sorts it Up, the next Down, then Up again.
  sortOnly(state, column, now == SortDirection::Up ? SortDirection::Down : SortDirection::Up);
}

} // namespace ql
