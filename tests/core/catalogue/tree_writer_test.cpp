// The tree file the writer produces, byte for byte: a fixed tree of edge
// values against the bytes the program has always written for it, and
// random trees against an encoding spelled out here from the format.
#include "core/catalogue/tree_file.h"
#include "core/catalogue/tree_ops.h"
#include "support/random_text.h"
#include "support/temp_dir.h"

#include <climits>
#include <gtest/gtest.h>
#include <random>

namespace ql {
namespace {

std::string hex(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  for (const unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Extreme record fields, empty and binary texts, lengths over one byte, a
// node without values, one with a value set beyond the others, one with more
// values than the five columns, every mark, and every icon state.
void buildEdgeTree(TreeList& tree) {
  TreeNode* empty = tree.appendTop();
  empty->selectedIndex = INT32_MIN;
  empty->stateIndex = INT32_MAX;
  empty->data = -2;
  TreeNode* category = tree.appendTop();
  category->setValue(ColTitle, std::string("\0\xFF\x80", 3));
  category->setValue(ColCount, "2");
  category->setExpanded(true);
  category->data = INT32_MAX;
  TreeNode* sub = tree.appendChild(category);
  sub->setValue(ColLook, "look");
  sub->stateIndex = 7;
  TreeNode* many = tree.appendChild(category);
  for (int v = 0; v < 7; ++v)
    many->setValue(v, std::string(static_cast<std::size_t>(v), static_cast<char>('a' + v)));
  const char* marks[] = {"", "1", "2", "3", "4"};
  for (int a = 0; a < 5; ++a) {
    TreeNode* article = tree.appendChild(sub);
    article->setValue(ColTitle, a == 4 ? std::string(300, '\xE9') : std::string(1, 'A' + a));
    article->setValue(ColFileName, "f" + std::to_string(a) + ".html");
    article->setValue(ColState, marks[a]);
    article->data = -a;
  }
  tree.select(sub->child(1));
  tree.setHot(sub->child(2));
  tree.setFocused(many);
}

// Written by the writer before it moved to one pre-sized buffer; the long
// title's 300 bytes of E9 stand between the two parts.
constexpr const char* kEdgeTreeHead =
    "ffffffff02000000180000000000000000000080ffffff7ffeffffff00000000000000001800000002000000"
    "ffffffffffffffffffffff7f02000000020000000300000000ff8001000000321800000000000000ffffffff"
    "0700000000000000050000000500000000000000000000000000000000000000040000006c6f6f6b18000000"
    "04000000ffffffffffffffff0000000000000000040000000100000041000000000700000066302e68746d6c"
    "000000001800000009000000ffffffffffffffffffffffff0000000004000000010000004200000000070000"
    "0066312e68746d6c01000000311800000007000000fffffffffffffffffeffffff0000000004000000010000"
    "0043000000000700000066322e68746d6c0100000032180000000a000000fffffffffffffffffdffffff0000"
    "0000040000000100000044000000000700000066332e68746d6c01000000331800000004000000ffffffffff"
    "fffffffcffffff00000000040000002c010000";
constexpr const char* kEdgeTreeTail =
    "000000000700000066342e68746d6c01000000341800000001000000ffffffffffffffff0000000000000000"
    "0700000000000000010000006202000000636303000000646464040000006565656505000000666666666606"
    "000000676767676767";

std::string edgeTreeHex() {
  std::string bytes = kEdgeTreeHead;
  for (int i = 0; i < 300; ++i)
    bytes += "e9";
  return bytes + kEdgeTreeTail;
}

std::string le(std::int32_t value) {
  std::string out;
  for (int i = 0; i < 4; ++i)
    out += static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
  return out;
}

// The format: a mark, the top count, then each node depth-first as a
// 24-byte record after its size, and its values as length and bytes.
void encodeNode(const TreeList& tree, const TreeNode& node, std::string& out) {
  out += le(24) + le(NodeImageIndex(tree, node)) + le(node.selectedIndex) + le(node.stateIndex) +
         le(node.data) + le(node.childCount()) + le(node.valueCount());
  for (int v = 0; v < node.valueCount(); ++v) {
    out += le(static_cast<std::int32_t>(node.value(v).size()));
    out += node.value(v);
  }
  for (int c = 0; c < node.childCount(); ++c)
    encodeNode(tree, *node.child(c), out);
}

std::string encode(const TreeList& tree) {
  std::string out = le(-1) + le(tree.topCount());
  for (int i = 0; i < tree.topCount(); ++i)
    encodeNode(tree, *tree.top(i), out);
  return out;
}

void fillRandomNode(TreeNode& node, std::mt19937& random) {
  const std::string alphabet("ab\0\xFF\xE9 ", 6);
  const int values = static_cast<int>(random() % 9);
  for (int v = 0; v < values; ++v) {
    const std::size_t length = random() % 8 == 0 ? random() % 2000 : random() % 40;
    node.setValue(static_cast<int>(random() % 9), test::RandomText(random, alphabet, length));
  }
  node.selectedIndex = static_cast<std::int32_t>(random());
  node.stateIndex = random() % 2 == 0 ? -1 : static_cast<std::int32_t>(random());
  node.data = static_cast<std::int32_t>(random());
  if (random() % 3 == 0)
    node.setValue(ColState, std::to_string(random() % 4));
  node.setExpanded(random() % 2 == 0);
}

TEST(TreeWriter, EdgeValuesKeepTheirBytes) {
  TreeList tree;
  SetupMainColumns(tree);
  buildEdgeTree(tree);
  EXPECT_EQ(hex(SerializeTree(tree)), edgeTreeHex());
  test::TempDir dir;
  SaveTreeFile(tree, dir / "tree.info");
  EXPECT_EQ(hex(test::readBytes(dir / "tree.info")), edgeTreeHex());
}

// Sizes from a few nodes to far more than any first guess of the buffer.
TEST(TreeWriter, RandomTreesMatchTheFormat) {
  std::mt19937 random(13);
  for (const int nodes : {0, 1, 5, 200, 20000}) {
    SCOPED_TRACE(nodes);
    TreeList tree;
    SetupMainColumns(tree);
    std::vector<TreeNode*> parents;
    for (int n = 0; n < nodes; ++n) {
      TreeNode* parent =
          parents.empty() || random() % 5 == 0 ? nullptr : parents[random() % parents.size()];
      TreeNode* node = parent == nullptr ? tree.appendTop() : tree.appendChild(parent);
      fillRandomNode(*node, random);
      if (node->level() < kArticleLevel)
        parents.push_back(node);
    }
    for (int s = 0; s < nodes / 10; ++s)
      tree.select(parents.empty() ? nullptr : parents[random() % parents.size()]);
    EXPECT_EQ(SerializeTree(tree), encode(tree));
  }
}

} // namespace
} // namespace ql
