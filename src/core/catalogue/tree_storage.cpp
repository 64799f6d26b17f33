/*
 * Hands out memory by moving next_ toward end_ in the open block, and opens another block when the
 * rest is too small. Freed nodes and sibling lists form chains threaded through their own first
 * bytes, which allocateNode and allocateList try before cutting new memory. Blocks are held by
 * shared pointers, so another storage can keep them alive through keepBytesOf after this one is
 * cleared.
 */
#include "core/catalogue/tree_storage.h"

#include "core/catalogue/tree_list.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace ql {
namespace {

// Blocks start small, for the many small lists of the program and tests,
// and double up to a size where a block's allocation costs nothing beside
// filling it.
constexpr std::size_t kFirstBlock = 4 * 1024;
constexpr std::size_t kLargestBlock = 4 * 1024 * 1024;

// Must stay a power of two: newBlock rounds addresses with it as a mask.
constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;

int floorLog2(std::uint32_t value) {
  return std::bit_width(value) - 1;
}

} // namespace

TreeStorage::TreeStorage(TreeStorage&& other) noexcept
    : blocks_(std::move(other.blocks_)), borrowed_(std::move(other.borrowed_)),
      latest_(other.latest_), next_(other.next_), end_(other.end_),
      nextBlockSize_(other.nextBlockSize_), freeNodes_(other.freeNodes_),
      freeLists_(std::move(other.freeLists_)) {
  // The raw pointers are reset along with the vectors; otherwise the moved-from storage would go
  // on cutting from blocks it no longer holds.
  other.blocks_.clear();
  other.borrowed_.clear();
  other.freeLists_.clear();
  other.latest_ = other.next_ = other.end_ = nullptr;
  other.nextBlockSize_ = 0;
  other.freeNodes_ = nullptr;
}

TreeStorage& TreeStorage::operator=(TreeStorage&& other) noexcept {
  if (this != &other) {
    // The swaps leave the old blocks in `taken`, which lets go of them at the end of this scope.
    TreeStorage taken(std::move(other));
    std::swap(blocks_, taken.blocks_);
    std::swap(borrowed_, taken.borrowed_);
    std::swap(latest_, taken.latest_);
    std::swap(next_, taken.next_);
    std::swap(end_, taken.end_);
    std::swap(nextBlockSize_, taken.nextBlockSize_);
    std::swap(freeNodes_, taken.freeNodes_);
    std::swap(freeLists_, taken.freeLists_);
  }
  return *this;
}

TreeStorage::~TreeStorage() = default;

std::unique_ptr<char[]> TreeStorage::newBlock(std::size_t size) {
  std::unique_ptr<char[]> block(new char[size]);
  const auto start = reinterpret_cast<std::uintptr_t>(block.get());
  // Only whole huge pages inside the block are advised: the start rounds up and the end rounds
  // down. A 5 MB block starting at 1 MB gives the range 2 MB to 6 MB; a small block usually gives
  // none.
  const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (start + size) & ~(kHugePage - 1);
  // Only advice: without huge pages the block works all the same.
  if (last > first)
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
  return block;
}

char* TreeStorage::cut(std::size_t size, std::size_t alignment) {
  const auto misalignment = reinterpret_cast<std::uintptr_t>(next_) % alignment;
  const std::size_t padding = misalignment == 0 ? 0 : alignment - misalignment;
  if (next_ != nullptr && static_cast<std::size_t>(end_ - next_) >= padding + size) {
    latest_ = next_ + padding;
    next_ = latest_ + size;
    return latest_;
  }
  // Large requests get a block of their own, leaving the current one open.
  if (size > kLargestBlock / 4) {
    // latest_ and next_ stay with the open block, so resizeLatest refuses to resize an allocation
    // that has its own block.
    blocks_.push_back(newBlock(size));
    return blocks_.back().get();
  }
  // Sizes run 4 KB, 8 KB, 16 KB and so on up to 4 MB. A request reaching this line is at most 1
  // MB, so the upper limit cannot cut it short.
  nextBlockSize_ = std::clamp(std::max(nextBlockSize_ * 2, size), kFirstBlock, kLargestBlock);
  blocks_.push_back(newBlock(nextBlockSize_));
  next_ = blocks_.back().get();
  end_ = next_ + nextBlockSize_;
  latest_ = next_;
  next_ += size;
  return latest_;
}

void* TreeStorage::allocateNode() {
  if (freeNodes_ != nullptr) {
    void* node = freeNodes_;
    // The first bytes of a freed node hold the address of the next freed one.
    std::memcpy(&freeNodes_, node, sizeof(void*));
    return node;
  }
  return cut(sizeof(TreeNode), alignof(TreeNode));
}

void* TreeStorage::allocateNodes(std::size_t count) {
  return cut(count * sizeof(TreeNode), alignof(TreeNode));
}

void TreeStorage::freeNode(void* node) {
  std::memcpy(node, &freeNodes_, sizeof(void*));
  freeNodes_ = node;
}

TreeNode** TreeStorage::allocateList(std::int32_t& capacity) {
  const auto wanted = static_cast<std::uint32_t>(capacity);
  // Class k holds lists with room for at least 2^k pointers, so only a power of two may be looked
  // up. A request for 6 would round down to class 2, where a list may hold just 4.
  if (std::has_single_bit(wanted)) {
    const auto sizeClass = static_cast<std::size_t>(floorLog2(wanted));
    if (sizeClass < freeLists_.size() && freeLists_[sizeClass] != nullptr) {
      TreeNode** items = freeLists_[sizeClass];
      freeLists_[sizeClass] = reinterpret_cast<TreeNode**>(items[0]);
      return items;
    }
  }
  return reinterpret_cast<TreeNode**>(
      cut(static_cast<std::size_t>(capacity) * sizeof(TreeNode*), alignof(TreeNode*)));
}

void TreeStorage::freeList(TreeNode** items, std::int32_t capacity) {
  // An empty NodeList has no items and nothing to give back.
  if (items == nullptr || capacity <= 0)
    return;
  // A list of any size holds the power of two below it.
  const auto sizeClass = static_cast<std::size_t>(floorLog2(static_cast<std::uint32_t>(capacity)));
  if (freeLists_.size() <= sizeClass)
    freeLists_.resize(sizeClass + 1, nullptr);
  // Overwrites the first slot with the link to the next freed list, so the caller must have
  // finished with the contents.
  items[0] = reinterpret_cast<TreeNode*>(freeLists_[sizeClass]);
  freeLists_[sizeClass] = items;
}

void TreeStorage::reserve(NodeList& list, std::int32_t capacity) {
  if (capacity <= list.capacity)
    return;
  TreeNode** items = allocateList(capacity);
  if (list.count > 0)
    std::memcpy(items, list.items, static_cast<std::size_t>(list.count) * sizeof(TreeNode*));
  // Has to follow the copy, because freeList overwrites the first pointer.
  freeList(list.items, list.capacity);
  list.items = items;
  list.capacity = capacity;
}

void TreeStorage::insert(NodeList& list, std::int32_t position, TreeNode* node) {
  // Grows to the next power of two: a full list of 4 gets room for 8, and so does a full list of
  // 5. Such capacities are the ones allocateList can serve from freed lists.
  if (list.count == list.capacity)
    reserve(list,
            static_cast<std::int32_t>(std::bit_ceil(static_cast<std::uint32_t>(list.count) + 1)));
  std::memmove(list.items + position + 1, list.items + position,
               static_cast<std::size_t>(list.count - position) * sizeof(TreeNode*));
  list.items[position] = node;
  ++list.count;
}

char* TreeStorage::allocateBytes(std::size_t size) {
  return cut(size, 1);
}

bool TreeStorage::resizeLatest(const char* start, std::size_t oldSize, std::size_t newSize) {
  // The end must match next_ as well as the start matching latest_, so a wrong old size is refused
  // and the caller has to allocate anew.
  if (start == nullptr || start != latest_ || start + oldSize != next_ ||
      newSize > static_cast<std::size_t>(end_ - start))
    return false;
  next_ = const_cast<char*>(start) + newSize;
  return true;
}

void TreeStorage::adopt(std::unique_ptr<char[]> block) {
  // The open block stays open; later cuts do not come from the adopted one.
  blocks_.push_back(std::move(block));
}

void TreeStorage::keepBytesOf(const TreeStorage& other) {
  if (&other == this)
    return;
  // Copies the shared pointers, not the bytes. Blocks that `other` opens later are not covered, so
  // the call must be repeated for them.
  borrowed_.insert(borrowed_.end(), other.blocks_.begin(), other.blocks_.end());
  borrowed_.insert(borrowed_.end(), other.borrowed_.begin(), other.borrowed_.end());
  const auto byAddress = [](const auto& a, const auto& b) { return a.get() < b.get(); };
  const auto sameAddress = [](const auto& a, const auto& b) { return a.get() == b.get(); };
  // Repeated calls for the same list bring the same blocks again; sorting puts equal addresses
  // side by side, as std::unique needs.
  std::sort(borrowed_.begin(), borrowed_.end(), byAddress);
  borrowed_.erase(std::unique(borrowed_.begin(), borrowed_.end(), sameAddress), borrowed_.end());
}

void TreeStorage::clear() {
  *this = TreeStorage();
}

} // namespace ql
