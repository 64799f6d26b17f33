#include "core/catalogue/tree_writer.h"

#include "core/catalogue/tree_file.h"
#include "core/catalogue/tree_ops.h"
#include "core/catalogue/tree_storage.h"
#include "core/files/atomic_file.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace ql {
namespace {

constexpr std::int32_t kFormatMark = -1;
constexpr std::int32_t kRecordSize = 24;
// The record's size field and the record.
constexpr std::size_t kNodeHeader = 4 + kRecordSize;
// A tree of unknown size starts here; a small tree then needs no growth.
constexpr std::size_t kFirstCapacity = 64 * 1024;

// Little-endian, as the file format has it.
char* put(char* at, std::int32_t value) {
  std::uint32_t raw = 0;
  std::memcpy(&raw, &value, 4);
  if constexpr (std::endian::native == std::endian::big)
    raw = ((raw & 0xFFu) << 24) | ((raw & 0xFF00u) << 8) | ((raw >> 8) & 0xFF00u) | (raw >> 24);
  std::memcpy(at, &raw, 4);
  return at + 4;
}

void writeNode(const TreeList& tree, const TreeNode& node, TreeBytes& out) {
  // Values are held packed as the file stores them: one copy writes them.
  const std::string_view values = node.values().packed();
  char* at = out.extend(kNodeHeader + values.size());
  at = put(at, kRecordSize);
  at = put(at, NodeImageIndex(tree, node));
  at = put(at, node.selectedIndex);
  at = put(at, node.stateIndex);
  at = put(at, node.data);
  at = put(at, node.childCount());
  at = put(at, node.valueCount());
  if (!values.empty())
    std::memcpy(at, values.data(), values.size());
  for (int i = 0; i < node.childCount(); ++i)
    writeNode(tree, *node.child(i), out);
}

} // namespace

// Blocks on huge pages where the system allows: a fresh buffer of a large
// tree otherwise costs a page fault every 4 KB.
TreeBytes::TreeBytes(std::size_t capacity)
    : data_(TreeStorage::newBlock(capacity)), capacity_(capacity) {}

char* TreeBytes::extend(std::size_t count) {
  if (count > capacity_ - size_) {
    const std::size_t capacity = std::max(capacity_ * 2, size_ + count);
    auto grown = TreeStorage::newBlock(capacity);
    if (size_ > 0)
      std::memcpy(grown.get(), data_.get(), size_);
    data_ = std::move(grown);
    capacity_ = capacity;
  }
  char* at = data_.get() + size_;
  size_ += count;
  return at;
}

TreeBytes SerializeTreeBytes(const TreeList& tree, std::size_t expectedSize) {
  // A little over the guess: an edit mostly adds a few bytes.
  TreeBytes out(expectedSize == 0 ? kFirstCapacity : expectedSize + expectedSize / 64 + 4096);
  char* at = out.extend(8);
  at = put(at, kFormatMark);
  put(at, tree.topCount());
  for (int i = 0; i < tree.topCount(); ++i)
    writeNode(tree, *tree.top(i), out);
  return out;
}

std::string SerializeTree(const TreeList& tree) {
  return std::string(SerializeTreeBytes(tree, 0).view());
}

void SaveTreeFile(const TreeList& tree, const std::filesystem::path& path,
                  std::size_t expectedSize) {
  files::writeFileAtomically(path, SerializeTreeBytes(tree, expectedSize).view());
}

} // namespace ql
