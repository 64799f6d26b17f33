// A node's values, packed in bytes its list keeps.
#include "core/catalogue/parallel_parts.h"
#include "core/catalogue/text_order.h"
#include "core/catalogue/tree_list.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <stdexcept>

namespace ql {

namespace {

std::uint32_t checkedLength(std::string_view text) {
  // Lengths are stored in four bytes and the file reader rejects negative ones, so 2147483647
  // bytes is the longest text accepted.
  if (text.size() > static_cast<std::size_t>(INT32_MAX))
    throw std::length_error("a tree value longer than 2 GB");
  return static_cast<std::uint32_t>(text.size());
}

// The bytes of the first `copied` values packed at `values`.
std::size_t packedSize(const char* values, int copied) {
  // Each value is a four-byte length and its text: "ab" followed by an empty value takes 6 + 4 =
  // 10 bytes.
  const char* end = values;
  for (int c = 0; c < copied; ++c)
    end += 4 + PackedLength(end);
  return static_cast<std::size_t>(end - values);
}

int copiedCount(const TreeNode& source, int columns) {
  // `columns` must not be negative, since std::clamp needs ordered bounds; appendTopCopy sees to
  // that.
  return std::clamp(source.valueCount(), 0, columns);
}

} // namespace

void TreeNode::setValue(int column, std::string_view text) {
  if (column < 0)
    return;
  // Listeners are told even when the new text equals the old one.
  owner_->setValue(*this, column, text);
  owner_->notify([&](TreeListener& l) { l.valueChanged(this); });
}

void TreeNode::setValues(const std::vector<std::string_view>& values) {
  std::size_t size = 0;
  for (const std::string_view value : values)
    size += 4 + value.size();
  // The old bytes are neither freed nor overwritten, so `values` may point into this node's
  // present values.
  char* packed = owner_->storage_.allocateBytes(size);
  char* at = packed;
  for (const std::string_view value : values) {
    PackLength(at, checkedLength(value));
    if (!value.empty())
      std::memcpy(at + 4, value.data(), value.size());
    at += 4 + value.size();
  }
  // Switched only once everything is packed: if checkedLength throws, the node still has its old
  // values.
  values_ = packed;
  valueCount_ = static_cast<std::int32_t>(values.size());
  sharesValues_ = false;
  owner_->notify([&](TreeListener& l) { l.valueChanged(this); });
}

TreeNode* TreeList::appendTopCopy(const TreeNode& source, int columns) {
  columns = std::max(columns, 0);
  const int copied = copiedCount(source, columns);
  const std::size_t size = packedSize(source.values_, copied);
  // A missing column becomes an empty value, which is four zero bytes. With 5 columns and a source
  // of 3 values, 8 bytes are added.
  const std::size_t padding = 4 * static_cast<std::size_t>(columns - copied);
  char* packed = storage_.allocateBytes(size + padding);
  if (size > 0)
    std::memcpy(packed, source.values_, size);
  std::memset(packed + size, 0, padding);
  const int row = topCount();
  notify([&](TreeListener& l) { l.aboutToInsert(nullptr, row); });
  TreeNode* node = newNode(nullptr, row);
  // Set before inserted() is sent, so listeners that read the new row find its values.
  node->values_ = packed;
  node->valueCount_ = columns;
  notify([](TreeListener& l) { l.inserted(); });
  return node;
}

template <typename ValuesOf, typename Made>
void TreeList::appendSharedTop(const TreeList& from, std::size_t count, int columns,
                               const ValuesOf& valuesOf, const Made& made) {
  if (count == 0)
    return;
  columns = std::max(columns, 0);
  beginUpdate();
  // The nodes below point into the blocks of `from`; keeping those blocks lets the nodes outlive a
  // clear of that list.
  storage_.keepBytesOf(from.storage_);
  auto* nodes = static_cast<TreeNode*>(storage_.allocateNodes(count));
  const auto first = static_cast<std::size_t>(top_.count);
  // All the room is made before the parts start, so top_.items stays put while they write. With 3
  // nodes present and 2 to add, the parts fill slots 3 and 4, each index touching only its own
  // node and slot.
  storage_.reserve(top_, static_cast<std::int32_t>(first + count));
  constexpr std::size_t kNodesPerPart = 2048;
  RunInParts(count, PartsFor(count, kNodesPerPart, 0),
             [&](unsigned, std::size_t begin, std::size_t end) {
               for (std::size_t i = begin; i < end; ++i) {
                 const TreeValues shared = valuesOf(i);
                 auto* node = new (nodes + i) TreeNode(this, nullptr);
                 // Never written through: a node that shares its values
                 // writes new bytes to change one.
                 node->values_ = const_cast<char*>(shared.data());
                 // Unlike appendTopCopy, a source with fewer values than `columns` is not padded,
                 // because shared bytes cannot be extended here.
                 node->valueCount_ = std::min(static_cast<int>(shared.size()), columns);
                 node->sharesValues_ = true;
                 top_.items[first + i] = node;
                 made(i, *node);
               }
             });
  // Raised only after the parts have run, so the count never covers unfilled slots.
  top_.count = static_cast<std::int32_t>(first + count);
  endUpdate();
}

void TreeList::appendTopShares(const TreeList& from, std::size_t count, int columns,
                               const std::function<const TreeNode&(std::size_t)>& source,
                               const std::function<void(std::size_t, TreeNode&)>& made) {
  appendSharedTop(
      from, count, columns,
      [&source](std::size_t i) {
        const TreeNode& shared = source(i);
        // The source's bytes now have a second reader. setValue writes in place only when a node
        // does not share its values, so the source must be marked as well as the new node.
        shared.markValuesShared();
        return shared.values();
      },
      made);
}

void TreeList::appendTopOrdered(const TreeList& from, std::span<const OrderedNode> ordered,
                                int columns) {
  appendSharedTop(
      from, ordered.size(), columns, [ordered](std::size_t i) { return ordered[i].values(); },
      [ordered](std::size_t i, TreeNode& node) {
        // The tag serves as both icons, so the row looks the same selected or not as far as these
        // two indexes go.
        node.imageIndex = ordered[i].tag;
        node.selectedIndex = ordered[i].tag;
      });
}

// Other columns' bytes never move: a changed length either grows or shrinks
// the last value where it lies, or packs all values anew.
void TreeList::setValue(TreeNode& node, int column, std::string_view text) {
  const std::uint32_t length = checkedLength(text);
  char* at = node.values_;
  // Stops at the wanted column, or just past the last value when the node has fewer.
  for (int c = 0; c < column && c < node.valueCount_; ++c)
    at += 4 + PackedLength(at);
  const bool stored = column < node.valueCount_;
  const std::size_t oldLength = stored ? PackedLength(at) : 0;
  // Equal length needs no repacking, whichever column it is. memmove allows for a text that
  // overlaps the bytes it replaces.
  if (stored && oldLength == length && !node.sharesValues_) {
    if (length > 0)
      std::memmove(at + 4, text.data(), length);
    return;
  }
  char* rest = stored ? at + 4 + oldLength : at;
  char* end = rest;
  for (int c = column + 1; c < node.valueCount_; ++c)
    end += 4 + PackedLength(end);
  // Columns skipped on the way become empty values: setting column 4 of a node with 2 values pads
  // columns 2 and 3 with 8 bytes.
  const std::size_t padding = stored ? 0 : 4 * static_cast<std::size_t>(column - node.valueCount_);
  const auto head = static_cast<std::size_t>(at - node.values_);
  const auto tail = static_cast<std::size_t>(end - rest);
  const std::size_t oldSize = static_cast<std::size_t>(end - node.values_);
  // For the values "ab" and "c", setting column 1 to "xyz" gives head 6, no padding and no tail:
  // 11 bytes become 6 + 4 + 3 = 13.
  const std::size_t newSize = head + padding + 4 + length + tail;
  // resizeLatest comes last in the test because success already moves the end of the allocation. A
  // tail rules it out, since the values after this one would have to move.
  if (tail == 0 && !node.sharesValues_ && storage_.resizeLatest(node.values_, oldSize, newSize)) {
    // The text may be part of the old value; its bytes lie after the length.
    std::memset(at, 0, padding);
    PackLength(at + padding, length);
    if (length > 0)
      std::memmove(at + padding + 4, text.data(), length);
  } else {
    // The new bytes lie apart from the old, so `text` may point into the old values, and other
    // nodes reading those see no change.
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
    node.sharesValues_ = false;
  }
  // Replacing a stored column keeps the count; setting column 4 of a node with 2 values makes it
  // 5.
  node.valueCount_ = std::max(node.valueCount_, column + 1);
}

} // namespace ql
