#pragma once

namespace ql {

// Width below which the tree panel counts as hidden, and the width that
// showing it again restores.
inline constexpr int kHiddenPanelWidth = 18;
inline constexpr int kTreePanelWidth = 270;

// What the commands need to know about the main window's view.
struct ViewFacts {
  bool searchPageShown = false;         // nbMain shows "Search" instead of "Menu"
  int leftPanelWidth = kTreePanelWidth; // pnLeft
  bool treeVisible = true;              // pnLeft and tlMain are visible
  int captionHeight = 23;               // height of a window caption
};

// nbMain shows the tree and pnLeft is wider than kHiddenPanelWidth.
inline bool TreePanelShown(const ViewFacts& view) {
  return !view.searchPageShown && view.leftPanelWidth > kHiddenPanelWidth;
}

} // namespace ql
