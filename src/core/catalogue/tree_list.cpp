/*
 * Keeps a tree of nodes in storage the list owns, along with the selection, the focused node and
 * the hot node, and reports changes to one optional listener. Insertions and removals call the
 * listener before and after the change through notify, which stays silent while an update bracket
 * is open; closing the outermost bracket reports one reset instead. A null parent stands for the
 * top level, so siblingsOf lets the same code serve both kinds of sibling list. View state points
 * straight at nodes, so it must be dropped before a node's memory goes back to the storage.
 */
#include "core/catalogue/tree_list.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace ql {

// Freeing a list frees its storage's blocks without visiting the nodes.
static_assert(std::is_trivially_destructible_v<TreeNode>);

TreeNode* TreeNode::child(int index) const {
  if (index < 0 || index >= childCount())
    return nullptr;
  return children_.items[index];
}

int TreeNode::level() const {
  int level = 0;
  for (const TreeNode* p = parent_; p != nullptr; p = p->parent_)
    ++level;
  return level;
}

// The position is not stored: this is a linear search, and a result goes stale once the siblings
// change.
int TreeNode::index() const {
  const NodeList& siblings = owner_->siblingsOf(parent_);
  const auto it = std::find(siblings.begin(), siblings.end(), this);
  return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

void TreeNode::setExpanded(bool expanded) {
  if (expanded_ == expanded)
    return;
  expanded_ = expanded;
  owner_->notify([&](TreeListener& l) { l.expansionChanged(this); });
}

TreeList::TreeList() = default;
TreeList::~TreeList() = default;

TreeNode* TreeList::top(int index) const {
  if (index < 0 || index >= topCount())
    return nullptr;
  return top_.items[index];
}

NodeList& TreeList::siblingsOf(TreeNode* parent) {
  return parent == nullptr ? top_ : parent->children_;
}

const NodeList& TreeList::siblingsOf(const TreeNode* parent) const {
  return parent == nullptr ? top_ : parent->children_;
}

int TreeList::childCountOf(const TreeNode* parent) const {
  return parent == nullptr ? topCount() : parent->childCount();
}

TreeNode* TreeList::childOf(const TreeNode* parent, int index) const {
  return parent == nullptr ? top(index) : parent->child(index);
}

TreeNode* TreeList::appendTop() {
  return appendChild(nullptr);
}

TreeNode* TreeList::newNode(TreeNode* parent, std::int32_t position) {
  auto* node = new (storage_.allocateNode()) TreeNode(this, parent);
  storage_.insert(siblingsOf(parent), position, node);
  return node;
}

TreeNode* TreeList::appendChild(TreeNode* parent) {
  // Read before the insertion, so the old count is the new row: a parent with 3 children reports
  // row 3.
  const int row = childCountOf(parent);
  notify([&](TreeListener& l) { l.aboutToInsert(parent, row); });
  TreeNode* node = newNode(parent, row);
  notify([](TreeListener& l) { l.inserted(); });
  return node;
}

void TreeList::keepBytes(std::unique_ptr<char[]> bytes) {
  storage_.adopt(std::move(bytes));
}

char* TreeList::allocateValueBytes(std::size_t size) {
  return storage_.allocateBytes(size);
}

TreeNode* TreeList::appendPacked(TreeNode* parent, char* packed, std::int32_t count,
                                 std::int32_t childCount) {
  TreeNode* node = appendChild(parent);
  node->values_ = packed;
  node->valueCount_ = count;
  storage_.reserve(node->children_, childCount);
  return node;
}

void TreeList::reserveTop(std::int32_t count) {
  storage_.reserve(top_, count);
}

void TreeList::forgetViewState(TreeNode* node) {
  auto forget = [this](TreeNode* n) {
    // The flag goes with membership in selection_, so the find succeeds and erase gets a valid
    // iterator.
    if (n->selected_) {
      n->selected_ = false;
      selection_.erase(std::find(selection_.begin(), selection_.end(), n));
    }
    if (focused_ == n)
      focused_ = nullptr;
    if (hot_ == n)
      hot_ = nullptr;
  };
  visit(node, forget);
}

// Gives a removed subtree's nodes and lists back for reuse.
void TreeList::release(TreeNode* node) {
  // Children go first, because the loop reads the pointer list that is handed back right after it.
  for (TreeNode* child : node->children_)
    release(child);
  storage_.freeList(node->children_.items, node->children_.capacity);
  storage_.freeNode(node);
}

namespace {

// Takes `node` out of `list`; false when it is not there.
bool unlink(NodeList& list, const TreeNode* node, std::int32_t* position = nullptr) {
  TreeNode** it = std::find(list.begin(), list.end(), node);
  if (it == list.end())
    return false;
  if (position != nullptr)
    *position = static_cast<std::int32_t>(it - list.begin());
  // Closes the gap and keeps the order: taking index 1 out of 5 entries moves 3 pointers down. The
  // capacity stays as it was.
  std::memmove(it, it + 1, static_cast<std::size_t>(list.end() - it - 1) * sizeof(TreeNode*));
  --list.count;
  return true;
}

} // namespace

void TreeList::deleteNode(TreeNode* node) {
  if (node == nullptr)
    return;
  TreeNode* parent = node->parent_;
  NodeList& siblings = siblingsOf(parent);
  // Checked before the listener hears anything, so that aboutToRemove is not sent for a node that
  // is not in the list.
  if (std::find(siblings.begin(), siblings.end(), node) == siblings.end())
    return;
  // Remembered now, since forgetViewState may empty the selection. The listener is told whenever
  // anything was selected, even if those nodes remain.
  const bool hadSelection = !selection_.empty();
  notify([&](TreeListener& l) { l.aboutToRemove(node); });
  // Must come before release, which makes the memory reusable: selection, focus and hot would
  // otherwise point at freed nodes.
  forgetViewState(node);
  unlink(siblings, node);
  release(node);
  notify([](TreeListener& l) { l.removed(); });
  if (parent != nullptr && parent->children_.count == 0)
    parent->setExpanded(false);
  if (hadSelection)
    notify([](TreeListener& l) { l.selectionChanged(); });
}

void TreeList::clear() {
  if (listener_ != nullptr && updateDepth_ == 0)
    listener_->aboutToReset();
  selection_.clear();
  focused_ = nullptr;
  hot_ = nullptr;
  // The pointer array lies in the storage too, so the list lets go of it before the blocks are
  // cleared.
  top_ = {};
  storage_.clear();
  if (listener_ != nullptr && updateDepth_ == 0) {
    listener_->reset();
    listener_->selectionChanged();
  }
}

bool TreeList::moveNode(TreeNode* node, TreeNode* destination, MoveMode mode) {
  if (node == nullptr || destination == nullptr || node->owner_ != this ||
      destination->owner_ != this)
    return false;
  const bool asChild = mode == MoveMode::LastChild || mode == MoveMode::FirstChild;
  // LastSibling and FirstSibling may name the node itself: it then moves to the end or the start
  // of its own list.
  if (destination == node && (asChild || mode == MoveMode::Before))
    return false;
  // A node put below its own descendant would form a loop that the top level no longer reaches.
  for (const TreeNode* p = destination->parent_; p != nullptr; p = p->parent_)
    if (p == node)
      return false;

  beginUpdate();
  TreeNode* oldParent = node->parent_;
  unlink(siblingsOf(oldParent), node);

  TreeNode* newParent = asChild ? destination : destination->parent_;
  NodeList& to = siblingsOf(newParent);
  // Positions are taken after the unlink. Moving A before C in A, B, C leaves B, C, finds C at 1
  // and gives B, A, C.
  std::int32_t position = to.count;
  if (mode == MoveMode::FirstSibling || mode == MoveMode::FirstChild)
    position = 0;
  else if (mode == MoveMode::Before)
    position = static_cast<std::int32_t>(std::find(to.begin(), to.end(), destination) - to.begin());
  node->parent_ = newParent;
  storage_.insert(to, position, node);
  // The flag is written directly, as the open bracket would swallow expansionChanged anyway and
  // the reset covers it.
  if (oldParent != nullptr && oldParent->children_.count == 0)
    oldParent->expanded_ = false;
  endUpdate();
  return true;
}

void TreeList::expand(TreeNode* node, bool recursive) {
  if (node == nullptr)
    return;
  // A node without children is set to collapsed, so no leaf ends up marked as expanded here.
  node->setExpanded(node->children_.count > 0);
  if (recursive)
    for (TreeNode* child : node->children_)
      expand(child, true);
}

void TreeList::collapse(TreeNode* node, bool recursive) {
  if (node == nullptr)
    return;
  node->setExpanded(false);
  if (recursive)
    for (TreeNode* child : node->children_)
      collapse(child, true);
}

void TreeList::fullExpand() {
  // The bracket turns one expansionChanged per node into a single reset.
  beginUpdate();
  for (TreeNode* node : top_)
    expand(node, true);
  endUpdate();
}

void TreeList::fullCollapse() {
  beginUpdate();
  for (TreeNode* node : top_)
    collapse(node, true);
  endUpdate();
}

TreeNode* TreeList::selected(int index) const {
  if (index < 0 || index >= selectedCount())
    return nullptr;
  return selection_[index];
}

void TreeList::clearSelection() {
  if (selection_.empty())
    return;
  for (TreeNode* node : selection_)
    node->selected_ = false;
  selection_.clear();
  notify([](TreeListener& l) { l.selectionChanged(); });
}

void TreeList::select(TreeNode* node, bool selected) {
  if (node == nullptr || node->selected_ == selected)
    return;
  node->selected_ = selected;
  if (selected)
    selection_.push_back(node);
  else
    selection_.erase(std::find(selection_.begin(), selection_.end(), node));
  notify([](TreeListener& l) { l.selectionChanged(); });
}

void TreeList::setFocused(TreeNode* node) {
  if (focused_ == node)
    return;
  focused_ = node;
  // Focus has no callback of its own; listeners learn of it through selectionChanged.
  notify([](TreeListener& l) { l.selectionChanged(); });
}

void TreeList::setHot(TreeNode* node) {
  hot_ = node;
}

void TreeList::beginUpdate() {
  // Only the outermost call reports. The depth is already 1 when the listener runs, so changes
  // made from there are not reported singly.
  if (updateDepth_++ == 0 && listener_ != nullptr)
    listener_->aboutToReset();
}

void TreeList::endUpdate() {
  // A call without a matching beginUpdate is ignored, which keeps the depth from going negative.
  if (updateDepth_ == 0)
    return;
  if (--updateDepth_ == 0)
    notifyReset();
}

void TreeList::notifyReset() {
  if (listener_ == nullptr)
    return;
  listener_->reset();
  listener_->selectionChanged();
}

void TreeList::takeNodesFrom(TreeList& other) {
  // Taking from itself would empty the very list being filled.
  if (&other == this)
    return;
  beginUpdate();
  selection_.clear();
  focused_ = nullptr;
  hot_ = nullptr;
  top_ = std::exchange(other.top_, {});
  storage_ = std::move(other.storage_);
  other.selection_.clear();
  other.focused_ = nullptr;
  other.hot_ = nullptr;
  // The nodes stay where they are, so each still names the old list as owner and must be
  // redirected for index and setExpanded to work. Selected flags are dropped because neither
  // selection holds these nodes now; expansion is kept.
  auto adopt = [this](TreeNode* n) {
    n->owner_ = this;
    n->selected_ = false;
  };
  for (TreeNode* node : top_)
    visit(node, adopt);
  endUpdate();
}

} // namespace ql
