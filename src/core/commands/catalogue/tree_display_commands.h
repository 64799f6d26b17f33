#pragma once

#include "core/ports/view_facts.h"
#include "core/state/main_state.h"

namespace ql {

// What the tree commands need to know of the left panel.
struct LeftPanel {
  bool menuPageShown = true; // nbMain shows "Menu", not "Search"
  int width = kTreePanelWidth;
};

bool TreePanelShown(const LeftPanel& panel);

// acTreeList: enabled while the tree is not shown; shows it.
bool TreeListEnabled(const LeftPanel& panel);
void ShowTreeList(MainState& state, LeftPanel& panel);

// acExpand, acCollapse: enabled when tlMain has a category.
bool ExpandCollapseEnabled(const MainState& state);
void ExpandAll(MainState& state, LeftPanel& panel);
void CollapseAll(MainState& state, LeftPanel& panel);

// acSortName, acSortCount, acSortOrder.
bool SortEnabled(const MainState& state, const LeftPanel& panel);
void SortByName(MainState& state);
void SortByCount(MainState& state);
void FlipSortOrder(MainState& state);

// A click on the header of ColTitle or ColCount; with Ctrl it unsorts.
void HeaderClickSort(MainState& state, int column, bool ctrl);

} // namespace ql
