/*
 * Sorts the tree, chooses node icons, counts and looks up entries by level, and carries read marks
 * over to the search results. The sort rule is not passed around but read from the list's captions
 * and directions by SortOrderOf, which both the comparison and the sorts use. Lookups go through
 * forEachAtLevel, whose callback ends the walk by returning true. Functions that change many nodes
 * open an update bracket, so a listener sees one reset, and brackets may nest, as when RecountTree
 * calls SortTree.
 */
#include "core/catalogue/tree_ops.h"

#include "core/catalogue/text_order.h"
#include "core/text/title_key.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace ql {
namespace {

// Accepts a value only if the whole trimmed text is a number: "+12" gives 12, while "12a", an
// empty text and a value too large for long long give nothing. The plus is removed by hand because
// std::from_chars does not take one.
std::optional<long long> parseInteger(std::string_view text) {
  text = text::trimmed(text);
  if (!text.empty() && text.front() == '+')
    text.remove_prefix(1);
  long long value = 0;
  const auto* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  if (text.empty() || result.ec != std::errc() || result.ptr != end)
    return std::nullopt;
  return value;
}

// Compares by byte value, so letter case matters and no language rules apply.
int compareBytes(std::string_view a, std::string_view b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Visits nodes in tree order. Any level other than the first two reaches the third, and nodes
// deeper than that are not visited.
template <typename Fn> void forEachAtLevel(const TreeList& tree, int level, Fn&& fn) {
  for (int c = 0; c < tree.topCount(); ++c) {
    TreeNode* category = tree.top(c);
    if (level == kCategoryLevel) {
      if (fn(*category))
        return;
      continue;
    }
    for (int s = 0; s < category->childCount(); ++s) {
      TreeNode* sub = category->child(s);
      if (level == kSubCategoryLevel) {
        if (fn(*sub))
          return;
        continue;
      }
      for (int a = 0; a < sub->childCount(); ++a)
        if (fn(*sub->child(a)))
          return;
    }
  }
}

bool titleExistsAtLevel(const TreeList& tree, std::string_view title, int level) {
  return FindByTitleKey(tree, title, level) != nullptr;
}

// `sort(begin, end)` orders one sibling list.
template <typename Sort> void sortLevel(TreeList& list, TreeNode* parent, const Sort& sort) {
  // Asked before the level is reordered, while the nodes are visited in the
  // order they lie in memory: after it, each look may miss the cache.
  std::vector<TreeNode*> parents;
  for (int i = 0; i < list.childCountOf(parent); ++i)
    if (TreeNode* child = list.childOf(parent, i); child->childCount() > 0)
      parents.push_back(child);
  // Only pointers are permuted, so the collected parents stay valid. They are then handled in
  // their old order, which does not matter because each sibling list is sorted on its own.
  list.reorderSiblings(parent, sort);
  for (TreeNode* child : parents)
    sortLevel(list, child, sort);
}

} // namespace

void SetupMainColumns(TreeList& tree) {
  tree.setCaption(ColTitle, "  Названия");
  // The blank caption has a meaning: SortOrderOf takes it as the sign to compare this column as
  // numbers.
  tree.setCaption(ColCount, "");
  tree.setCaption(ColFileName, "Имя файла");
  tree.setCaption(ColState, "Состояние");
  tree.setCaption(ColLook, "Просмотренная статья");
  tree.setSortDirection(ColTitle, SortDirection::Up);
}

void SetupSearchColumns(TreeList& found) {
  SetupMainColumns(found);
  found.setFlat(true);
}

// The first column with a direction decides alone; later ones are not used to break ties. With the
// title set to Up, a direction on another column has no effect. A column equal to kColumnCount
// means that nothing is to be sorted.
ListOrder SortOrderOf(const TreeList& list) {
  ListOrder order;
  order.column = 0;
  while (order.column < kColumnCount && list.sortDirection(order.column) == SortDirection::None)
    ++order.column;
  if (order.column == kColumnCount)
    return order;
  order.up = list.sortDirection(order.column) == SortDirection::Up;
  order.byText = !text::trimmed(list.caption(order.column)).empty();
  return order;
}

int CompareNodes(const TreeList& list, const TreeNode& a, const TreeNode& b) {
  const ListOrder order = SortOrderOf(list);
  const int column = order.column;
  if (column == kColumnCount)
    return 0;
  // Descending order swaps the operands, so equal nodes still give 0.
  const TreeNode& first = order.up ? a : b;
  const TreeNode& second = order.up ? b : a;
  if (order.byText)
    return compareBytes(first.value(column), second.value(column));
  // Numbers are compared by value: ascending, "9" comes before "10", whereas the text comparison
  // above puts "10" first.
  const auto x = parseInteger(first.value(column));
  const auto y = parseInteger(second.value(column));
  if (!x || !y)
    return 0;
  return *x < *y ? -1 : (*x > *y ? 1 : 0);
}

void SortTree(TreeList& list) {
  // The column and its kind are the same for every pair: decide them once.
  const ListOrder order = SortOrderOf(list);
  // Returns before the bracket opens, so a list with nothing to sort causes no reset.
  if (order.column == kColumnCount || list.empty())
    return;
  // reorderSiblings tells the listener nothing; the reset from this bracket is what makes a view
  // follow the new order.
  list.beginUpdate();
  // Trees are mostly saved sorted: checking is much cheaper than sorting.
  if (order.byText) {
    const auto less = [column = order.column, up = order.up](const TreeNode* a, const TreeNode* b) {
      // Swapped rather than negated: a negated "less" would be true for equal texts and break the
      // strict ordering that is_sorted needs.
      return up ? a->value(column) < b->value(column) : b->value(column) < a->value(column);
    };
    sortLevel(list, nullptr, [&](TreeNode** begin, TreeNode** end) {
      if (!std::is_sorted(begin, end, less))
        StableSortByText(begin, end, order.column, order.up);
    });
  } else {
    const auto less = [&list](const TreeNode* a, const TreeNode* b) {
      return CompareNodes(list, *a, *b) < 0;
    };
    sortLevel(list, nullptr, [&](TreeNode** begin, TreeNode** end) {
      if (!std::is_sorted(begin, end, less))
        std::stable_sort(begin, end, less);
    });
  }
  list.endUpdate();
}

// Orders only the caller's pointers by the list's current rule; the tree stays as it is, so no
// bracket is needed.
void SortLike(const TreeList& list, std::vector<const TreeNode*>& nodes) {
  const ListOrder order = SortOrderOf(list);
  if (order.column == kColumnCount)
    return;
  if (!order.byText) {
    std::stable_sort(nodes.begin(), nodes.end(), [&list](const TreeNode* a, const TreeNode* b) {
      return CompareNodes(list, *a, *b) < 0;
    });
    return;
  }
  nodes = StableOrderByText(nodes, order.column, order.up);
}

std::int32_t MarkImageIndex(std::string_view mark) {
  if (mark == kMarkFavorite)
    return 8;
  if (mark == kMarkNew)
    return 6;
  if (mark == kMarkRead)
    return 10;
  return 4;
}

// The base icons are even and the next odd number is the highlighted form: an expanded category is
// 2, or 3 when hot; a favourite article is 8, or 9 when selected. Being hot, selected and focused
// at once still adds only 1.
std::int32_t NodeImageIndex(const TreeList& list, const TreeNode& node) {
  std::int32_t icon = 0;
  // Nodes of a flat list sit at level 0 but stand for articles, so the level alone cannot decide.
  if (list.flat() || node.level() >= kArticleLevel)
    icon = MarkImageIndex(node.value(ColState));
  else
    icon = node.expanded() ? 2 : 0;
  if (list.hot() == &node || node.isSelected() || list.focused() == &node)
    ++icon;
  return icon;
}

// Both indexes get the same icon because the highlight is already worked into it. The result is a
// snapshot: call again after the mark, expansion, selection, focus or hot node changes.
void StoreNodeImage(const TreeList& list, TreeNode& node) {
  const std::int32_t icon = NodeImageIndex(list, node);
  node.imageIndex = icon;
  node.selectedIndex = icon;
}

void RefreshSelectedImages(TreeList& list) {
  for (int i = 0; i < list.selectedCount(); ++i)
    StoreNodeImage(list, *list.selected(i));
}

std::string StatusCounts::categoriesText() const {
  return "Категорий: " + std::to_string(categories);
}

std::string StatusCounts::subCategoriesText() const {
  return "Подкатегорий: " + std::to_string(subCategories);
}

std::string StatusCounts::articlesText() const {
  return "Статей в архиве: " + std::to_string(articles);
}

// Counts the actual nodes, not the numbers stored in ColCount.
StatusCounts CountTree(const TreeList& tree) {
  StatusCounts counts;
  counts.categories = tree.topCount();
  for (int c = 0; c < tree.topCount(); ++c) {
    const TreeNode* category = tree.top(c);
    counts.subCategories += category->childCount();
    for (int s = 0; s < category->childCount(); ++s)
      counts.articles += category->child(s)->childCount();
  }
  return counts;
}

void RecountTree(TreeList& tree) {
  tree.beginUpdate();
  for (int c = 0; c < tree.topCount(); ++c) {
    TreeNode* category = tree.top(c);
    category->setValue(ColCount, std::to_string(category->childCount()));
    for (int s = 0; s < category->childCount(); ++s) {
      TreeNode* sub = category->child(s);
      sub->setValue(ColCount, std::to_string(sub->childCount()));
    }
  }
  // Sorted after the counts are written, as ColCount may be the sort column. The inner bracket
  // only takes the depth from 2 back to 1, so the listener still gets one reset.
  SortTree(tree);
  tree.endUpdate();
}

// Gives 0 for text that is no number or does not fit 32 bits, such as "2147483648".
int CountValue(std::string_view text) {
  const auto value = parseInteger(text);
  if (!value || *value < INT32_MIN || *value > INT32_MAX)
    return 0;
  return static_cast<int>(*value);
}

// Works on the stored text, not on the children: "12" with -1 becomes "11", and an empty value
// with 1 becomes "1". The siblings are not sorted again.
void AdjustCount(TreeNode& node, int delta) {
  node.setValue(ColCount, std::to_string(CountValue(node.value(ColCount)) + delta));
}

TreeNode* FindByTitleKey(const TreeList& tree, std::string_view title, int level) {
  const std::string_view wanted = text::trimmed(title);
  // A blank title finds nothing, even if the tree has a node with a blank title.
  if (wanted.empty())
    return nullptr;
  TreeNode* found = nullptr;
  forEachAtLevel(tree, level, [&](TreeNode& node) {
    // Same as comparing title keys, without building one per node.
    if (text::sameTextIgnoringCase(text::trimmed(node.value(ColTitle)), wanted))
      found = &node;
    return found != nullptr;
  });
  return found;
}

// An empty title passes as well, since it contains none of the forbidden characters.
bool IsValidTitle(std::string_view title) {
  return text::trimmed(title).find_first_of(kForbiddenTitleChars) == std::string_view::npos;
}

bool CategoryExists(const TreeList& tree, std::string_view title) {
  return titleExistsAtLevel(tree, title, kCategoryLevel);
}

bool SubCategoryExists(const TreeList& tree, std::string_view title) {
  return titleExistsAtLevel(tree, title, kSubCategoryLevel);
}

bool ArticleExists(const TreeList& tree, std::string_view title) {
  return titleExistsAtLevel(tree, title, kArticleLevel);
}

// File names must match byte for byte here, without trimming or case folding. An empty result
// means either no such article or an article without a mark.
std::string MarkOfFile(const TreeList& tree, std::string_view fileName) {
  std::string mark;
  forEachAtLevel(tree, kArticleLevel, [&](const TreeNode& article) {
    if (article.value(ColFileName) != fileName)
      return false;
    mark = article.value(ColState);
    return true;
  });
  return mark;
}

void SyncFoundMarks(const TreeList& tree, ResultList& found) {
  if (found.empty())
    return;
  // One pass over the tree for the file names the list holds; the first
  // article of a file name wins, as in MarkOfFile.
  std::unordered_map<std::string_view, const TreeNode*> marks;
  // Results sharing a file name share one entry, and null means no article seen yet. The keys are
  // views into the result list's values; they stay readable below because only ColState is set.
  for (int i = 0; i < found.topCount(); ++i)
    marks.emplace(found.top(i)->value(ColFileName), nullptr);
  forEachAtLevel(tree, kArticleLevel, [&](const TreeNode& article) {
    const auto it = marks.find(article.value(ColFileName));
    if (it != marks.end() && it->second == nullptr)
      it->second = &article;
    // Goes on to the end, since other file names may still be waiting for their article.
    return false;
  });
  found.beginUpdate();
  for (int i = 0; i < found.topCount(); ++i) {
    TreeNode* item = found.top(i);
    // Cannot throw: every item's file name was entered above and has not changed since.
    const TreeNode* article = marks.at(item->value(ColFileName));
    // A result whose article is no longer in the tree loses its mark.
    item->setValue(ColState, article == nullptr ? std::string_view() : article->value(ColState));
  }
  found.endUpdate();
}

// Moves each of the three channels towards 255 by the given percentage: 0 keeps the colour, 100
// gives white. Bits above the lowest 24 come out as zero.
Rgb LightenColor(Rgb colour, int percent) {
  Rgb result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const long long c = (colour >> shift) & 0xFF;
    const long long scaled = c * 100 + (255 - c) * percent;
    long long q = scaled / 100;
    const long long r = scaled % 100;
    // Rounds halves to the even number. At 50 percent, 100 gives 17750, so 177 with remainder 50
    // becomes 178; 98 gives 17650 and stays at 176.
    if (r > 50 || (r == 50 && (q % 2) != 0))
      ++q;
    // The clamp matters for percentages outside 0 to 100, where a channel would spill into its
    // neighbours.
    result |= static_cast<Rgb>(std::clamp<long long>(q, 0, 255)) << shift;
  }
  return result;
}

} // namespace ql
