#include "core/catalogue/tree_list.h"

#include <algorithm>

namespace ql {
namespace {

const std::string kEmpty;

} // namespace

const std::string& TreeNode::value(int column) const {
  if (column < 0 || column >= valueCount_)
    return kEmpty;
  return manyValues_ ? (*manyValues_)[column] : fewValues_[column];
}

std::span<const std::string> TreeNode::values() const {
  if (manyValues_)
    return {manyValues_->data(), manyValues_->size()};
  return {fewValues_.data(), static_cast<std::size_t>(valueCount_)};
}

void TreeNode::setValue(int column, std::string text) {
  if (column < 0)
    return;
  if (!manyValues_ && column >= kColumnCount) {
    manyValues_ = std::make_unique<std::vector<std::string>>(
        std::make_move_iterator(fewValues_.begin()),
        std::make_move_iterator(fewValues_.begin() + valueCount_));
    fewValues_ = {};
  }
  valueCount_ = std::max(valueCount_, column + 1);
  if (manyValues_) {
    manyValues_->resize(static_cast<std::size_t>(valueCount_));
    (*manyValues_)[column] = std::move(text);
  } else {
    fewValues_[column] = std::move(text);
  }
  owner_->notify([&](TreeListener& l) { l.valueChanged(this); });
}

void TreeNode::setValues(std::vector<std::string> values) {
  valueCount_ = static_cast<int>(values.size());
  fewValues_ = {};
  manyValues_.reset();
  if (values.size() > fewValues_.size())
    manyValues_ = std::make_unique<std::vector<std::string>>(std::move(values));
  else
    std::move(values.begin(), values.end(), fewValues_.begin());
  owner_->notify([&](TreeListener& l) { l.valueChanged(this); });
}

TreeNode* TreeNode::child(int index) const {
  if (index < 0 || index >= childCount())
    return nullptr;
  return children_[index].get();
}

int TreeNode::level() const {
  int level = 0;
  for (const TreeNode* p = parent_; p != nullptr; p = p->parent_)
    ++level;
  return level;
}

int TreeNode::index() const {
  const auto& siblings = owner_->siblingsOf(parent_);
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this)
      return static_cast<int>(i);
  return -1;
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
  return top_[index].get();
}

std::vector<std::unique_ptr<TreeNode>>& TreeList::siblingsOf(TreeNode* parent) {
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

TreeNode* TreeList::appendChild(TreeNode* parent) {
  auto& siblings = siblingsOf(parent);
  const int row = static_cast<int>(siblings.size());
  notify([&](TreeListener& l) { l.aboutToInsert(parent, row); });
  siblings.push_back(std::unique_ptr<TreeNode>(new TreeNode(this, parent)));
  TreeNode* node = siblings.back().get();
  notify([](TreeListener& l) { l.inserted(); });
  return node;
}

void TreeList::forgetViewState(TreeNode* node) {
  auto forget = [this](TreeNode* n) {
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

void TreeList::deleteNode(TreeNode* node) {
  if (node == nullptr)
    return;
  TreeNode* parent = node->parent_;
  auto& siblings = siblingsOf(parent);
  const auto it = std::find_if(siblings.begin(), siblings.end(),
                               [node](const auto& n) { return n.get() == node; });
  if (it == siblings.end())
    return;
  const bool hadSelection = !selection_.empty();
  notify([&](TreeListener& l) { l.aboutToRemove(node); });
  forgetViewState(node);
  siblings.erase(it);
  notify([](TreeListener& l) { l.removed(); });
  if (parent != nullptr && parent->children_.empty())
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
  top_.clear();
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
  if (destination == node && (asChild || mode == MoveMode::Before))
    return false;
  for (const TreeNode* p = destination->parent_; p != nullptr; p = p->parent_)
    if (p == node)
      return false;

  beginUpdate();
  TreeNode* oldParent = node->parent_;
  auto& from = siblingsOf(oldParent);
  const auto it =
      std::find_if(from.begin(), from.end(), [node](const auto& n) { return n.get() == node; });
  std::unique_ptr<TreeNode> owned = std::move(*it);
  from.erase(it);

  TreeNode* newParent = asChild ? destination : destination->parent_;
  auto& to = siblingsOf(newParent);
  auto position = to.end();
  if (mode == MoveMode::FirstSibling || mode == MoveMode::FirstChild)
    position = to.begin();
  else if (mode == MoveMode::Before)
    position = std::find_if(to.begin(), to.end(),
                            [destination](const auto& n) { return n.get() == destination; });
  owned->parent_ = newParent;
  to.insert(position, std::move(owned));
  if (oldParent != nullptr && oldParent->children_.empty())
    oldParent->expanded_ = false;
  endUpdate();
  return true;
}

void TreeList::expand(TreeNode* node, bool recursive) {
  if (node == nullptr)
    return;
  node->setExpanded(!node->children_.empty());
  if (recursive)
    for (const auto& child : node->children_)
      expand(child.get(), true);
}

void TreeList::collapse(TreeNode* node, bool recursive) {
  if (node == nullptr)
    return;
  node->setExpanded(false);
  if (recursive)
    for (const auto& child : node->children_)
      collapse(child.get(), true);
}

void TreeList::fullExpand() {
  beginUpdate();
  for (const auto& node : top_)
    expand(node.get(), true);
  endUpdate();
}

void TreeList::fullCollapse() {
  beginUpdate();
  for (const auto& node : top_)
    collapse(node.get(), true);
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
  notify([](TreeListener& l) { l.selectionChanged(); });
}

void TreeList::setHot(TreeNode* node) {
  hot_ = node;
}

void TreeList::beginUpdate() {
  if (updateDepth_++ == 0 && listener_ != nullptr)
    listener_->aboutToReset();
}

void TreeList::endUpdate() {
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
  if (&other == this)
    return;
  beginUpdate();
  selection_.clear();
  focused_ = nullptr;
  hot_ = nullptr;
  top_ = std::move(other.top_);
  other.top_.clear();
  other.selection_.clear();
  other.focused_ = nullptr;
  other.hot_ = nullptr;
  auto adopt = [this](TreeNode* n) {
    n->owner_ = this;
    n->selected_ = false;
  };
  for (const auto& node : top_)
    visit(node.get(), adopt);
  endUpdate();
}

} // namespace ql
