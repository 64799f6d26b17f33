/*
 * Exercises the catalogue's tree operations on small in-memory lists: sorting, icon choice,
 * counts, title lookup, mark syncing and colour lightening. Each test builds its own tree, so no
 * state passes between tests, but within a test the steps build on one another: a sort or recount
 * moves nodes, and later lookups by index rely on the new order. Tests of sorting and icons call
 * SetupMainColumns first, since the expected results depend on the columns it sets up. Titles go
 * in through buildTree and are read back with titlesOf, which lists one sibling level, the top one
 * for nullptr.
 */
#include "core/catalogue/tree_ops.h"
#include "support/tree_builder.h"

#include <gtest/gtest.h>

namespace ql {
namespace {

using test::buildTree;
using test::titlesOf;
using Titles = std::vector<std::string>;

TEST(SortTree, TitlesInByteOrderPerSiblingList) {
  TreeList tree;
  // The columns come set up with titles ascending, so the first sort needs no direction of its
  // own.
  SetupMainColumns(tree);
  buildTree(tree, {{"яблоко", {}},
                   {"beta", {{"b", {}}, {"B", {}}, {"а", {}}}},
                   {"Alpha", {}},
                   {"Яма", {}},
                   {"alpha", {}}});
  SortTree(tree);
  // Upper-case Latin before lower-case Latin, Latin before Cyrillic.
  EXPECT_EQ(titlesOf(tree, nullptr), (Titles{"Alpha", "alpha", "beta", "Яма", "яблоко"}));
  // Index 2 is "beta" only after the sort; it was added second.
  EXPECT_EQ(titlesOf(tree, tree.top(2)), (Titles{"B", "b", "а"}));
  tree.setSortDirection(ColTitle, SortDirection::Down);
  SortTree(tree);
  EXPECT_EQ(titlesOf(tree, nullptr), (Titles{"яблоко", "Яма", "beta", "alpha", "Alpha"}));
}

// A lone sibling still has its own children sorted, at every level.
TEST(SortTree, LevelsBelowASingleNodeAreSortedToo) {
  TreeList tree;
  SetupMainColumns(tree);
  buildTree(
      tree,
      {{"Книга",
        {{"Главы", {{"Глава 12", "12.html"}, {"Глава 2", "2.html"}, {"Глава 1", "1.html"}}}}}});
  SortTree(tree);
  const TreeNode* sub = tree.top(0)->child(0);
  // Titles compare as text, not by number: "Глава 12" precedes "Глава 2" because '1' is less than
  // '2'.
  EXPECT_EQ(titlesOf(tree, sub), (Titles{"Глава 1", "Глава 12", "Глава 2"}));
}

TEST(SortTree, CountsNumericallyAndUnsortedLeavesOrder) {
  TreeList tree;
  SetupMainColumns(tree);
  // The title column would decide first if left sorted, so it is switched off to let the counts
  // decide.
  tree.setSortDirection(ColTitle, SortDirection::None);
  tree.setSortDirection(ColCount, SortDirection::Up);
  for (const char* count : {"10", "9", "100", "2"}) {
    TreeNode* node = tree.appendTop();
    // The title repeats the count, so titlesOf shows the order of the counts.
    node->setValue(ColTitle, count);
    node->setValue(ColCount, count);
  }
  SortTree(tree);
  EXPECT_EQ(titlesOf(tree, nullptr), (Titles{"2", "9", "10", "100"}));
  tree.setSortDirection(ColCount, SortDirection::Down);
  SortTree(tree);
  EXPECT_EQ(titlesOf(tree, nullptr), (Titles{"100", "10", "9", "2"}));
  tree.setSortDirection(ColCount, SortDirection::None);
  // With no column sorted the list must stay as it is. The first node, "100" until now, becomes
  // "z"; any title sort would move it to the end.
  tree.top(0)->setValue(ColTitle, "z");
  SortTree(tree);
  EXPECT_EQ(titlesOf(tree, nullptr), (Titles{"z", "10", "9", "2"}));
}

TEST(CompareNodes, CountRules) {
  TreeList tree;
  SetupMainColumns(tree);
  tree.setSortDirection(ColTitle, SortDirection::None);
  tree.setSortDirection(ColCount, SortDirection::Up);
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  // Numbers compare by value with outer spaces ignored, so 9 comes before 10 and " 7 " equals "7".
  // If either side is blank or not a whole number, as "x" or "1.5", the pair counts as equal.
  const Case cases[] = {
      {"9", "10", -1}, {"10", "9", 1},  {"", "5", 0},  {"5", "  ", 0},  {"x", "5", 0},
      {" 7 ", "7", 0}, {"-1", "0", -1}, {"3", "3", 0}, {"1.5", "2", 0},
  };
  for (const auto& c : cases) {
    TreeNode* a = tree.appendTop();
    TreeNode* b = tree.appendTop();
    a->setValue(ColCount, c.a);
    b->setValue(ColCount, c.b);
    const int result = CompareNodes(tree, *a, *b);
    // Reduces the result to -1, 0 or 1, so that only its sign is tested and not its size.
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
  }
}

TEST(CompareNodes, FirstSortedColumnDecides) {
  TreeList tree;
  SetupMainColumns(tree);
  tree.setSortDirection(ColCount, SortDirection::Down); // ColTitle comes first
  TreeNode* a = tree.appendTop();
  TreeNode* b = tree.appendTop();
  a->setValue(ColTitle, "a");
  b->setValue(ColTitle, "b");
  a->setValue(ColCount, "1");
  b->setValue(ColCount, "5");
  // Descending counts would put b, with 5, first; the titles differ, so the count is not consulted
  // until the title column is switched off.
  EXPECT_LT(CompareNodes(tree, *a, *b), 0);
  tree.setSortDirection(ColTitle, SortDirection::None);
  EXPECT_GT(CompareNodes(tree, *a, *b), 0);
}

TEST(NodeImageIndex, IconRule) {
  TreeList tree;
  SetupMainColumns(tree);
  buildTree(tree, {{"C",
                    {{"S",
                      {{"fav", "1", "1"},
                       {"new", "2", "2"},
                       {"read", "3", "3"},
                       {"none", "4"},
                       {"odd", "5", "x"},
                       {"empty", "6", " "}}}}}});
  TreeNode* c = tree.top(0);
  TreeNode* s = c->child(0);
  EXPECT_EQ(NodeImageIndex(tree, *c), 0);
  c->setExpanded(true);
  EXPECT_EQ(NodeImageIndex(tree, *c), 2);
  EXPECT_EQ(NodeImageIndex(tree, *s), 0);
  // Marks 1, 2 and 3 give 8, 6 and 10; a missing, unknown or blank mark gives the plain article
  // icon, 4.
  const int expected[] = {8, 6, 10, 4, 4, 4};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(NodeImageIndex(tree, *s->child(i)), expected[i]) << i;

  // Being selected, focused or hot each gives the icon one above the node's plain one: 8 becomes
  // 9, 6 becomes 7, 10 becomes 11.
  tree.select(s->child(0));
  tree.setFocused(s->child(1));
  tree.setHot(s->child(2));
  EXPECT_EQ(NodeImageIndex(tree, *s->child(0)), 9);
  EXPECT_EQ(NodeImageIndex(tree, *s->child(1)), 7);
  EXPECT_EQ(NodeImageIndex(tree, *s->child(2)), 11);
  tree.select(c);
  EXPECT_EQ(NodeImageIndex(tree, *c), 3);

  RefreshSelectedImages(tree);
  EXPECT_EQ(c->imageIndex, 3);
  EXPECT_EQ(c->selectedIndex, 3);
  EXPECT_EQ(s->child(0)->selectedIndex, 9);
  // Focus alone is not enough for the refresh to fill in selectedIndex, though it does change
  // NodeImageIndex.
  EXPECT_EQ(s->child(1)->selectedIndex, -1);
}

TEST(NodeImageIndex, ResultListItemsAreArticles) {
  ResultList found;
  SetupSearchColumns(found);
  // A top-level item here takes the article icon, 4, where a top-level node of the main tree takes
  // the category's 0.
  TreeNode* item = found.appendTop();
  EXPECT_EQ(NodeImageIndex(found, *item), 4);
  item->setValue(ColState, "1");
  EXPECT_EQ(NodeImageIndex(found, *item), 8);
  found.setHot(item);
  EXPECT_EQ(NodeImageIndex(found, *item), 9);
}

TEST(Counts, StatusTextsAndRecount) {
  TreeList tree;
  SetupMainColumns(tree);
  const StatusCounts empty = CountTree(tree);
  EXPECT_EQ(empty.categoriesText(), "Категорий: 0");
  EXPECT_EQ(empty.subCategoriesText(), "Подкатегорий: 0");
  EXPECT_EQ(empty.articlesText(), "Статей в архиве: 0");

  buildTree(tree, {{"B", {{"s2", {{"a", "a"}, {"b", "b"}}}, {"s1", {{"c", "c"}}}}}, {"A", {}}});
  // Stored counts are spoiled first, to show that the recount works from the children and not from
  // the old text.
  tree.top(0)->setValue(ColCount, "junk");
  tree.top(0)->child(0)->setValue(ColCount, "");
  RecountTree(tree);
  // The recount also sorts, so "B" is now at index 1 and "s2" is its second child. A category
  // counts its subcategories, not the articles under them.
  EXPECT_EQ(titlesOf(tree, nullptr), (Titles{"A", "B"}));
  EXPECT_EQ(tree.top(1)->value(ColCount), "2");
  EXPECT_EQ(titlesOf(tree, tree.top(1)), (Titles{"s1", "s2"}));
  EXPECT_EQ(tree.top(1)->child(1)->value(ColCount), "2");
  EXPECT_EQ(tree.top(0)->value(ColCount), "0");
  const StatusCounts counts = CountTree(tree);
  EXPECT_EQ(counts.categories, 2);
  EXPECT_EQ(counts.subCategories, 2);
  EXPECT_EQ(counts.articles, 3);
}

TEST(Counts, AdjustReadsJunkAsZero) {
  TreeList tree;
  TreeNode* node = tree.appendTop();
  AdjustCount(*node, 1);
  EXPECT_EQ(node->value(ColCount), "1");
  node->setValue(ColCount, "abc");
  AdjustCount(*node, -1);
  EXPECT_EQ(node->value(ColCount), "-1");
  EXPECT_EQ(CountValue(" 42 "), 42);
  // A number too large for a 32-bit int reads as zero, like junk, and is not clamped.
  EXPECT_EQ(CountValue("99999999999"), 0);
}

TEST(Titles, ValidityAndUniquenessPerLevel) {
  TreeList tree;
  EXPECT_FALSE(CategoryExists(tree, "x"));
  buildTree(tree, {{"Сеть", {{"Сокеты", {{"Ёлка", "e.html"}}}}}, {"Delphi", {{"Формы", {}}}}});
  struct Case {
    const char* title;
    bool category, sub, article;
  };
  // Lookup ignores case and outer whitespace, in Cyrillic too, but keeps "Ё" apart from "Е". Each
  // check sees its own level only, and a blank title matches nothing.
  const Case cases[] = {
      {"сеть", true, false, false},   {"  СЕТЬ\t", true, false, false},
      {"DELPHI", true, false, false}, {"сокеты", false, true, false},
      {"формы ", false, true, false}, {"ёлка", false, false, true},
      {"ЁЛКА", false, false, true},   {"Елка", false, false, false},
      {"   ", false, false, false},   {"", false, false, false},
  };
  for (const auto& c : cases) {
    const std::string title = text::win(c.title);
    EXPECT_EQ(CategoryExists(tree, title), c.category) << c.title;
    EXPECT_EQ(SubCategoryExists(tree, title), c.sub) << c.title;
    EXPECT_EQ(ArticleExists(tree, title), c.article) << c.title;
  }
  for (const char* bad : {"a*b", "^", "x~", "`q", " * "})
    EXPECT_FALSE(IsValidTitle(bad)) << bad;
  // Empty and blank titles pass, so a caller that needs some text must check for that itself.
  for (const char* good : {"", "   ", "C++ & Co", "a-b_c!?"})
    EXPECT_TRUE(IsValidTitle(good)) << good;
}

TEST(Marks, MarkOfFileTakesFirstExactMatchAndSyncCopiesMarks) {
  TreeList tree;
  buildTree(tree,
            {{"C", {{"S", {{"a", "dup.html", "1"}, {"b", "dup.html", "3"}, {"c", "c.html"}}}}}});
  // Two articles share this file name with marks 1 and 3; the first in tree order wins.
  EXPECT_EQ(MarkOfFile(tree, "dup.html"), "1");
  EXPECT_EQ(MarkOfFile(tree, "DUP.html"), "");
  EXPECT_EQ(MarkOfFile(tree, " dup.html"), "");
  EXPECT_EQ(MarkOfFile(tree, "c.html"), "");

  ResultList found;
  SetupSearchColumns(found);
  for (const char* file : {"dup.html", "c.html", "gone.html"}) {
    TreeNode* item = found.appendTop();
    item->setValue(ColFileName, file);
    // Every result starts with a mark, so the sync must also clear those whose file is unmarked or
    // absent from the tree.
    item->setValue(ColState, "2");
  }
  SyncFoundMarks(tree, found);
  EXPECT_EQ(found.top(0)->value(ColState), "1");
  EXPECT_EQ(found.top(1)->value(ColState), "");
  EXPECT_EQ(found.top(2)->value(ColState), "");
}

TEST(LightenColor, RoundsHalvesToEven) {
  struct Case {
    Rgb colour;
    int percent;
    Rgb expected;
  };
  // Each channel moves the given percentage of its distance to 255: 10 at 10% is 10 + 24.5 = 34.5,
  // which goes to the even 34, where rounding halves up would give 35.
  const Case cases[] = {
      {0x000000, 10, 0x1A1A1A}, // 25.5 -> 26
      {0x0A246A, 10, 0x223A79}, // 34.5 -> 34, 57.9 -> 58, 120.9 -> 121
      {0xFFFFFF, 50, 0xFFFFFF}, {0x000000, 100, 0xFFFFFF},
      {0x123456, 0, 0x123456},  {0x010000, 50, 0x808080}, // 128 and 127.5 -> 128
  };
  for (const auto& c : cases)
    EXPECT_EQ(LightenColor(c.colour, c.percent), c.expected) << std::hex << c.colour;
}

} // namespace
} // namespace ql
