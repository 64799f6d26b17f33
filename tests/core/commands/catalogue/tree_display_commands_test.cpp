/*
 * Checks how the tree's sort commands, header clicks and expand commands change a shared
 * MainState, and how a left panel's page flag and width decide which of them are enabled. Each
 * test starts from a fresh three-category tree and reads the resulting order back through top().
 * The steps in the sort test build on each other, since a flip or a header click acts on the sort
 * left by the step before.
 */
#include "core/commands/catalogue/tree_display_commands.h"
#include "support/tree_builder.h"

#include <gtest/gtest.h>

namespace ql {
namespace {

using Titles = std::vector<std::string>;

class TreeCommandsTest : public ::testing::Test {
protected:
  TreeCommandsTest() {
    // Child counts are 1 for "b", 3 for "B" and 2 for "Я", so sorting by count gives another order
    // than sorting by title.
    test::buildTree(state.tree, {{"b", {{"x", {}}}},
                                 {"B", {{"y", {}}, {"z", {}}, {"w", {}}}},
                                 {"Я", {{"v", {}}, {"u", {}}}}});
  }
  Titles top() const { return test::titlesOf(state.tree, nullptr); }
  MainState state;
};

TEST_F(TreeCommandsTest, SortCommandsAndHeaderClicks) {
  SortByName(state);
  EXPECT_EQ(top(), (Titles{"B", "b", "Я"}));
  FlipSortOrder(state);
  EXPECT_EQ(top(), (Titles{"Я", "b", "B"}));
  SortByName(state); // back to up
  EXPECT_EQ(top(), (Titles{"B", "b", "Я"}));

  SortByCount(state);
  EXPECT_EQ(state.tree.sortDirection(ColTitle), SortDirection::None);
  EXPECT_EQ(top(), (Titles{"b", "Я", "B"}));
  FlipSortOrder(state);
  EXPECT_EQ(state.tree.sortDirection(ColCount), SortDirection::Down);
  EXPECT_EQ(top(), (Titles{"B", "Я", "b"}));

  HeaderClickSort(state, ColTitle, false);
  EXPECT_EQ(state.tree.sortDirection(ColTitle), SortDirection::Up);
  EXPECT_EQ(state.tree.sortDirection(ColCount), SortDirection::None);
  HeaderClickSort(state, ColTitle, false);
  EXPECT_EQ(state.tree.sortDirection(ColTitle), SortDirection::Down);
  EXPECT_EQ(top(), (Titles{"Я", "b", "B"}));
  // With true as the last argument the click ends the sort, but the rows stay in the order they
  // had.
  HeaderClickSort(state, ColTitle, true);
  EXPECT_EQ(state.tree.sortDirection(ColTitle), SortDirection::None);
  FlipSortOrder(state); // nothing sorted: nothing to flip
  EXPECT_EQ(top(), (Titles{"Я", "b", "B"}));
  HeaderClickSort(state, ColFileName, false);
  EXPECT_EQ(state.tree.sortDirection(ColFileName), SortDirection::None);
}

TEST_F(TreeCommandsTest, PanelRules) {
  const struct {
    bool menuPage;
    int width;
    bool shown;
    bool treeListEnabled;
  } cases[] = {
      {true, 270, true, false}, {true, 19, true, false}, {true, 18, false, false},
      {true, 17, false, true},  {true, 1, false, true},  {false, 270, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.menuPage << " " << c.width);
    const LeftPanel panel{c.menuPage, c.width};
    EXPECT_EQ(TreePanelShown(panel), c.shown);
    EXPECT_EQ(TreeListEnabled(panel), c.treeListEnabled);
    EXPECT_EQ(SortEnabled(state, panel), c.shown);
  }
  EXPECT_FALSE(SortEnabled(MainState(), LeftPanel{}));
  EXPECT_FALSE(ExpandCollapseEnabled(MainState()));
}

TEST_F(TreeCommandsTest, ExpandShowsTheHiddenTreeFirst) {
  // Hidden in both ways, page off and width 1, so ExpandAll has to switch the page and widen the
  // panel.
  LeftPanel panel{false, 1};
  ExpandAll(state, panel);
  EXPECT_TRUE(panel.menuPageShown);
  EXPECT_EQ(panel.width, kTreePanelWidth);
  for (int i = 0; i < state.tree.topCount(); ++i)
    EXPECT_TRUE(state.tree.top(i)->expanded());
  panel.width = 100;
  CollapseAll(state, panel);
  EXPECT_EQ(panel.width, 100) << "a shown tree keeps its width";
  EXPECT_FALSE(state.tree.top(0)->expanded());
}

} // namespace
} // namespace ql
