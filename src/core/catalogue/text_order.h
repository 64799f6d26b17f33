#pragma once

#include "core/catalogue/tree_list.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace ql {

// A text to put in order, with its first bytes as numbers, zeros past its
// end: a smaller number means a smaller text, equal ones need a closer
// look. Made where a text is read anyway, they save the sort a look at
// most texts.
struct TextToOrder {
  static constexpr std::size_t kChunks = 3;
  std::array<std::uint64_t, kChunks> leading;
  const char* data;
  std::size_t size;

  static TextToOrder of(std::string_view text);
  std::string_view text() const { return {data, size}; }
};

// Where each text goes in the order of their bytes, ascending or
// descending, exactly as std::stable_sort by operator< orders them: equal
// texts keep their order. order[k] is the position in `texts` of the k-th.
// Long lists are sorted on up to `threads` threads (0: all cores).
std::vector<std::uint32_t> StableTextOrder(std::span<const TextToOrder> texts, bool ascending,
                                           unsigned threads = 0);

// Puts the nodes in that order of one column's values.
void StableSortByText(TreeNode** begin, TreeNode** end, int column, bool ascending,
                      unsigned threads = 0);

} // namespace ql
