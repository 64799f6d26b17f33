// A result list of most of the archive is out of order across its
// subcategories; comparing values costs a look at both texts for each of
// n log n pairs. Here each value's first 32 bytes become four numbers that
// travel with it, sorted by radix, and only values whose 32 bytes tie read
// the next.
#include "core/catalogue/text_radix.h"

#include "core/catalogue/parallel_parts.h"

#include <algorithm>
#include <bit>

namespace ql::radix {
namespace {

// Below this many an insertion sort is faster than a radix pass.
constexpr std::size_t kFewest = 32;
// Values alike for this many bytes are compared whole, which keeps the
// work per value and the depth of the passes bounded.
constexpr std::size_t kDeepest = 256;

} // namespace

TextRadix::TextRadix(bool ascending, std::size_t most)
    : ascending_(ascending), flip_(ascending ? 0 : ~std::uint64_t{0}),
      scratch_(UnfilledArray<Keyed>(most)) {}

void TextRadix::sort(Keyed* items, std::size_t count, std::size_t offset) {
  for (std::size_t i = 0; i < count; ++i)
    for (std::size_t c = 0; c < kChunks; ++c)
      items[i].keys[c] = keyOf(TextChunk(textOf(items[i]), offset + 8 * c));
  split(items, count, 0, 7, offset);
}

bool TextRadix::wholeLess(const Keyed& a, const Keyed& b) const {
  return ascending_ ? textOf(a) < textOf(b) : textOf(b) < textOf(a);
}

bool TextRadix::less(const Keyed& a, const Keyed& b, std::size_t chunk) const {
  for (std::size_t c = chunk; c < kChunks; ++c)
    if (a.keys[c] != b.keys[c])
      return a.keys[c] < b.keys[c];
  return wholeLess(a, b);
}

void TextRadix::insertionSort(Keyed* items, std::size_t count, std::size_t chunk) const {
  for (std::size_t i = 1; i < count; ++i) {
    const Keyed item = items[i];
    std::size_t j = i;
    for (; j > 0 && less(item, items[j - 1], chunk); --j)
      items[j] = items[j - 1];
    items[j] = item;
  }
}

void TextRadix::split(Keyed* items, std::size_t count, std::size_t chunk, int byte,
                      std::size_t offset) {
  if (count < kFewest) {
    insertionSort(items, count, chunk);
    return;
  }
  // Titles share long words: skip at once the bytes all keys share.
  std::uint64_t differ = 0;
  for (std::size_t i = 1; i < count; ++i)
    differ |= items[i].keys[chunk] ^ items[0].keys[chunk];
  byte = differ == 0 ? -1 : std::min(byte, (63 - std::countl_zero(differ)) / 8);
  if (byte < 0) {
    if (chunk + 1 < kChunks) {
      split(items, count, chunk + 1, 7, offset);
      return;
    }
    // Equal keys: texts that go on past these bytes need the next ones;
    // texts that all end inside them differ at most in trailing zeros.
    bool goesOn = false;
    for (std::size_t i = 0; i < count && !goesOn; ++i)
      goesOn = textOf(items[i]).size() > offset + kChunkBytes;
    if (goesOn && offset + kChunkBytes < kDeepest)
      sort(items, count, offset + kChunkBytes);
    else
      std::stable_sort(items, items + count,
                       [this](const Keyed& a, const Keyed& b) { return wholeLess(a, b); });
    return;
  }
  const int shift = 8 * byte;
  const auto digit = [&](const Keyed& item) { return (item.keys[chunk] >> shift) & 0xFF; };
  std::array<std::uint32_t, 257> starts{};
  for (std::size_t i = 0; i < count; ++i)
    ++starts[digit(items[i]) + 1];
  for (std::size_t d = 1; d < starts.size(); ++d)
    starts[d] += starts[d - 1];
  std::array<std::uint32_t, 256> next{};
  std::copy(starts.begin(), starts.end() - 1, next.begin());
  Keyed* to = scratch_.get();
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
