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

// The array's own operator< goes through a generic lexicographic compare,
// three times slower, and splitting calls it a few times for each text.
bool prefixLess(const Prefix& a, const Prefix& b) {
  for (std::size_t c = 0; c + 1 < kChunks; ++c)
    if (a[c] != b[c])
      return a[c] < b[c];
  return a[kChunks - 1] < b[kChunks - 1];
}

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

  Prefix keysOf(const Prefix& leading) const {
    Prefix keys;
    for (std::size_t c = 0; c < kChunks; ++c)
      keys[c] = keyOf(leading[c]);
    return keys;
  }

  Keyed leadingOf(const TextToOrder& text) const { return {keysOf(text.leading), &text}; }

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

using Pieces = TextOrderSteps::Pieces;

std::size_t sizeOf(const Pieces& pieces) {
  std::size_t size = 0;
  for (const auto piece : pieces)
    size += piece.size();
  return size;
}

std::vector<OrderedNode> orderOnOneThread(const Pieces& pieces, bool ascending) {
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

constexpr std::size_t kTextsPerPart = 1024;
// Sorting the samples is the one step on one thread: a few for each run.
// Sorting twice as many took longer than the runs' uneven sizes cost.
constexpr std::size_t kSamplesPerRun = 8;
static_assert(TextOrderSteps::kSampleEvery * kSamplesPerRun == kTextsPerPart);

} // namespace

// Splits the texts into runs by leading bytes sampled from them, so that
// every text of a run comes before every text of the next: texts whose
// first kChunkBytes bytes are equal stay in one run, in their order. Then
// each thread sorts runs of its own. The pieces are read in blocks of at
// most kTextsPerPart.
struct TextOrderSteps::Work {
  Work(std::function<Texts()> of, bool up, unsigned most)
      : textsOf(std::move(of)), ascending(up), threads(most), keys(up, 0) {}

  std::function<Texts()> textsOf;
  bool ascending;
  unsigned threads;
  TextOrder keys;
  Pieces pieces;
  std::size_t count = 0;
  unsigned runs = 0; // 1 when the texts are few enough for one thread
  std::vector<std::span<const TextToOrder>> blocks;
  std::vector<Prefix> splitters;
  // A run holds the keys from its splitter up to the next one. Each block
  // keeps its own texts keyed and grouped by run, in their order, so that
  // no two threads write near each other.
  std::vector<std::unique_ptr<Keyed[]>> grouped;
  std::vector<std::vector<std::uint32_t>> groupStarts; // runs + 1 for each block
  std::vector<std::size_t> runStarts;
  std::vector<OrderedNode> nodes;

  unsigned blockParts() const { return runs > 1 ? static_cast<unsigned>(blocks.size()) : 0; }

  // About `sampleCount` keys spread evenly over the blocks.
  std::vector<Prefix> sampleBlocks(std::size_t sampleCount) const {
    std::vector<Prefix> samples;
    std::size_t before = 0;
    for (const auto block : blocks) {
      const std::size_t from = before * sampleCount / count;
      before += block.size();
      const std::size_t to = before * sampleCount / count;
      for (std::size_t s = from; s < to; ++s)
        samples.push_back(keys.leadingOf(block[(s - from) * block.size() / (to - from)]).keys);
    }
    return samples;
  }

  void prepare() {
    Texts texts = textsOf();
    pieces = std::move(texts.pieces);
    count = sizeOf(pieces);
    runs = PartsFor(count, kTextsPerPart, threads);
    if (runs <= 1) {
      nodes = orderOnOneThread(pieces, ascending);
      return;
    }
    for (const auto piece : pieces)
      for (std::size_t from = 0; from < piece.size(); from += kTextsPerPart)
        blocks.push_back(piece.subspan(from, std::min(kTextsPerPart, piece.size() - from)));
    const std::size_t sampleCount = kSamplesPerRun * runs;
    std::vector<Prefix> samples;
    // The caller's, unless too few to split evenly.
    if (2 * texts.samples.size() >= sampleCount)
      for (const Prefix& leading : texts.samples)
        samples.push_back(keys.keysOf(leading));
    else
      samples = sampleBlocks(sampleCount);
    std::sort(samples.begin(), samples.end(), prefixLess);
    for (unsigned run = 1; run < runs; ++run)
      splitters.push_back(samples[run * samples.size() / runs]);
    grouped.resize(blocks.size());
    groupStarts.resize(blocks.size());
  }

  void group(unsigned block) {
    const std::span<const TextToOrder> texts = blocks[block];
    std::array<std::uint16_t, kTextsPerPart> runOf{};
    std::vector<std::uint32_t> starts(runs + 1, 0);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const Prefix key = keys.leadingOf(texts[i]).keys;
      runOf[i] = static_cast<std::uint16_t>(
          std::upper_bound(splitters.begin(), splitters.end(), key, prefixLess) -
          splitters.begin());
      ++starts[runOf[i] + 1U];
    }
    for (unsigned run = 1; run <= runs; ++run)
      starts[run] += starts[run - 1];
    std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
    auto items = UnfilledArray<Keyed>(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
      items[next[runOf[i]]++] = keys.leadingOf(texts[i]);
    grouped[block] = std::move(items);
    groupStarts[block] = std::move(starts);
  }

  void layout() {
    runStarts.assign(runs + 1, 0);
    for (unsigned run = 0; run < runs; ++run) {
      runStarts[run + 1] = runStarts[run];
      for (const auto& starts : groupStarts)
        runStarts[run + 1] += starts[run + 1] - starts[run];
    }
    nodes.resize(count);
  }

  // Takes the run's texts from each block, blocks in order, and sorts them.
  void sortRun(unsigned run) {
    const std::size_t size = runStarts[run + 1] - runStarts[run];
    const auto items = UnfilledArray<Keyed>(size);
    Keyed* at = items.get();
    for (std::size_t block = 0; block < blocks.size(); ++block) {
      const Keyed* from = grouped[block].get();
      const auto& starts = groupStarts[block];
      at = std::copy(from + starts[run], from + starts[run + 1], at);
    }
    TextOrder(ascending, size).sortLeading(items.get(), size);
    OrderedNode* to = nodes.data() + runStarts[run];
    for (std::size_t i = 0; i < size; ++i)
      to[i] = {items[i].text->node, items[i].text->tag};
  }
};

TextOrderSteps::TextOrderSteps(std::function<Texts()> texts, bool ascending, unsigned threads)
    : work_(std::make_unique<Work>(std::move(texts), ascending, threads)) {}

TextOrderSteps::~TextOrderSteps() = default;

void TextOrderSteps::appendTo(std::vector<JobStep>& steps) {
  Work& work = *work_;
  const auto one = [&work] { return work.runs > 1 ? 1U : 0U; };
  steps.push_back({[] { return 1U; }, [&work](unsigned) { work.prepare(); }});
  steps.push_back(
      {[&work] { return work.blockParts(); }, [&work](unsigned block) { work.group(block); }});
  steps.push_back({one, [&work](unsigned) { work.layout(); }});
  steps.push_back({[&work] { return work.runs > 1 ? work.runs : 0U; },
                   [&work](unsigned run) { work.sortRun(run); }});
}

std::vector<OrderedNode> TextOrderSteps::take() {
  return std::move(work_->nodes);
}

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

std::vector<OrderedNode> StableTextOrder(std::span<const std::span<const TextToOrder>> pieces,
                                         bool ascending, unsigned threads) {
  TextOrderSteps order(
      [pieces] {
        return TextOrderSteps::Texts{{pieces.begin(), pieces.end()}, {}};
      },
      ascending, threads);
  std::vector<JobStep> steps;
  order.appendTo(steps);
  RunSteps(steps);
  return order.take();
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
