/*
 * Reads and writes the binary form of the tree and compares it with bytes put together by hand, so
 * the writer is not merely checked against its own reader. The current format opens with a
 * negative mark, followed by the number of top nodes; the old format has no mark and begins with
 * that number. Each node is a fixed record, then its values, then its children in the same form,
 * depth first. The remaining tests feed damaged or extreme input and check what the tree holds
 * after a failure.
 */
#include "core/catalogue/tree_file.h"
#include "core/catalogue/tree_ops.h"
#include "support/temp_dir.h"
#include "support/tree_builder.h"

#include <gtest/gtest.h>

namespace ql {
namespace {

using test::buildTree;

// Gives four bytes, lowest first: 1 becomes 01 00 00 00 and -1 becomes four FF bytes. The shift
// works on the unsigned value, so the sign bit is not dragged along.
std::string le(std::int32_t value) {
  std::string out;
  for (int i = 0; i < 4; ++i)
    out += static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
  return out;
}

// The size does not count its own four bytes: the six numbers after it make 24. A larger size adds
// filler bytes at the end. A size under 24 must not be passed, since the filler length would turn
// negative and convert to a huge one.
std::string record(std::int32_t image, std::int32_t selected, std::int32_t children,
                   std::int32_t values, std::int32_t size = 24) {
  return le(size) + le(image) + le(selected) + le(-1) + le(0) + le(children) + le(values) +
         std::string(static_cast<std::size_t>(size - 24), '\xEE');
}

std::string text4(const std::string& s) {
  return le(static_cast<std::int32_t>(s.size())) + s;
}

// The single length byte holds at most 255, so longer strings cannot be built with this helper.
std::string text1(const std::string& s) {
  return std::string(1, static_cast<char>(s.size())) + s;
}

// One category A (count 1) holding subcategory B (count 0).
const std::string kExample = le(-1) + le(1) + record(0, -1, 1, 2) + text4("A") + text4("1") +
                             record(0, -1, 0, 2) + text4("B") + text4("0");

TEST(TreeFile, WritesTheExampleByteForByte) {
  TreeList tree;
  TreeNode* a = tree.appendTop();
  a->setValue(ColTitle, "A");
  a->setValue(ColCount, "1");
  TreeNode* b = tree.appendChild(a);
  b->setValue(ColTitle, "B");
  b->setValue(ColCount, "0");
  // Nodes neither expanded nor selected are written with image 0 and selected index -1, which is
  // what the example's records contain.
  EXPECT_EQ(SerializeTree(tree), kExample);
}

TEST(TreeFile, EmptyTreeIsEightBytes) {
  TreeList tree;
  const std::string bytes = SerializeTree(tree);
  // The length is passed explicitly because the literal contains NUL bytes, at which the string
  // would otherwise end.
  EXPECT_EQ(bytes, std::string("\xFF\xFF\xFF\xFF\0\0\0\0", 8));
  // The tree is filled first to show that reading replaces the old nodes even when the file holds
  // none.
  buildTree(tree, {{"x", {}}});
  const auto result = ReadTreeBytes(tree, bytes);
  EXPECT_TRUE(result.ok);
  EXPECT_TRUE(tree.empty());
}

TEST(TreeFile, ReadsTheExampleAndKeepsRecordFields) {
  TreeList tree;
  const std::string bytes =
      le(-7) + le(1) + record(3, 5, 0, 2) + text4("A") + text4("0"); // any negative mark
  const auto result = ReadTreeBytes(tree, bytes);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.format, TreeFormat::Current);
  ASSERT_EQ(tree.topCount(), 1);
  // Reading takes these numbers from the record as they are; the image is worked out only at
  // writing.
  EXPECT_EQ(tree.top(0)->imageIndex, 3);
  EXPECT_EQ(tree.top(0)->selectedIndex, 5);
  EXPECT_EQ(tree.top(0)->stateIndex, -1);

  ASSERT_TRUE(ReadTreeBytes(tree, kExample).ok);
  EXPECT_EQ(SerializeTree(tree), kExample);
}

TEST(TreeFile, OldFormatHasOneByteLengths) {
  // The first number is 1, not negative, so it is itself the count of top nodes and marks the data
  // as the old format.
  const std::string bytes = le(1) + record(0, 0, 1, 2) + text1("Cat") + text1("1") +
                            record(0, 0, 1, 2) + text1("Sub") + text1("1") + record(4, 4, 0, 3) +
                            text1("Art") + text1("") + text1("a.html");
  TreeList tree;
  const auto result = ReadTreeBytes(tree, bytes);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.format, TreeFormat::Old);
  const TreeNode* article = tree.top(0)->child(0)->child(0);
  EXPECT_EQ(article->value(ColFileName), "a.html");
  EXPECT_EQ(article->valueCount(), 3);
  // Written back in the current format.
  EXPECT_EQ(SerializeTree(tree).substr(0, 4), le(-1));
}

TEST(TreeFile, LongerRecordsAreSkippedShorterRejected) {
  TreeList tree;
  // The record declares 32 bytes, so eight filler bytes follow the known fields. A reader that did
  // not step over them would take EE EE EE EE for the text length, a negative number, and fail.
  const std::string longer = le(-1) + le(1) + record(0, 0, 0, 1, 32) + text4("A");
  ASSERT_TRUE(ReadTreeBytes(tree, longer).ok);
  EXPECT_EQ(tree.top(0)->value(ColTitle), "A");

  // Spelled out by hand because record() cannot go below 24. All six numbers are present, so it is
  // the declared size of 20 that causes the refusal.
  const std::string shorter =
      le(-1) + le(1) + le(20) + le(0) + le(0) + le(0) + le(0) + le(0) + le(1) + text4("A");
  EXPECT_FALSE(ReadTreeBytes(tree, shorter).ok);
}

TEST(TreeFile, NegativeCountsReadAsNoneNegativeLengthsRejected) {
  TreeList tree;
  const std::string negativeTop = le(-1) + le(-5);
  ASSERT_TRUE(ReadTreeBytes(tree, negativeTop).ok);
  EXPECT_TRUE(tree.empty());

  const std::string negativeCounts = le(-1) + le(1) + record(0, 0, -3, -2);
  ASSERT_TRUE(ReadTreeBytes(tree, negativeCounts).ok);
  EXPECT_EQ(tree.top(0)->valueCount(), 0);
  EXPECT_EQ(tree.top(0)->childCount(), 0);

  // A negative count can be read as nothing, but a negative text length makes the whole read fail.
  const std::string negativeLength = le(-1) + le(1) + record(0, 0, 0, 1) + le(-1);
  EXPECT_FALSE(ReadTreeBytes(tree, negativeLength).ok);
}

TEST(TreeFile, EveryTruncationFails) {
  // Cuts the example at each length from 0 up to one byte short of the whole, so the end falls
  // inside every field and also between fields. An empty file fails too.
  for (std::size_t size = 0; size < kExample.size(); ++size) {
    TreeList tree;
    EXPECT_FALSE(ReadTreeBytes(tree, kExample.substr(0, size)).ok) << size;
  }
}

TEST(TreeFile, HugeDeclaredSizesDoNotAllocate) {
  TreeList tree;
  // Over two thousand million nodes are declared and one follows. The reader has to fail where the
  // bytes run out, not reserve room for the declared number.
  const std::string hugeTop = le(-1) + le(0x7FFFFFFF) + record(0, 0, 0, 0);
  EXPECT_FALSE(ReadTreeBytes(tree, hugeTop).ok);
  EXPECT_EQ(tree.topCount(), 1); // what was read before the failure stays
  const std::string hugeText = le(-1) + le(1) + record(0, 0, 0, 1) + le(0x7FFFFFF0) + "abc";
  EXPECT_FALSE(ReadTreeBytes(tree, hugeText).ok);
  const std::string hugeValues = le(-1) + le(1) + record(0, 0, 0, 0x7FFFFFFF) + text4("a");
  EXPECT_FALSE(ReadTreeBytes(tree, hugeValues).ok);
  const std::string hugeChildren = le(-1) + le(1) + record(0, 0, 0x7FFFFFFF, 0);
  EXPECT_FALSE(ReadTreeBytes(tree, hugeChildren).ok);
  // Still one node after four failed reads into the same tree, since each read begins by dropping
  // what the previous one left.
  EXPECT_EQ(tree.topCount(), 1);
}

TEST(TreeFile, NodesBelowArticlesAreRejected) {
  std::string bytes = le(-1) + le(1);
  // Builds a chain of four nodes, levels 0 to 3, each but the last declaring one child. Articles
  // are at level 2, so the fourth node is one too deep.
  for (int level = 0; level < 4; ++level)
    bytes += record(0, 0, level < 3 ? 1 : 0, 1) + text4("n");
  TreeList tree;
  const auto result = ReadTreeBytes(tree, bytes);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.empty());
}

TEST(TreeFile, RoundTripKeepsValuesOrderAndLongTitles) {
  TreeList tree;
  SetupMainColumns(tree);
  // 300 bytes do not fit a one-byte length, so this title survives only with the four-byte lengths
  // of the current format.
  const std::string longTitle(300, '\xE9');
  buildTree(tree, {{"Б", {{"x", {{"z", "z.html", "1"}, {"a", "a.html"}}}}}, {"А", {}}});
  tree.top(1)->setValue(ColTitle, longTitle);
  // Setting the fifth column pads this article to five values while its neighbour keeps four, so
  // the file must store a count for each node.
  tree.top(0)->child(0)->child(1)->setValue(ColLook, "yes");
  test::TempDir dir;
  SaveTreeFile(tree, dir / "tree.info");

  TreeList back;
  const auto result = LoadTreeFile(back, dir / "tree.info");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(back.top(1)->value(ColTitle), longTitle);
  const TreeNode* sub = back.top(0)->child(0);
  EXPECT_EQ(test::titlesOf(back, sub), (std::vector<std::string>{"z", "a"})); // file order
  EXPECT_EQ(sub->child(0)->valueCount(), 4);
  EXPECT_EQ(sub->child(1)->valueCount(), 5);
  EXPECT_EQ(SerializeTree(back), SerializeTree(tree));
}

TEST(TreeFile, NodesWithManyValuesRoundTrip) {
  // Seven values with lengths 0 to 6 cover an empty value and more values than the tree has named
  // columns.
  std::string bytes = le(-1) + le(1) + record(0, 0, 0, 7);
  for (int v = 0; v < 7; ++v)
    bytes += text4(std::string(static_cast<std::size_t>(v), 'x'));
  TreeList tree;
  ASSERT_TRUE(ReadTreeBytes(tree, bytes).ok);
  EXPECT_EQ(tree.top(0)->valueCount(), 7);
  EXPECT_EQ(SerializeTree(tree), bytes);
}

TEST(TreeFile, ImageIndexIsComputedAtWriting) {
  TreeList tree;
  SetupMainColumns(tree);
  buildTree(tree, {{"C", {{"S", {{"a", "a", "1"}}}}}});
  tree.top(0)->setExpanded(true);
  tree.select(tree.top(0)->child(0)->child(0));
  const std::string bytes = SerializeTree(tree);
  TreeList back;
  ASSERT_TRUE(ReadTreeBytes(back, bytes).ok);
  // The image follows the view state at the moment of writing: 2 for the expanded category, 0 for
  // the collapsed subcategory, 9 for the selected article whose state is "1". The selected index
  // is not computed and stays -1.
  EXPECT_EQ(back.top(0)->imageIndex, 2);
  EXPECT_EQ(back.top(0)->child(0)->imageIndex, 0);
  EXPECT_EQ(back.top(0)->child(0)->child(0)->imageIndex, 9);
  EXPECT_EQ(back.top(0)->child(0)->child(0)->selectedIndex, -1);
}

TEST(TreeFile, MissingFileFails) {
  test::TempDir dir;
  TreeList tree;
  // A failed load still empties the tree, so a caller who needs the old nodes has to load into
  // another list.
  buildTree(tree, {{"x", {}}});
  EXPECT_FALSE(LoadTreeFile(tree, dir / "none.info").ok);
  EXPECT_TRUE(tree.empty());
}

} // namespace
} // namespace ql
