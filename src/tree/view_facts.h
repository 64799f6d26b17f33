#pragma once

namespace ql {

// What the commands need to know about the main window's view.
struct ViewFacts {
  bool searchPageShown = false; // nbMain shows "Search" instead of "Menu"
  int leftPanelWidth = 270;     // pnLeft
  bool treeVisible = true;      // pnLeft and tlMain are visible
  int captionHeight = 23;       // height of a window caption
};

// nbMain shows the tree and pnLeft is wider than 18 pixels.
inline bool TreePanelShown(const ViewFacts& view) {
  return !view.searchPageShown && view.leftPanelWidth > 18;
}

} // namespace ql
