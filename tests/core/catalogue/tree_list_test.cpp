/*
 * Exercises the tree in memory: the values of nodes, lookups, moves, deletion, selection,
 * expansion and the calls to a listener. Most tests build a small tree from nested titles, change
 * it, and compare the titles under a parent. Lookups outside the range give null or an empty
 * string. Selection, focus and the hot node must not outlive the nodes they refer to, so the tests
 * set them before a removal and look at them afterwards. A listener hears each change singly, or
 * one reset for a whole batch.
 */
#include "core/catalogue/tree_list.h"
#include "core/catalogue/tree_select.h"
#include "support/tree_builder.h"

#include <chrono>
#include <gtest/gtest.h>

namespace ql {
namespace {

using test::buildTree;
using test::titlesOf;
using Titles = std::vector<std::string>;

TEST(TreeNode, SettingAValuePadsTheList) {
  TreeList tree;
  TreeNode* node = tree.appendTop();
  EXPECT_EQ(node->valueCount(), 0);
  EXPECT_EQ(node->value(ColLook), "");
  // The state is the fourth column, so even an empty value there pads the list to four. Setting an
  // earlier column later neither shortens nor lengthens it.
  node->setValue(ColState, "");
  EXPECT_EQ(node->valueCount(), 4);
  node->setValue(ColTitle, "t");
  EXPECT_EQ(node->valueCount(), 4);
  EXPECT_EQ(node->value(ColTitle), "t");
  EXPECT_EQ(node->value(-1), "");
  EXPECT_EQ(node->value(99), "");
}

TEST(TreeNode, MoreThanFiveValuesAreKept) {
  TreeList tree;
  TreeNode* node = tree.appendTop();
  node->setValue(ColLook, "yes");
  // Index 6 makes seven values; index 5, which was skipped, reads as empty and the earlier values
  // stay.
  node->setValue(6, "extra");
  ASSERT_EQ(node->valueCount(), 7);
  EXPECT_EQ(node->value(ColLook), "yes");
  EXPECT_EQ(node->value(5), "");
  EXPECT_EQ(node->values()[6], "extra");
  // Unlike setValue, this replaces the whole list and can shorten it: from seven values to two,
  // after which the file name column is empty again.
  node->setValues({"a", "b"});
  EXPECT_EQ(node->valueCount(), 2);
  EXPECT_EQ(node->value(ColFileName), "");
  node->setValues({"1", "2", "3", "4", "5", "6"});
  EXPECT_EQ(node->values().size(), 6u);
  EXPECT_EQ(node->value(5), "6");
}

TEST(TreeList, StructureAndOutOfRangeLookups) {
  TreeList tree;
  buildTree(tree, {{"A", {{"B", {{"C", "c.html"}}}}}});
  TreeNode* a = tree.top(0);
  TreeNode* c = a->child(0)->child(0);
  // Levels count from 0 at the top, so an article has level 2.
  EXPECT_EQ(c->level(), 2);
  EXPECT_EQ(c->parent()->parent(), a);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(tree.top(1), nullptr);
  EXPECT_EQ(tree.top(-1), nullptr);
  EXPECT_EQ(a->child(5), nullptr);
  EXPECT_EQ(a->index(), 0);
}

TEST(TreeList, DeleteRemovesSubtreeViewStateAndCollapsesEmptyParent) {
  TreeList tree;
  buildTree(tree, {{"A", {{"B", {{"C", "c"}, {"D", "d"}}}}}});
  TreeNode* b = tree.top(0)->child(0);
  b->setExpanded(true);
  tree.select(b->child(0));
  tree.setFocused(b->child(1));
  tree.setHot(b->child(0));
  // Removes C, which is both selected and hot, so both references must go. D remains, and the
  // parent therefore stays expanded.
  tree.deleteNode(b->child(0));
  EXPECT_EQ(tree.selectedCount(), 0);
  EXPECT_EQ(tree.hot(), nullptr);
  EXPECT_TRUE(b->expanded());
  // D has moved up to index 0. Deleting it drops the focus and leaves the parent without children,
  // and a node with nothing to show must not remain expanded.
  tree.deleteNode(b->child(0));
  EXPECT_EQ(tree.focused(), nullptr);
  EXPECT_FALSE(b->expanded());
  // Deleting null is accepted and changes nothing.
  tree.deleteNode(nullptr);
  EXPECT_EQ(tree.topCount(), 1);
}

class MoveNodeTest : public ::testing::Test {
protected:
  void SetUp() override {
    buildTree(tree, {{"A", {{"A1", {{"x", "x"}, {"y", "y"}}}, {"A2", {}}}}, {"B", {{"B1", {}}}}});
  }
  // Looks up a category, or its subcategory when s is given. The lookup happens at each call, so
  // after a move the same numbers can name a different node.
  TreeNode* node(int c, int s = -1) {
    TreeNode* n = tree.top(c);
    return s < 0 ? n : n->child(s);
  }
  TreeList tree;
};

TEST_F(MoveNodeTest, FiveModes) {
  struct Case {
    MoveMode mode;
    Titles topLevel;
    Titles underA;
    Titles underB;
  };
  // Moves subcategory A2 relative to B1 (or to B for the child modes).
  const Case cases[] = {
      {MoveMode::LastSibling, {"A", "B"}, {"A1"}, {"B1", "A2"}},
      {MoveMode::FirstSibling, {"A", "B"}, {"A1"}, {"A2", "B1"}},
      {MoveMode::Before, {"A", "B"}, {"A1"}, {"A2", "B1"}},
  };
  // Each mode starts from a new tree, because a move changes the positions the next case would
  // rely on. B1 is the only child of B, so FirstSibling and Before give the same order here.
  for (const auto& c : cases) {
    TreeList fresh;
    buildTree(fresh, {{"A", {{"A1", {}}, {"A2", {}}}}, {"B", {{"B1", {}}}}});
    ASSERT_TRUE(fresh.moveNode(fresh.top(0)->child(1), fresh.top(1)->child(0), c.mode));
    EXPECT_EQ(titlesOf(fresh, nullptr), c.topLevel);
    EXPECT_EQ(titlesOf(fresh, fresh.top(0)), c.underA);
    EXPECT_EQ(titlesOf(fresh, fresh.top(1)), c.underB);
  }
  ASSERT_TRUE(tree.moveNode(node(0, 1), node(1), MoveMode::LastChild));
  EXPECT_EQ(titlesOf(tree, node(1)), (Titles{"B1", "A2"}));
  // A2 is now the second child of B, so this move stays under the same parent and only changes the
  // order.
  ASSERT_TRUE(tree.moveNode(node(1, 1), node(1), MoveMode::FirstChild));
  EXPECT_EQ(titlesOf(tree, node(1)), (Titles{"A2", "B1"}));
  // The moved node must report its new parent, and its level must fit its new place.
  EXPECT_EQ(node(1, 0)->parent(), node(1));
  EXPECT_EQ(node(1, 0)->level(), 1);
}

TEST_F(MoveNodeTest, Refusals) {
  // A node cannot become its own child or stand before itself. The later cases aim at its child
  // and grandchild: allowing them would hang the node below itself and cut the branch off from the
  // top.
  EXPECT_FALSE(tree.moveNode(node(0), node(0), MoveMode::LastChild));
  EXPECT_FALSE(tree.moveNode(node(0), node(0), MoveMode::FirstChild));
  EXPECT_FALSE(tree.moveNode(node(0), node(0), MoveMode::Before));
  EXPECT_FALSE(tree.moveNode(node(0), node(0, 0), MoveMode::LastSibling));
  EXPECT_FALSE(tree.moveNode(node(0), node(0, 0)->child(1), MoveMode::Before));
  EXPECT_FALSE(tree.moveNode(nullptr, node(0), MoveMode::Before));
  // A refused move leaves the order as it was, at both levels.
  EXPECT_EQ(titlesOf(tree, nullptr), (Titles{"A", "B"}));
  EXPECT_EQ(titlesOf(tree, node(0)), (Titles{"A1", "A2"}));
  // Moving a node to the end of its own sibling list is allowed.
  EXPECT_TRUE(tree.moveNode(node(0), node(0), MoveMode::LastSibling));
  EXPECT_EQ(titlesOf(tree, nullptr), (Titles{"B", "A"}));
}

TEST_F(MoveNodeTest, MovingLastChildOutCollapsesOldParent) {
  TreeNode* a1 = node(0, 0);
  a1->setExpanded(true);
  // The first move leaves y behind, so the old parent stays expanded; the second takes its last
  // child, and it collapses just as it does after a deletion. The pointer to it remains usable
  // throughout, since only its children move.
  ASSERT_TRUE(tree.moveNode(a1->child(0), node(1, 0), MoveMode::LastChild));
  EXPECT_TRUE(a1->expanded());
  ASSERT_TRUE(tree.moveNode(a1->child(0), node(1, 0), MoveMode::LastChild));
  EXPECT_FALSE(a1->expanded());
  EXPECT_EQ(titlesOf(tree, node(1, 0)), (Titles{"x", "y"}));
}

TEST(TreeList, SelectionAndFocus) {
  TreeList tree;
  buildTree(tree, {{"A", {}}, {"B", {}}, {"C", {}}});
  tree.select(tree.top(2));
  tree.select(tree.top(0));
  // Selecting the same node again adds no second entry: three calls, two nodes selected.
  tree.select(tree.top(0));
  EXPECT_EQ(tree.selectedCount(), 2);
  EXPECT_TRUE(tree.top(0)->isSelected());
  EXPECT_EQ(tree.selected(5), nullptr);
  // Passing false takes the node out of the selection. C was selected first, so with it gone A
  // moves to index 0.
  tree.select(tree.top(2), false);
  EXPECT_EQ(tree.selected(0), tree.top(0));
  tree.clearSelection();
  EXPECT_EQ(tree.selectedCount(), 0);
  EXPECT_FALSE(tree.top(0)->isSelected());
  tree.setFocused(tree.top(1));
  EXPECT_EQ(tree.focused(), tree.top(1));
  tree.clear();
  EXPECT_EQ(tree.focused(), nullptr);
  EXPECT_TRUE(tree.empty());
}

TEST(TreeList, ExpandCollapse) {
  TreeList tree;
  buildTree(tree, {{"A", {{"A1", {{"x", "x"}}}, {"A2", {}}}}});
  tree.fullExpand();
  EXPECT_TRUE(tree.top(0)->expanded());
  EXPECT_TRUE(tree.top(0)->child(0)->expanded());
  EXPECT_FALSE(tree.top(0)->child(1)->expanded()); // nothing to show
  // With false only this node closes. Its child keeps its own expanded flag although it is hidden,
  // until fullCollapse reaches every level.
  tree.collapse(tree.top(0), false);
  EXPECT_FALSE(tree.top(0)->expanded());
  EXPECT_TRUE(tree.top(0)->child(0)->expanded());
  tree.fullCollapse();
  EXPECT_FALSE(tree.top(0)->child(0)->expanded());
}

// Counts the calls by kind, so a test can tell single notifications from a reset.
struct CountingListener : TreeListener {
  int resets = 0;
  int inserts = 0;
  int removals = 0;
  int values = 0;
  void reset() override { ++resets; }
  void inserted() override { ++inserts; }
  void removed() override { ++removals; }
  void valueChanged(TreeNode*) override { ++values; }
};

TEST(TreeList, ListenerHearsSingleChangesAndOneResetPerBatch) {
  TreeList tree;
  CountingListener listener;
  tree.setListener(&listener);
  TreeNode* a = tree.appendTop();
  a->setValue(ColTitle, "A");
  tree.deleteNode(a);
  EXPECT_EQ(listener.inserts, 1);
  EXPECT_EQ(listener.values, 1);
  EXPECT_EQ(listener.removals, 1);
  // Batches nest: the first endUpdate closes only the inner one and must stay silent, and the
  // reset comes with the outer one. The ten nodes added in between are not announced singly, so
  // the insert count stays at the 1 from before.
  tree.beginUpdate();
  tree.beginUpdate();
  for (int i = 0; i < 10; ++i)
    tree.appendTop()->setValue(ColTitle, "x");
  tree.endUpdate();
  EXPECT_EQ(listener.resets, 0);
  tree.endUpdate();
  EXPECT_EQ(listener.resets, 1);
  EXPECT_EQ(listener.inserts, 1);
}

TEST(ClearTreeList, ClearsAResultListOfASearchThatFoundMostInLinearTime) {
  // Deleting the first node each time shifts the rest: about a minute
  // for this list, against milliseconds for the clear.
  TreeList list;
  CountingListener listener;
  list.setListener(&listener);
  // Without the batch the listener would be called for every node added and every value set.
  list.beginUpdate();
  for (int i = 0; i < 300000; ++i)
    list.appendTop()->setValue(ColTitle, "result");
  list.endUpdate();
  // Selection, focus and the hot node are set on three different nodes, so the clear has to drop
  // each of them separately.
  list.select(list.top(7));
  list.setFocused(list.top(8));
  list.setHot(list.top(9));
  // Building the list has already caused a reset, so the count is taken here and only what the
  // clear adds is compared.
  const int resets = listener.resets;
  const auto start = std::chrono::steady_clock::now();
  ClearTreeList(list);
  // The limit is wide enough for a slow machine and still far below the time of deleting node by
  // node.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.selectedCount(), 0);
  EXPECT_EQ(list.focused(), nullptr);
  EXPECT_EQ(list.hot(), nullptr);
  EXPECT_EQ(listener.resets, resets + 1);
  // No removal is announced for any of the 300000 nodes; the single reset stands for them all.
  EXPECT_EQ(listener.removals, 0);
}

TEST(TreeList, TakeNodesFromAnotherList) {
  TreeList a;
  TreeList b;
  buildTree(a, {{"old", {}}});
  buildTree(b, {{"X", {{"Y", {}}}}});
  b.select(b.top(0));
  // The nodes themselves change lists: the old content of the receiver goes, the source ends up
  // empty, and the selection made there is not carried over.
  a.takeNodesFrom(b);
  EXPECT_TRUE(b.empty());
  EXPECT_EQ(b.selectedCount(), 0);
  EXPECT_EQ(titlesOf(a, nullptr), (Titles{"X"}));
  EXPECT_FALSE(a.top(0)->isSelected());
  // The owner is checked on a child, because the change must reach every depth; a node still
  // referring to the emptied list would report its changes to the wrong one.
  EXPECT_EQ(&a.top(0)->child(0)->owner(), &a);
  a.top(0)->child(0)->setValue(ColTitle, "Z");
  EXPECT_EQ(a.top(0)->child(0)->value(ColTitle), "Z");
}

} // namespace
} // namespace ql
