// A result list of most of the archive is out of order across its
// subcategories; comparing values costs a look at both texts for each of
// n log n pairs. Here each value's first 32 bytes, four numbers made when
// it was read, key a radix sort, and only values whose 32 bytes tie read
// the next.
#include "core/catalogue/text_radix.h"

#include "core/catalogue/parallel_parts.h"

#include <algorithm>
#include <bit>

namespace ql::radix {
namespace {

// Below this many an insertion sort is faster than a radix pass.
constexpr std::size_t kFewest = 24;
// Values alike for this many bytes are compared whole, which keeps the
// work per value and the depth of the passes bounded.
constexpr std::size_t kDeepest = 256;

} // namespace

TextRadix::TextRadix(bool ascending, std::size_t most)
    : ascending_(ascending), flip_(ascending ? 0 : ~std::uint64_t{0}),
      items_(UnfilledArray<Item>(most)), scratch_(UnfilledArray<Item>(most)) {}

void TextRadix::order(std::span<const TextToOrder* const> texts, OrderedNode* nodes) {
  texts_ = texts.data();
  Item* items = items_.get();
  for (std::size_t i = 0; i < texts.size(); ++i)
    items[i] = {keyOf(texts[i]->leading[0]), static_cast<std::uint32_t>(i)};
  split(items, texts.size(), 0, 7, 0);
  for (std::size_t i = 0; i < texts.size(); ++i)
    nodes[i] = OrderedNode(*texts[items[i].index]);
}

void TextRadix::sort(Item* items, std::size_t count, std::size_t offset) {
  for (std::size_t i = 0; i < count; ++i)
    items[i].key = keyAt(items[i].index, 0, offset);
  split(items, count, 0, 7, offset);
}

bool TextRadix::wholeLess(const Item& a, const Item& b) const {
  const std::string_view x = texts_[a.index]->text();
  const std::string_view y = texts_[b.index]->text();
  return ascending_ ? x < y : y < x;
}

bool TextRadix::less(const Item& a, const Item& b, std::size_t chunk, std::size_t offset) const {
  if (a.key != b.key)
    return a.key < b.key;
  for (std::size_t c = chunk + 1; c < kChunks; ++c) {
    const std::uint64_t x = keyAt(a.index, c, offset);
    const std::uint64_t y = keyAt(b.index, c, offset);
    if (x != y)
      return x < y;
  }
  return wholeLess(a, b);
}

void TextRadix::insertionSort(Item* items, std::size_t count, std::size_t chunk,
                              std::size_t offset) const {
  for (std::size_t i = 1; i < count; ++i) {
    const Item item = items[i];
    std::size_t j = i;
    for (; j > 0 && less(item, items[j - 1], chunk, offset); --j)
      items[j] = items[j - 1];
    items[j] = item;
  }
}

void TextRadix::split(Item* items, std::size_t count, std::size_t chunk, int byte,
                      std::size_t offset) {
  if (count < kFewest) {
    insertionSort(items, count, chunk, offset);
    return;
  }
  // Titles share long words: skip at once the bytes all keys share.
  std::uint64_t differ = 0;
  for (std::size_t i = 1; i < count; ++i)
    differ |= items[i].key ^ items[0].key;
  byte = differ == 0 ? -1 : std::min(byte, (63 - std::countl_zero(differ)) / 8);
  if (byte < 0) {
    if (chunk + 1 < kChunks) {
      for (std::size_t i = 0; i < count; ++i)
        items[i].key = keyAt(items[i].index, chunk + 1, offset);
      split(items, count, chunk + 1, 7, offset);
      return;
    }
    // Equal keys: texts that go on past these bytes need the next ones;
    // texts that all end inside them differ at most in trailing zeros.
    bool goesOn = false;
    for (std::size_t i = 0; i < count && !goesOn; ++i)
      goesOn = texts_[items[i].index]->size > offset + kChunkBytes;
    if (goesOn && offset + kChunkBytes < kDeepest)
      sort(items, count, offset + kChunkBytes);
    else
      std::stable_sort(items, items + count,
                       [this](const Item& a, const Item& b) { return wholeLess(a, b); });
    return;
  }
  const int shift = 8 * byte;
  const auto digit = [&](const Item& item) { return (item.key >> shift) & 0xFF; };
  std::array<std::uint32_t, 257> starts{};
  for (std::size_t i = 0; i < count; ++i)
    ++starts[digit(items[i]) + 1];
  for (std::size_t d = 1; d < starts.size(); ++d)
    starts[d] += starts[d - 1];
  std::array<std::uint32_t, 256> next{};
  std::copy(starts.begin(), starts.end() - 1, next.begin());
  Item* to = scratch_.get();
  for (std::size_t i = 0; i < count; ++i)
    to[next[digit(items[i])]++] = items[i];
  std::copy(to, to + count, items);
  // From bucket to bucket by the items: most of the 256 are empty.
  for (std::size_t i = 0; i < count;) {
    const auto d = digit(items[i]);
    const std::size_t end = starts[d + 1];
    if (end - i > 1)
      split(items + i, end - i, chunk, byte - 1, offset);
    i = end;
  }
}

} // namespace ql::radix
