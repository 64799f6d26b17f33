// A result list of most of the archive is out of order across its
// subcategories; comparing values costs a look at both texts for each of
// n log n pairs. Here each value's first 24 bytes become three numbers that
// travel with it, sorted by radix, and only values whose 24 bytes tie read
// the next.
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
// gives them, and the text.
struct Keyed {
  Prefix keys;
  const TextToOrder* text;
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
  TextOrder(bool ascending, std::size_t most)
      : ascending_(ascending), scratch_(UnfilledArray<Keyed>(most)) {}

  Keyed leadingOf(const TextToOrder& text) const {
    Keyed item{{}, &text};
    for (std::size_t c = 0; c < kChunks; ++c)
      item.keys[c] = keyOf(text.leading[c]);
    return item;
  }

  // Items keyed by leadingOf.
  void sortLeading(Keyed* items, std::size_t count) { split(items, count, 0, 7, 0); }

private:
  std::uint64_t keyOf(std::uint64_t chunk) const { return ascending_ ? chunk : ~chunk; }
  static std::string_view textOf(const Keyed& item) { return item.text->text(); }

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

  bool ascending_;
  std::unique_ptr<Keyed[]> scratch_;
};

using Pieces = std::span<const std::span<const TextToOrder>>;

std::size_t sizeOf(Pieces pieces) {
  std::size_t size = 0;
  for (const auto piece : pieces)
    size += piece.size();
  return size;
}

std::vector<OrderedNode> orderOnOneThread(Pieces pieces, bool ascending) {
  const std::size_t count = sizeOf(pieces);
  TextOrder order(ascending, count);
  const auto items = UnfilledArray<Keyed>(count);
  std::size_t at = 0;
  for (const auto piece : pieces)
    for (const TextToOrder& text : piece)
      items[at++] = order.leadingOf(text);
  order.sortLeading(items.get(), count);
  std::vector<OrderedNode> nodes(count);
  for (std::size_t i = 0; i < count; ++i)
    nodes[i] = {items[i].text->node, items[i].text->tag};
  return nodes;
}

// Splits the texts into `parts` runs by leading bytes sampled from them, so
// that every text of a run comes before every text of the next: texts whose
// first kChunkBytes bytes are equal stay in one run, in their order. Then
// each thread sorts runs of its own. The pieces are read in blocks of at
// most `each`.
std::vector<OrderedNode> orderInParts(Pieces pieces, bool ascending, unsigned parts,
                                      std::size_t each) {
  std::vector<std::span<const TextToOrder>> blocks;
  for (const auto piece : pieces)
    for (std::size_t from = 0; from < piece.size(); from += each)
      blocks.push_back(piece.subspan(from, std::min(each, piece.size() - from)));
  const std::size_t count = sizeOf(pieces);
  const TextOrder keys(ascending, 0);
  // Sorting the samples is the one step on one thread: a few for each run.
  constexpr std::size_t kSamplesPerPart = 16;
  const std::size_t sampleCount = kSamplesPerPart * parts;
  std::vector<Prefix> samples;
  std::size_t before = 0;
  for (const auto block : blocks) {
    const std::size_t from = before * sampleCount / count;
    before += block.size();
    const std::size_t to = before * sampleCount / count;
    for (std::size_t s = from; s < to; ++s)
      samples.push_back(keys.leadingOf(block[(s - from) * block.size() / (to - from)]).keys);
  }
  std::sort(samples.begin(), samples.end());
  std::vector<Prefix> splitters;
  for (unsigned part = 1; part < parts; ++part)
    splitters.push_back(samples[part * samples.size() / parts]);

  // A run holds the keys from its splitter up to the next one.
  const auto blockCount = static_cast<unsigned>(blocks.size());
  std::vector<std::vector<std::uint16_t>> runOf(blockCount);
  std::vector<std::vector<std::size_t>> sizes(blockCount, std::vector<std::size_t>(parts, 0));
  RunInParts(blockCount, blockCount, [&](unsigned block, std::size_t, std::size_t) {
    runOf[block].resize(blocks[block].size());
    for (std::size_t i = 0; i < blocks[block].size(); ++i) {
      const Prefix key = keys.leadingOf(blocks[block][i]).keys;
      const auto run =
          std::upper_bound(splitters.begin(), splitters.end(), key) - splitters.begin();
      runOf[block][i] = static_cast<std::uint16_t>(run);
      ++sizes[block][static_cast<std::size_t>(run)];
    }
  });
  // Where each block writes into each run, blocks in order.
  std::vector<std::size_t> runStarts(parts + 1, 0);
  std::vector<std::vector<std::size_t>> writeAt(blockCount, std::vector<std::size_t>(parts, 0));
  std::size_t at = 0;
  for (unsigned run = 0; run < parts; ++run) {
    runStarts[run] = at;
    for (unsigned block = 0; block < blockCount; ++block) {
      writeAt[block][run] = at;
      at += sizes[block][run];
    }
  }
  runStarts[parts] = count;
  const auto runs = UnfilledArray<Keyed>(count);
  RunInParts(blockCount, blockCount, [&](unsigned block, std::size_t, std::size_t) {
    for (std::size_t i = 0; i < blocks[block].size(); ++i)
      runs[writeAt[block][runOf[block][i]]++] = keys.leadingOf(blocks[block][i]);
  });
  std::vector<OrderedNode> nodes(count);
  RunInParts(parts, parts, [&](unsigned, std::size_t from, std::size_t to) {
    for (std::size_t run = from; run < to; ++run) {
      const std::size_t first = runStarts[run];
      const std::size_t size = runStarts[run + 1] - first;
      TextOrder(ascending, size).sortLeading(runs.get() + first, size);
      for (std::size_t i = first; i < first + size; ++i)
        nodes[i] = {runs[i].text->node, runs[i].text->tag};
    }
  });
  return nodes;
}

constexpr std::size_t kTextsPerPart = 1024;

} // namespace

TextToOrder TextToOrder::of(std::string_view text, const TreeNode* node, std::int32_t tag) {
  TextToOrder order;
  for (std::size_t c = 0; c < kChunks; ++c)
    order.leading[c] = chunkAt(text, 8 * c);
  order.data = text.data();
  // Values are shorter than 2 GB.
  order.size = static_cast<std::uint32_t>(text.size());
  order.tag = tag;
  order.node = node;
  return order;
}

std::vector<OrderedNode> StableTextOrder(Pieces pieces, bool ascending, unsigned threads) {
  const unsigned parts = PartsFor(sizeOf(pieces), kTextsPerPart, threads);
  return parts <= 1 ? orderOnOneThread(pieces, ascending)
                    : orderInParts(pieces, ascending, parts, kTextsPerPart);
}

std::vector<const TreeNode*> StableOrderByText(std::span<const TreeNode* const> nodes, int column,
                                               bool ascending, unsigned threads) {
  const auto texts = UnfilledArray<TextToOrder>(nodes.size());
  RunInParts(nodes.size(), PartsFor(nodes.size(), kTextsPerPart, threads),
             [&](unsigned, std::size_t from, std::size_t to) {
               for (std::size_t i = from; i < to; ++i)
                 texts[i] = TextToOrder::of(nodes[i]->value(column), nodes[i]);
             });
  const std::span<const TextToOrder> whole(texts.get(), nodes.size());
  const std::vector<OrderedNode> order = StableTextOrder({&whole, 1}, ascending, threads);
  std::vector<const TreeNode*> ordered(order.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    ordered[i] = order[i].node;
  return ordered;
}

void StableSortByText(TreeNode** begin, TreeNode** end, int column, bool ascending,
                      unsigned threads) {
  const std::vector<const TreeNode*> order =
      StableOrderByText({begin, static_cast<std::size_t>(end - begin)}, column, ascending, threads);
  // The same nodes, which the caller may change.
  for (std::size_t i = 0; i < order.size(); ++i)
    begin[i] = const_cast<TreeNode*>(order[i]);
}

} // namespace ql
