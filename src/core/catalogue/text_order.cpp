// A result list of most of the archive is out of order across its
// subcategories; comparing values costs a walk to the texts and a memcmp
// for each of n log n pairs. Here each value's next eight bytes become one
// number, the numbers are sorted by radix, and only values whose eight
// bytes tie go on with the next eight.
#include "core/catalogue/text_order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace ql {
namespace {

// Below this many a plain stable sort is faster than the radix passes.
constexpr std::size_t kFewest = 48;
// Values alike for this many bytes are compared whole, which keeps the
// work per value bounded.
constexpr std::size_t kDeepest = 256;

struct Keyed {
  std::uint64_t key;
  std::uint32_t index;
};

// Bytes [offset, offset + 8) as a big-endian number, zeros past the end: a
// smaller number means a smaller text, an equal one needs a closer look.
std::uint64_t chunkAt(std::string_view text, std::size_t offset) {
  if (offset + 8 <= text.size()) {
    std::uint64_t chunk = 0;
    std::memcpy(&chunk, text.data() + offset, 8);
    if constexpr (std::endian::native == std::endian::little)
      chunk = __builtin_bswap64(chunk);
    return chunk;
  }
  std::uint64_t chunk = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    chunk <<= 8;
    if (offset + i < text.size())
      chunk |= static_cast<unsigned char>(text[offset + i]);
  }
  return chunk;
}

class TextOrder {
public:
  TextOrder(std::vector<std::string_view> views, bool ascending)
      : views_(std::move(views)), ascending_(ascending), scratch_(views_.size()) {}

  void sort(Keyed* begin, Keyed* end, std::size_t offset) {
    const auto count = static_cast<std::size_t>(end - begin);
    const auto less = [this](const Keyed& a, const Keyed& b) {
      return ascending_ ? views_[a.index] < views_[b.index] : views_[b.index] < views_[a.index];
    };
    if (count < kFewest || offset >= kDeepest) {
      std::stable_sort(begin, end, less);
      return;
    }
    for (Keyed* item = begin; item != end; ++item) {
      const std::uint64_t chunk = chunkAt(views_[item->index], offset);
      item->key = ascending_ ? chunk : ~chunk;
    }
    radix(begin, count);
    for (Keyed* run = begin; run != end;) {
      Keyed* next = run + 1;
      bool goesOn = views_[run->index].size() > offset + 8;
      for (; next != end && next->key == run->key; ++next)
        goesOn = goesOn || views_[next->index].size() > offset + 8;
      // A tie of values that all end within these bytes differs at most in
      // trailing zero bytes.
      if (next - run > 1) {
        if (goesOn)
          sort(run, next, offset + 8);
        else
          std::stable_sort(run, next, less);
      }
      run = next;
    }
  }

private:
  // Stable, a byte at a time from the lowest; bytes all items share are
  // skipped.
  void radix(Keyed* items, std::size_t count) {
    std::array<std::array<std::uint32_t, 256>, 8> counts{};
    for (std::size_t i = 0; i < count; ++i)
      for (int b = 0; b < 8; ++b)
        ++counts[b][(items[i].key >> (8 * b)) & 0xFF];
    Keyed* from = items;
    Keyed* to = scratch_.data();
    for (int b = 0; b < 8; ++b) {
      std::array<std::uint32_t, 256>& slots = counts[b];
      if (slots[(from[0].key >> (8 * b)) & 0xFF] == count)
        continue;
      std::uint32_t start = 0;
      for (std::uint32_t& slot : slots)
        start += std::exchange(slot, start);
      for (std::size_t i = 0; i < count; ++i)
        to[slots[(from[i].key >> (8 * b)) & 0xFF]++] = from[i];
      std::swap(from, to);
    }
    if (from != items)
      std::copy(from, from + count, items);
  }

  std::vector<std::string_view> views_;
  bool ascending_;
  std::vector<Keyed> scratch_;
};

} // namespace

void StableSortByText(TreeNode** begin, TreeNode** end, int column, bool ascending) {
  const auto count = static_cast<std::size_t>(end - begin);
  std::vector<std::string_view> views(count);
  std::vector<Keyed> order(count);
  for (std::size_t i = 0; i < count; ++i) {
    views[i] = begin[i]->value(column);
    order[i] = {0, static_cast<std::uint32_t>(i)};
  }
  TextOrder(std::move(views), ascending).sort(order.data(), order.data() + count, 0);
  const std::vector<TreeNode*> nodes(begin, end);
  for (std::size_t i = 0; i < count; ++i)
    begin[i] = nodes[order[i].index];
}

} // namespace ql
