#pragma once

#include "core/catalogue/job_steps.h"
#include "core/catalogue/tree_list.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace ql {

// The 8 bytes of `text` from `offset` as a number, the first the highest,
// zeros past the end.
inline std::uint64_t TextChunk(std::string_view text, std::size_t offset) {
  std::uint64_t chunk = 0;
  if (offset + 8 <= text.size()) {
    std::memcpy(&chunk, text.data() + offset, 8);
    if constexpr (std::endian::native == std::endian::little)
      chunk = __builtin_bswap64(chunk);
    return chunk;
  }
  for (std::size_t i = 0; i < 8; ++i) {
    chunk <<= 8;
    if (offset + i < text.size())
      chunk |= static_cast<unsigned char>(text[offset + i]);
  }
  return chunk;
}

// A node's text to put in order, with its first bytes as numbers, zeros
// past its end: a smaller number means a smaller text, equal ones need a
// closer look. Made where a text is read anyway, they save the sort a look
// at most texts. `tag` is the caller's, handed back with the node.
struct TextToOrder {
  // Titles share long words: many tie for 24 bytes, and each tie sends
  // the sort back to the texts' bytes.
  static constexpr std::size_t kChunks = 4;
  using Leading = std::array<std::uint64_t, kChunks>;
  Leading leading;
  const char* data;
  std::uint32_t size;
  std::int32_t tag;
  const TreeNode* node;
  // The node's values (none without a node), read while it is at hand.
  TreeValues values;

  TextToOrder() = default;
  // Inline: a search makes one for each title it finds, built where its
  // list keeps it; one built on the stack and copied there stalled on the
  // copy's wide reads of the narrow writes.
  TextToOrder(std::string_view text, const TreeNode* of, std::int32_t itsTag = 0) {
    for (std::size_t c = 0; c < kChunks; ++c)
      leading[c] = TextChunk(text, 8 * c);
    data = text.data();
    // Values are shorter than 2 GB.
    size = static_cast<std::uint32_t>(text.size());
    tag = itsTag;
    node = of;
    values = of != nullptr ? of->values() : TreeValues(nullptr, 0);
  }

  std::string_view text() const { return {data, size}; }
};

// A node in its place in the order, with its text's tag and its values as
// they were when its text was read: a list that shares them need not read
// the node again, a cache miss for each node of a large order.
struct OrderedNode {
  // Left unset: an order fills each of a large array, and filling it first
  // touches every page on one thread.
  OrderedNode() {} // NOLINT(cppcoreguidelines-pro-type-member-init)
  OrderedNode(const TreeNode* ordered, std::int32_t itsTag)
      : node(ordered), packed(ordered->values().data()), tag(itsTag),
        valueCount(ordered->valueCount()) {}
  explicit OrderedNode(const TextToOrder& text)
      : node(text.node), packed(text.values.data()), tag(text.tag),
        valueCount(static_cast<std::int32_t>(text.values.size())) {}

  TreeValues values() const { return {packed, valueCount}; }

  const TreeNode* node;
  // Not a TreeValues: its padding would make this a third larger.
  const char* packed;
  std::int32_t tag;
  std::int32_t valueCount;
};

// The nodes of the texts of all pieces, taken as one list in their order,
// in the order of the texts' bytes, ascending or descending, exactly as
// std::stable_sort by operator< orders them: equal texts keep their order.
// Long lists are sorted on up to `threads` threads (0: all cores).
std::vector<OrderedNode> StableTextOrder(std::span<const std::span<const TextToOrder>> pieces,
                                         bool ascending, unsigned threads = 0);

// The same order made in steps, for a job that runs them after steps of
// its own: the pieces are asked for when the first of them runs.
class TextOrderSteps {
public:
  using Pieces = std::vector<std::span<const TextToOrder>>;

  TextOrderSteps(std::function<Pieces()> pieces, bool ascending, unsigned threads = 0);
  ~TextOrderSteps();
  TextOrderSteps(const TextOrderSteps&) = delete;
  TextOrderSteps& operator=(const TextOrderSteps&) = delete;

  // The texts are split into runs by some of their leading numbers. A
  // caller that makes them from a larger list (the titles a search looks
  // at) may take those from it before they are made, from any thread
  // while earlier steps run: leadingAt(i) for i in [0, of). Each piece it
  // then hands to groupPiece as soon as it is whole spares the order a
  // pass over all texts.
  void presetSplitters(std::size_t of,
                       const std::function<TextToOrder::Leading(std::size_t)>& leadingAt,
                       std::size_t pieceCount);
  // Groups piece `index`, as the pieces will give it, by those splitters;
  // does nothing, and gives false, while they are not there yet.
  bool groupPiece(std::size_t index, std::span<const TextToOrder> piece);
  bool splittersSet() const;

  // The steps refer to this object, which must outlive them.
  void appendTo(std::vector<JobStep>& steps);
  // The nodes in order, once the steps ran.
  std::vector<OrderedNode> take();

private:
  struct Work;
  std::unique_ptr<Work> work_;
};

// The nodes in that order of one column's values.
std::vector<const TreeNode*> StableOrderByText(std::span<const TreeNode* const> nodes, int column,
                                               bool ascending, unsigned threads = 0);

// Puts the nodes in that order.
void StableSortByText(TreeNode** begin, TreeNode** end, int column, bool ascending,
                      unsigned threads = 0);

} // namespace ql
