#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ql {

class TreeNode;

// A sibling list: pointers to nodes in display order, in a tree's storage.
struct NodeList {
  TreeNode** items = nullptr;
  std::int32_t count = 0;
  std::int32_t capacity = 0;

  TreeNode** begin() const { return items; }
  TreeNode** end() const { return items + count; }
};

// The memory of one tree list: nodes, sibling lists and packed values, cut
// from large blocks. Nothing handed out moves while the storage lives, and
// freeing the storage frees the blocks, not each node. Freed nodes and
// sibling lists are reused; value bytes stay until the storage is cleared.
class TreeStorage {
public:
  TreeStorage() = default;
  TreeStorage(TreeStorage&&) noexcept;
  TreeStorage& operator=(TreeStorage&&) noexcept;
  ~TreeStorage();

  // Raw memory for one TreeNode.
  void* allocateNode();
  // Raw memory for `count` TreeNodes side by side; each is freed alone.
  void* allocateNodes(std::size_t count);
  void freeNode(void* node);

  // A list with room for at least `capacity` pointers; gives the room it
  // has.
  TreeNode** allocateList(std::int32_t& capacity);
  void freeList(TreeNode** items, std::int32_t capacity);
  // Inserts at `position` (0..count), growing the list when it is full.
  void insert(NodeList& list, std::int32_t position, TreeNode* node);
  void reserve(NodeList& list, std::int32_t capacity);

  char* allocateBytes(std::size_t size);
  // Grows or shrinks the latest allocation where it lies, when it is the
  // latest and the room after it allows.
  bool resizeLatest(const char* start, std::size_t oldSize, std::size_t newSize);
  // Keeps `block` (values read in place from a file) as long as the storage.
  void adopt(std::unique_ptr<char[]> block);
  // Keeps every byte `other` holds now as long as this storage, for nodes
  // here that read their values where `other` placed them.
  void keepBytesOf(const TreeStorage& other);
  // `size` bytes, not filled. Large blocks ask for huge pages: filling them
  // then takes a page fault per 2 MB rather than per 4 KB.
  static std::unique_ptr<char[]> newBlock(std::size_t size);

  void clear();

private:
  char* cut(std::size_t size, std::size_t alignment);

  std::vector<std::shared_ptr<char[]>> blocks_;
  // Other storages' blocks that nodes here read values from.
  std::vector<std::shared_ptr<char[]>> borrowed_;
  char* latest_ = nullptr; // the latest allocation in the current block
  char* next_ = nullptr;
  char* end_ = nullptr;
  std::size_t nextBlockSize_ = 0;
  void* freeNodes_ = nullptr;
  // Freed lists by the power of two they hold at least.
  std::vector<TreeNode**> freeLists_;
};

} // namespace ql
