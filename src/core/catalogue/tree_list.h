#pragma once

#include "core/catalogue/tree_storage.h"
#include "core/catalogue/tree_values.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ql {

struct OrderedNode;

// Column indexes of both tree lists (tlMain and tlSearch share them).
enum Column : int { ColTitle = 0, ColCount = 1, ColFileName = 2, ColState = 3, ColLook = 4 };
inline constexpr int kColumnCount = 5;

enum class SortDirection { None, Up, Down };

// Where `TreeList::moveNode` puts a node relative to the destination.
enum class MoveMode : int {
  LastSibling = 0,
  FirstSibling = 1,
  LastChild = 2,
  FirstChild = 3,
  Before = 4,
};

class TreeList;

// One node: Windows-1251 texts (five columns, files may hold more),
// children and view state. Nodes live in their list's storage and do not
// move while they live.
class TreeNode {
public:
  TreeNode(const TreeNode&) = delete;
  TreeNode& operator=(const TreeNode&) = delete;

  // Empty for a value that was never set. The view stays readable until the
  // list is cleared or hands its nodes on; once this column is set again it
  // may show the old text or the new one. Inline: searches and sorts ask for
  // it per node, and the title is the first value, found without a walk.
  std::string_view value(int column) const {
    if (column < 0 || column >= valueCount_)
      return {};
    const char* at = values_;
    for (int c = 0; c < column; ++c)
      at += 4 + PackedLength(at);
    return {at + 4, PackedLength(at)};
  }
  // Pads the value list with empty values up to `column`; does not re-sort.
  void setValue(int column, std::string_view text);
  int valueCount() const { return valueCount_; }
  TreeValues values() const { return {values_, valueCount_}; }
  // Replaces all stored values.
  void setValues(const std::vector<std::string_view>& values);

  TreeNode* parent() const { return parent_; }
  int childCount() const { return children_.count; }
  TreeNode* child(int index) const;
  // All children in order, for walks over many.
  std::span<TreeNode* const> children() const {
    return {children_.items, static_cast<std::size_t>(children_.count)};
  }
  int level() const;
  int index() const;
  TreeList& owner() const { return *owner_; }

  bool expanded() const { return expanded_; }
  void setExpanded(bool expanded);

  std::int32_t imageIndex = -1;
  std::int32_t selectedIndex = -1;
  std::int32_t stateIndex = -1;
  std::int32_t data = 0;

  bool isSelected() const { return selected_; }

  // For a caller about to share them, from the thread that reads the node
  // anyway: a write from another thread later would take the line from it.
  void markValuesShared() const {
    if (!sharesValues_)
      sharesValues_ = true;
  }

  // Walks over many nodes ask for the next ones' values ahead: a walk
  // reads one node at a time and would wait for each in turn.
  void prefetchValues() const {
    __builtin_prefetch(values_);
    __builtin_prefetch(values_ + 64);
  }

private:
  friend class TreeList;
  TreeNode(TreeList* owner, TreeNode* parent) : owner_(owner), parent_(parent) {}

  TreeList* owner_;
  TreeNode* parent_;
  // Packed in bytes the list keeps: its storage or a file read in place.
  char* values_ = nullptr;
  NodeList children_;
  std::int32_t valueCount_ = 0;
  bool expanded_ = false;
  bool selected_ = false;
  // Another node reads the same bytes: they are never changed in place.
  // A list that shares a node's values sets it on the source as well.
  mutable bool sharesValues_ = false;
};

// Told about changes so that a view can mirror the tree. Inside a
// begin/end-update bracket nothing is reported but one reset at the end.
class TreeListener {
public:
  virtual ~TreeListener() = default;
  virtual void aboutToReset() {}
  virtual void reset() {}
  virtual void aboutToInsert(TreeNode* /*parent*/, int /*row*/) {}
  virtual void inserted() {}
  virtual void aboutToRemove(TreeNode* /*node*/) {}
  virtual void removed() {}
  virtual void valueChanged(TreeNode* /*node*/) {}
  virtual void expansionChanged(TreeNode* /*node*/) {}
  virtual void selectionChanged() {}
};

// A tree list: the catalogue of tlMain or the flat result list of tlSearch.
class TreeList {
public:
  TreeList();
  ~TreeList();
  TreeList(const TreeList&) = delete;
  TreeList& operator=(const TreeList&) = delete;

  int topCount() const { return top_.count; }
  TreeNode* top(int index) const;
  TreeNode* appendTop();
  TreeNode* appendChild(TreeNode* parent);
  // Appends at the top a node holding `source`'s first `columns` values
  // (empty ones where it has fewer), copied in one piece.
  TreeNode* appendTopCopy(const TreeNode& source, int columns);
  // The same for `count` nodes of `from` in order, source(i) the i-th,
  // without copying: each new node reads its first `columns` values where
  // the source keeps them, and this list keeps those bytes. A later change
  // of a value on either side writes new bytes, so neither sees the
  // other's. made(i, node) is called for each new node, on the thread that
  // made it. The list resets once instead of telling of each row.
  void appendTopShares(const TreeList& from, std::size_t count, int columns,
                       const std::function<const TreeNode&(std::size_t)>& source,
                       const std::function<void(std::size_t, TreeNode&)>& made);
  // The same for nodes put in order (text_order.h), whose values they
  // carry, read by a caller that had each node at hand and marked it then
  // (markValuesShared): reading each node again would miss the cache. Each
  // new node shows its ordered node's tag as its images.
  void appendTopOrdered(const TreeList& from, std::span<const OrderedNode> ordered, int columns);
  // The sibling list that holds `node`'s children (top level for nullptr).
  int childCountOf(const TreeNode* parent) const;
  TreeNode* childOf(const TreeNode* parent, int index) const;

  void deleteNode(TreeNode* node);
  void clear();
  bool empty() const { return top_.count == 0; }

  // False when refused: the destination is the node itself (modes 2-4) or
  // lies inside the moved node.
  bool moveNode(TreeNode* node, TreeNode* destination, MoveMode mode);

  void fullExpand();
  void fullCollapse();
  void expand(TreeNode* node, bool recursive);
  void collapse(TreeNode* node, bool recursive);

  // Multi-selection; enumeration order is the order of selecting.
  int selectedCount() const { return static_cast<int>(selection_.size()); }
  TreeNode* selected(int index) const;
  void clearSelection();
  void select(TreeNode* node, bool selected = true);

  TreeNode* focused() const { return focused_; }
  void setFocused(TreeNode* node);
  TreeNode* hot() const { return hot_; }
  void setHot(TreeNode* node);

  void beginUpdate();
  void endUpdate();
  bool updating() const { return updateDepth_ > 0; }

  // Column captions and sort directions; the comparison looks at both.
  const std::string& caption(int column) const { return captions_[column]; }
  void setCaption(int column, std::string caption) { captions_[column] = std::move(caption); }
  SortDirection sortDirection(int column) const { return sort_[column]; }
  void setSortDirection(int column, SortDirection direction) { sort_[column] = direction; }

  void setListener(TreeListener* listener) { listener_ = listener; }

  // A flat list (tlSearch) holds article copies at the top level.
  bool flat() const { return flat_; }
  void setFlat(bool flat) { flat_ = flat; }

  // Moves every node of `other` into this list, leaving `other` empty.
  void takeNodesFrom(TreeList& other);

  // For the tree file reader. `bytes` stays with the nodes until the list
  // is cleared, so that nodes can take their values from it in place.
  void keepBytes(std::unique_ptr<char[]> bytes);
  // Room for packed values that lasts as long as `keepBytes`' bytes.
  char* allocateValueBytes(std::size_t size);
  // Appends a node with `count` values packed at `packed`, in bytes this
  // list keeps, and room for `childCount` children.
  TreeNode* appendPacked(TreeNode* parent, char* packed, std::int32_t count,
                         std::int32_t childCount);
  void reserveTop(std::int32_t count);

  // Visits every node depth-first in display order.
  template <typename Fn> void forEachNode(Fn&& fn) const {
    for (TreeNode* node : top_)
      visit(node, fn);
  }

  // Re-orders one sibling list with a strict-weak-order "less" predicate.
  template <typename Less> void sortSiblings(TreeNode* parent, Less&& less);
  // Re-orders one sibling list with `sort(begin, end)`, which must only
  // permute the range of node pointers.
  template <typename Sort> void reorderSiblings(TreeNode* parent, Sort&& sort) {
    NodeList& list = siblingsOf(parent);
    sort(list.begin(), list.end());
  }

private:
  friend class TreeNode;

  template <typename Fn> static void visit(TreeNode* node, Fn& fn) {
    fn(node);
    for (TreeNode* child : node->children_)
      visit(child, fn);
  }

  NodeList& siblingsOf(TreeNode* parent);
  const NodeList& siblingsOf(const TreeNode* parent) const;
  TreeNode* newNode(TreeNode* parent, std::int32_t position);
  // valuesOf(i) gives the i-th new node's shared values; made(i, node) is
  // called for it. Both inline where they are known: once a node each.
  template <typename ValuesOf, typename Made>
  void appendSharedTop(const TreeList& from, std::size_t count, int columns,
                       const ValuesOf& valuesOf, const Made& made);
  void setValue(TreeNode& node, int column, std::string_view text);
  void forgetViewState(TreeNode* node);
  void release(TreeNode* node);
  void notifyReset();
  template <typename Fn> void notify(Fn&& fn) {
    if (listener_ != nullptr && updateDepth_ == 0)
      fn(*listener_);
  }

  TreeStorage storage_;
  NodeList top_;
  std::vector<TreeNode*> selection_;
  TreeNode* focused_ = nullptr;
  TreeNode* hot_ = nullptr;
  int updateDepth_ = 0;
  std::array<std::string, kColumnCount> captions_;
  std::array<SortDirection, kColumnCount> sort_{};
  TreeListener* listener_ = nullptr;
  bool flat_ = false;
};

// The flat result list of tlSearch uses the same structure with top-level
// nodes only.
using ResultList = TreeList;

template <typename Less> void TreeList::sortSiblings(TreeNode* parent, Less&& less) {
  NodeList& list = siblingsOf(parent);
  const auto byNode = [&](const TreeNode* a, const TreeNode* b) { return less(*a, *b); };
  // Trees are mostly saved sorted: checking is much cheaper than sorting.
  if (!std::is_sorted(list.begin(), list.end(), byNode))
    std::stable_sort(list.begin(), list.end(), byNode);
}

} // namespace ql
