// A node's values, packed in bytes its list keeps.
#include "core/catalogue/tree_list.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>

namespace ql {

namespace {

std::uint32_t checkedLength(std::string_view text) {
  if (text.size() > static_cast<std::size_t>(INT32_MAX))
    throw std::length_error("a tree value longer than 2 GB");
  return static_cast<std::uint32_t>(text.size());
}

} // namespace

void TreeNode::setValue(int column, std::string_view text) {
  if (column < 0)
    return;
  owner_->setValue(*this, column, text);
  owner_->notify([&](TreeListener& l) { l.valueChanged(this); });
}

void TreeNode::setValues(const std::vector<std::string_view>& values) {
  std::size_t size = 0;
  for (const std::string_view value : values)
    size += 4 + value.size();
  char* packed = owner_->storage_.allocateBytes(size);
  char* at = packed;
  for (const std::string_view value : values) {
    PackLength(at, checkedLength(value));
    if (!value.empty())
      std::memcpy(at + 4, value.data(), value.size());
    at += 4 + value.size();
  }
  values_ = packed;
  valueCount_ = static_cast<std::int32_t>(values.size());
  owner_->notify([&](TreeListener& l) { l.valueChanged(this); });
}

TreeNode* TreeList::appendTopCopy(const TreeNode& source, int columns) {
  const int copied = std::clamp(source.valueCount_, 0, std::max(columns, 0));
  const char* end = source.values_;
  for (int c = 0; c < copied; ++c)
    end += 4 + PackedLength(end);
  const auto size = static_cast<std::size_t>(end - source.values_);
  const std::size_t padding = 4 * static_cast<std::size_t>(std::max(columns, 0) - copied);
  char* packed = storage_.allocateBytes(size + padding);
  if (size > 0)
    std::memcpy(packed, source.values_, size);
  std::memset(packed + size, 0, padding);
  const int row = topCount();
  notify([&](TreeListener& l) { l.aboutToInsert(nullptr, row); });
  TreeNode* node = newNode(nullptr, row);
  node->values_ = packed;
  node->valueCount_ = std::max(columns, 0);
  notify([](TreeListener& l) { l.inserted(); });
  return node;
}

// Other columns' bytes never move: a changed length either grows or shrinks
// the last value where it lies, or packs all values anew.
void TreeList::setValue(TreeNode& node, int column, std::string_view text) {
  const std::uint32_t length = checkedLength(text);
  char* at = node.values_;
  for (int c = 0; c < column && c < node.valueCount_; ++c)
    at += 4 + PackedLength(at);
  const bool stored = column < node.valueCount_;
  const std::size_t oldLength = stored ? PackedLength(at) : 0;
  if (stored && oldLength == length) {
    if (length > 0)
      std::memmove(at + 4, text.data(), length);
    return;
  }
  char* rest = stored ? at + 4 + oldLength : at;
  char* end = rest;
  for (int c = column + 1; c < node.valueCount_; ++c)
    end += 4 + PackedLength(end);
  const std::size_t padding = stored ? 0 : 4 * static_cast<std::size_t>(column - node.valueCount_);
  const auto head = static_cast<std::size_t>(at - node.values_);
  const auto tail = static_cast<std::size_t>(end - rest);
  const std::size_t oldSize = static_cast<std::size_t>(end - node.values_);
  const std::size_t newSize = head + padding + 4 + length + tail;
  if (tail == 0 && storage_.resizeLatest(node.values_, oldSize, newSize)) {
    // The text may be part of the old value; its bytes lie after the length.
    std::memset(at, 0, padding);
    PackLength(at + padding, length);
    if (length > 0)
      std::memmove(at + padding + 4, text.data(), length);
  } else {
    char* packed = storage_.allocateBytes(newSize);
    if (head > 0)
      std::memcpy(packed, node.values_, head);
    std::memset(packed + head, 0, padding);
    PackLength(packed + head + padding, length);
    if (length > 0)
      std::memcpy(packed + head + padding + 4, text.data(), length);
    if (tail > 0)
      std::memcpy(packed + head + padding + 4 + length, rest, tail);
    node.values_ = packed;
  }
  node.valueCount_ = std::max(node.valueCount_, column + 1);
}

} // namespace ql
