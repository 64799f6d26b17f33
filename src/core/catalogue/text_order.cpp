// A result list of most of the archive is out of order across its
// subcategories; comparing values costs a look at both texts for each of
// n log n pairs. Here each value's first eight bytes become one number,
// sorted by radix, and only values whose eight bytes tie read the next.
#include "core/catalogue/text_order.h"

#include "core/catalogue/parallel_parts.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace ql {
namespace {

// Below this many an insertion sort is faster than a radix pass.
constexpr std::size_t kFewest = 32;
// Values alike for this many bytes are compared whole, which keeps the
// work per value and the depth of the passes bounded.
constexpr std::size_t kDeepest = 256;

constexpr std::size_t kChunks = TextToOrder::kChunks;
constexpr std::size_t kChunkBytes = 8 * kChunks;

using Prefix = std::array<std::uint64_t, kChunks>;

// A text's bytes [offset, offset + kChunkBytes) of the pass, as keyOf
// gives them, and its position.
struct Keyed {
  Prefix keys;
  std::uint32_t index;
};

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

// Sorts by the most significant byte first: each pass splits a range by
// one byte of the keys, stably, and goes on inside each part, so a text
// is moved about as often as bytes are needed to tell it from the others.
// The keys travel with the items: a pass reads no text until kChunkBytes
// bytes tie.
class TextOrder {
public:
  TextOrder(const TextToOrder* texts, bool ascending, std::size_t most)
      : texts_(texts), ascending_(ascending), scratch_(UnfilledArray<Keyed>(most)) {}

  Keyed leadingOf(std::uint32_t index) const {
    Keyed item{{}, index};
    for (std::size_t c = 0; c < kChunks; ++c)
      item.keys[c] = keyOf(texts_[index].leading[c]);
    return item;
  }

  // Items keyed by leadingOf.
  void sortLeading(Keyed* items, std::size_t count) { split(items, count, 0, 7, 0); }

  // The keys of the leading bytes, which alone order texts between runs.
  Prefix prefixOf(std::uint32_t index) const { return leadingOf(index).keys; }

private:
  std::uint64_t keyOf(std::uint64_t chunk) const { return ascending_ ? chunk : ~chunk; }
  std::string_view textOf(const Keyed& item) const { return texts_[item.index].text(); }

  // Items that share their first `offset` bytes, keyed from there.
  void sort(Keyed* items, std::size_t count, std::size_t offset) {
    for (std::size_t i = 0; i < count; ++i)
      for (std::size_t c = 0; c < kChunks; ++c)
        items[i].keys[c] = keyOf(chunkAt(textOf(items[i]), offset + 8 * c));
    split(items, count, 0, 7, offset);
  }

  bool wholeLess(const Keyed& a, const Keyed& b) const {
    return ascending_ ? textOf(a) < textOf(b) : textOf(b) < textOf(a);
  }

  // Keys from `chunk` on that differ decide; equal ones leave it to the
  // whole texts.
  bool less(const Keyed& a, const Keyed& b, std::size_t chunk) const {
    for (std::size_t c = chunk; c < kChunks; ++c)
      if (a.keys[c] != b.keys[c])
        return a.keys[c] < b.keys[c];
    return wholeLess(a, b);
  }

  void insertionSort(Keyed* items, std::size_t count, std::size_t chunk) const {
    for (std::size_t i = 1; i < count; ++i) {
      const Keyed item = items[i];
      std::size_t j = i;
      for (; j > 0 && less(item, items[j - 1], chunk); --j)
        items[j] = items[j - 1];
      items[j] = item;
    }
  }

  // The items agree on the keys before `chunk` and on that one's bytes
  // above `byte` (7 is the highest).
  void split(Keyed* items, std::size_t count, std::size_t chunk, int byte, std::size_t offset) {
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
    for (std::size_t d = 0; d < 256; ++d)
      if (starts[d + 1] - starts[d] > 1)
        split(items + starts[d], starts[d + 1] - starts[d], chunk, byte - 1, offset);
  }

  const TextToOrder* texts_;
  bool ascending_;
  std::unique_ptr<Keyed[]> scratch_;
};

std::vector<std::uint32_t> orderOnOneThread(std::span<const TextToOrder> texts, bool ascending) {
  TextOrder order(texts.data(), ascending, texts.size());
  const auto items = UnfilledArray<Keyed>(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i)
    items[i] = order.leadingOf(static_cast<std::uint32_t>(i));
  order.sortLeading(items.get(), texts.size());
  std::vector<std::uint32_t> positions(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i)
    positions[i] = items[i].index;
  return positions;
}

// Splits the texts into `parts` runs by leading bytes sampled from them, so
// that every text of a run comes before every text of the next: texts whose
// first kChunkBytes bytes are equal stay in one run, in their order. Then
// each thread sorts runs of its own.
std::vector<std::uint32_t> orderInParts(std::span<const TextToOrder> texts, bool ascending,
                                        unsigned parts) {
  const std::size_t count = texts.size();
  const TextOrder keys(texts.data(), ascending, 0);
  constexpr std::size_t kSamplesPerPart = 64;
  std::vector<Prefix> samples;
  const std::size_t sampleCount = parts * kSamplesPerPart;
  for (std::size_t s = 0; s < sampleCount; ++s)
    samples.push_back(keys.prefixOf(static_cast<std::uint32_t>(s * count / sampleCount)));
  std::sort(samples.begin(), samples.end());
  std::vector<Prefix> splitters;
  for (unsigned part = 1; part < parts; ++part)
    splitters.push_back(samples[part * kSamplesPerPart]);

  // A run holds the keys from its splitter up to the next one.
  std::vector<std::uint16_t> runOf(count);
  std::vector<std::vector<std::size_t>> sizes(parts, std::vector<std::size_t>(parts, 0));
  RunInParts(count, parts, [&](unsigned part, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      const Prefix key = keys.prefixOf(static_cast<std::uint32_t>(i));
      const auto run =
          std::upper_bound(splitters.begin(), splitters.end(), key) - splitters.begin();
      runOf[i] = static_cast<std::uint16_t>(run);
      ++sizes[part][static_cast<std::size_t>(run)];
    }
  });
  // Where each part writes into each run, parts in order.
  std::vector<std::size_t> runStarts(parts + 1, 0);
  std::vector<std::vector<std::size_t>> writeAt(parts, std::vector<std::size_t>(parts, 0));
  std::size_t at = 0;
  for (unsigned run = 0; run < parts; ++run) {
    runStarts[run] = at;
    for (unsigned part = 0; part < parts; ++part) {
      writeAt[part][run] = at;
      at += sizes[part][run];
    }
  }
  runStarts[parts] = count;
  const auto runs = UnfilledArray<Keyed>(count);
  RunInParts(count, parts, [&](unsigned part, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
      runs[writeAt[part][runOf[i]]++] = keys.leadingOf(static_cast<std::uint32_t>(i));
  });
  std::vector<std::uint32_t> positions(count);
  RunInParts(parts, parts, [&](unsigned, std::size_t from, std::size_t to) {
    for (std::size_t run = from; run < to; ++run) {
      const std::size_t first = runStarts[run];
      const std::size_t size = runStarts[run + 1] - first;
      TextOrder(texts.data(), ascending, size).sortLeading(runs.get() + first, size);
      for (std::size_t i = first; i < first + size; ++i)
        positions[i] = runs[i].index;
    }
  });
  return positions;
}

constexpr std::size_t kTextsPerPart = 1024;

} // namespace

TextToOrder TextToOrder::of(std::string_view text) {
  TextToOrder order;
  for (std::size_t c = 0; c < kChunks; ++c)
    order.leading[c] = chunkAt(text, 8 * c);
  order.data = text.data();
  order.size = text.size();
  return order;
}

std::vector<std::uint32_t> StableTextOrder(std::span<const TextToOrder> texts, bool ascending,
                                           unsigned threads) {
  const unsigned parts = PartsFor(texts.size(), kTextsPerPart, threads);
  return parts <= 1 ? orderOnOneThread(texts, ascending) : orderInParts(texts, ascending, parts);
}

void StableSortByText(TreeNode** begin, TreeNode** end, int column, bool ascending,
                      unsigned threads) {
  const auto count = static_cast<std::size_t>(end - begin);
  const auto texts = UnfilledArray<TextToOrder>(count);
  RunInParts(count, PartsFor(count, kTextsPerPart, threads),
             [&](unsigned, std::size_t from, std::size_t to) {
               for (std::size_t i = from; i < to; ++i) {
                 texts[i] = TextToOrder::of(begin[i]->value(column));
               }
             });
  const std::vector<std::uint32_t> order =
      StableTextOrder({texts.get(), count}, ascending, threads);
  const std::vector<TreeNode*> nodes(begin, end);
  for (std::size_t i = 0; i < count; ++i)
    begin[i] = nodes[order[i]];
}

} // namespace ql
