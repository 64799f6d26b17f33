// Nodes and their values in the list's own storage: edits against a plain
// model, values read in place from a file, nodes that never move, and
// nodes that share their values with another list's.
#include "core/catalogue/tree_file.h"
#include "core/catalogue/tree_list.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace ql {
namespace {

using Values = std::vector<std::string>;

Values valuesOf(const TreeNode& node) {
  Values values;
  for (const std::string_view value : node.values())
    values.emplace_back(value);
  return values;
}

void setInModel(Values& model, int column, const std::string& text) {
  if (static_cast<int>(model.size()) <= column)
    model.resize(static_cast<std::size_t>(column) + 1);
  model[static_cast<std::size_t>(column)] = text;
}

// Edits interleave over several nodes, so that a node's values are
// sometimes the latest bytes of the storage and sometimes not; texts come
// from outside, from another column of the same node, from the edited value
// itself and from other nodes.
TEST(TreeStorage, ValueEditsMatchAPlainModel) {
  std::mt19937 random(1312);
  TreeList list;
  std::vector<TreeNode*> nodes;
  std::vector<Values> models;
  const auto pick = [&](int below) {
    return std::uniform_int_distribution<int>(0, below - 1)(random);
  };
  for (int step = 0; step < 20000; ++step) {
    if (nodes.empty() || pick(20) == 0) {
      nodes.push_back(list.appendTop());
      models.emplace_back();
    }
    const auto n = static_cast<std::size_t>(pick(static_cast<int>(nodes.size())));
    TreeNode& node = *nodes[n];
    const int column = pick(8);
    std::string text;
    switch (pick(5)) {
    case 0: // a part of one of its own values, the edited one included
      if (node.valueCount() > 0) {
        const std::string_view own = node.value(pick(node.valueCount()));
        const std::size_t start =
            own.empty() ? 0 : static_cast<std::size_t>(pick(static_cast<int>(own.size())));
        const std::string_view part = own.substr(start);
        text = std::string(part);
        node.setValue(column, part);
        break;
      }
      [[fallthrough]];
    case 1: { // another node's value
      const TreeNode& other =
          *nodes[static_cast<std::size_t>(pick(static_cast<int>(nodes.size())))];
      const std::string_view value = other.value(pick(6));
      text = std::string(value);
      node.setValue(column, value);
      break;
    }
    case 2: // the same length as now
      text = std::string(node.value(column).size(), static_cast<char>('a' + pick(26)));
      node.setValue(column, text);
      break;
    default:
      text = std::string(static_cast<std::size_t>(pick(40)), static_cast<char>('A' + pick(26)));
      node.setValue(column, text);
    }
    setInModel(models[n], column, text);
    ASSERT_EQ(valuesOf(node), models[n]) << "step " << step;
  }
  for (std::size_t n = 0; n < nodes.size(); ++n)
    EXPECT_EQ(valuesOf(*nodes[n]), models[n]) << n;
}

// A caller may hold one column's text while it sets another of the same
// node, as the mark sync does with file names.
TEST(TreeStorage, SettingAColumnLeavesTheOtherColumnsTextInPlace) {
  TreeList list;
  TreeNode* node = list.appendTop();
  node->setValues({"title", "", "articles/a.html", "", ""});
  list.appendTop()->setValue(ColTitle, "after"); // no longer the latest bytes
  const std::string_view file = node->value(ColFileName);
  const std::string_view look = node->value(ColLook);
  node->setValue(ColTitle, "a much longer title than before");
  node->setValue(ColState, "1");
  node->setValue(ColLook, "yes");
  EXPECT_EQ(file, "articles/a.html");
  EXPECT_EQ(look, "");
  EXPECT_EQ(node->value(ColFileName), "articles/a.html");
}

// Values read in place from the file's bytes take edits like any others.
TEST(TreeStorage, ValuesReadInPlaceFromAFileTakeEdits) {
  TreeList source;
  TreeNode* category = source.appendTop();
  category->setValues({"Category", "2"});
  for (const char* title : {"first", "second"}) {
    TreeNode* sub = source.appendChild(category);
    sub->setValues({title, "0"});
  }
  std::string bytes = SerializeTree(source);
  TreeList tree;
  ASSERT_TRUE(ReadTreeBytes(tree, bytes).ok);
  bytes.assign(bytes.size(), '\0'); // the tree keeps its own copy
  TreeNode* first = tree.top(0)->child(0);
  first->setValue(ColTitle, "FIRST");     // same length, in place
  first->setValue(ColCount, "12");        // the last value grows
  first->setValue(ColLook, "yes");        // padded
  tree.top(0)->setValue(ColTitle, "Cat"); // shorter, in the middle
  EXPECT_EQ(valuesOf(*first), (Values{"FIRST", "12", "", "", "yes"}));
  EXPECT_EQ(valuesOf(*tree.top(0)), (Values{"Cat", "2"}));
  EXPECT_EQ(valuesOf(*tree.top(0)->child(1)), (Values{"second", "0"}));
}

// The window's model names nodes by address: appends, moves, deletes and
// sorting elsewhere never move a living node. A freed node's memory is
// reused for a later node, which starts empty.
TEST(TreeStorage, NodesStayWhereTheyAreAndFreedOnesAreReused) {
  TreeList tree;
  TreeNode* category = tree.appendTop();
  std::vector<TreeNode*> kept;
  for (int i = 0; i < 50000; ++i) {
    TreeNode* node = tree.appendChild(category);
    node->setValue(ColTitle, "article " + std::to_string(i));
    TreeNode* child = tree.appendChild(node);
    child->setValue(ColTitle, "child");
    if (i % 2 == 0)
      kept.push_back(node);
    else
      tree.deleteNode(node);
  }
  TreeNode* other = tree.appendTop();
  for (std::size_t i = 0; i < kept.size(); i += 3)
    ASSERT_TRUE(tree.moveNode(kept[i], other, MoveMode::FirstChild));
  tree.sortSiblings(category, [](const TreeNode& a, const TreeNode& b) {
    return a.value(ColTitle) > b.value(ColTitle);
  });
  for (std::size_t i = 0; i < kept.size(); ++i) {
    ASSERT_EQ(kept[i]->value(ColTitle), "article " + std::to_string(2 * i)) << i;
    ASSERT_EQ(kept[i]->childCount(), 1);
    ASSERT_EQ(kept[i]->child(0)->value(ColTitle), "child");
  }
  EXPECT_EQ(category->childCount() + other->childCount(), static_cast<int>(kept.size()));

  TreeNode* gone = kept.back();
  tree.deleteNode(gone);
  TreeNode* fresh = tree.appendTop();
  EXPECT_EQ(fresh, gone); // the last freed node comes back first
  EXPECT_EQ(fresh->valueCount(), 0);
  EXPECT_EQ(fresh->childCount(), 0);
  EXPECT_EQ(fresh->parent(), nullptr);
  EXPECT_FALSE(fresh->expanded());
  EXPECT_EQ(fresh->imageIndex, -1);
}

class RowCounter : public TreeListener {
public:
  void aboutToInsert(TreeNode*, int) override { ++rows; }
  void reset() override { ++resets; }
  int rows = 0;
  int resets = 0;
};

Values firstValues(const TreeNode& node, int columns) {
  Values values = valuesOf(node);
  values.resize(std::min(values.size(), static_cast<std::size_t>(columns)));
  return values;
}

// Shared nodes are made in parts on several threads: each holds its
// source's first values, after the nodes already there, each node on its
// own and editable; the list tells its view once.
TEST(TreeStorage, SharedNodesHoldTheSourcesFirstValues) {
  TreeList source;
  std::vector<const TreeNode*> sources;
  for (int i = 0; i < 30000; ++i) {
    TreeNode* node = source.appendTop();
    for (int c = 0; c < i % 8; ++c)
      node->setValue(c, std::string(static_cast<std::size_t>(i % 13), 'a' + c) + std::to_string(i));
    sources.push_back(node);
  }
  for (const int columns : {0, 3, kColumnCount}) {
    TreeList shares;
    shares.appendTop()->setValue(ColTitle, "there before");
    RowCounter counter;
    shares.setListener(&counter);
    shares.appendTopShares(
        source, sources.size(), columns,
        [&](std::size_t i) -> const TreeNode& { return *sources[i]; },
        [](std::size_t i, TreeNode& node) { node.data = static_cast<int>(i); });
    shares.setListener(nullptr);
    EXPECT_EQ(counter.rows, 0);
    EXPECT_EQ(counter.resets, 1);
    ASSERT_EQ(shares.topCount(), 30001);
    EXPECT_EQ(shares.top(0)->value(ColTitle), "there before");
    for (int i = 0; i < 30000; ++i) {
      const TreeNode& node = *shares.top(i + 1);
      ASSERT_EQ(valuesOf(node), firstValues(*sources[static_cast<std::size_t>(i)], columns))
          << columns << " " << i;
      ASSERT_EQ(node.parent(), nullptr);
      ASSERT_EQ(node.childCount(), 0);
      ASSERT_EQ(node.data, i); // told of, with its place among the new ones
    }
    shares.top(1)->setValue(ColTitle, "edited");
    shares.deleteNode(shares.top(2));
    EXPECT_EQ(shares.top(1)->value(ColTitle), "edited");
    EXPECT_EQ(valuesOf(*shares.top(2)), firstValues(*sources[2], columns));
  }
}

// A value changed on either side, in each way a change can reuse bytes
// (the same length in place, the latest bytes grown or shrunk where they
// lie, all values anew), leaves the other side as it was.
TEST(TreeStorage, EditsOfSharedValuesStayOnTheirSide) {
  struct Edit {
    const char* name;
    void (*apply)(TreeNode&);
  };
  const Edit edits[] = {
      {"same length", [](TreeNode& n) { n.setValue(ColState, "9"); }},
      {"longer last", [](TreeNode& n) { n.setValue(ColState, "3 and more"); }},
      {"shorter last", [](TreeNode& n) { n.setValue(ColState, ""); }},
      {"new column", [](TreeNode& n) { n.setValue(ColLook, "x"); }},
      {"middle", [](TreeNode& n) { n.setValue(ColCount, "12345"); }},
      {"all anew",
       [](TreeNode& n) {
         n.setValues({"t", "", "f", "s"});
       }},
  };
  const Values before{"title", "", "file.html", "3"};
  for (const Edit& edit : edits) {
    for (const bool editShare : {false, true}) {
      TreeList tree;
      tree.appendTop()->setValue(ColTitle, "other");
      TreeNode* article = tree.appendTop();
      // Its values are the storage's latest bytes, which may grow in place.
      for (int c = 0; c < 4; ++c)
        article->setValue(c, before[static_cast<std::size_t>(c)]);
      const TreeNode* source = article;
      TreeList found;
      found.appendTopShares(
          tree, 1, kColumnCount, [&](std::size_t) -> const TreeNode& { return *source; },
          [](std::size_t, TreeNode&) {});
      TreeNode* share = found.top(0);
      TreeNode& edited = editShare ? *share : *article;
      const TreeNode& other = editShare ? *article : *share;
      edit.apply(edited);
      edit.apply(edited);
      EXPECT_EQ(valuesOf(other), before) << edit.name << (editShare ? ", share edited" : "");
      EXPECT_NE(valuesOf(edited), before) << edit.name;
    }
  }
}

// Shared values outlive the list that placed them, also through a list
// that shares another's shares; the checked build sees any freed byte read.
TEST(TreeStorage, SharedValuesOutliveTheirSources) {
  auto tree = std::make_unique<TreeList>();
  std::vector<const TreeNode*> sources;
  for (int i = 0; i < 5000; ++i) {
    TreeNode* node = tree->appendTop();
    node->setValue(ColTitle, "title " + std::to_string(i));
    node->setValue(ColFileName, std::to_string(i) + ".html");
    sources.push_back(node);
  }
  auto found = std::make_unique<TreeList>();
  found->appendTopShares(
      *tree, sources.size(), kColumnCount,
      [&](std::size_t i) -> const TreeNode& { return *sources[i]; }, [](std::size_t, TreeNode&) {});
  found->top(7)->setValue(ColTitle, "renamed in the results");
  std::vector<const TreeNode*> results;
  for (int i = 0; i < found->topCount(); ++i)
    results.push_back(found->top(i));
  TreeList copy;
  copy.appendTopShares(
      *found, results.size(), kColumnCount,
      [&](std::size_t i) -> const TreeNode& { return *results[i]; }, [](std::size_t, TreeNode&) {});
  tree->clear();
  tree.reset();
  found->clear();
  found.reset();
  ASSERT_EQ(copy.topCount(), 5000);
  for (int i = 0; i < 5000; ++i) {
    const std::string title = i == 7 ? "renamed in the results" : "title " + std::to_string(i);
    ASSERT_EQ(copy.top(i)->value(ColTitle), title);
    ASSERT_EQ(copy.top(i)->value(ColFileName), std::to_string(i) + ".html");
  }
}

} // namespace
} // namespace ql
