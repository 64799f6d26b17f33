// A result list of most of the archive is out of order across its
// subcategories; comparing values costs a look at both texts for each of
// n log n pairs. Here each value's first eight bytes become one number,
// sorted by radix, and only values whose eight bytes tie read the next.
#include "core/catalogue/text_order.h"

#include "core/catalogue/parallel_parts.h"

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

// Below this many an insertion sort is faster than a radix pass.
constexpr std::size_t kFewest = 32;
// Values alike for this many bytes are compared whole, which keeps the
// work per value and the depth of the passes bounded.
constexpr std::size_t kDeepest = 256;

struct Keyed {
  std::uint64_t key; // the value's bytes [offset, offset + 8) of the pass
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

// Sorts by the most significant byte first: each pass splits a range by
// one byte of the keys, stably, and goes on inside each part, so a value
// is moved about as often as bytes are needed to tell it from the others.
class TextOrder {
public:
  TextOrder(std::vector<std::string_view> views, bool ascending)
      : views_(std::move(views)), ascending_(ascending), scratch_(views_.size()) {}

  // Items that share their first `offset` bytes, keyed from there.
  void sort(Keyed* items, std::size_t count, std::size_t offset) {
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint64_t chunk = chunkAt(views_[items[i].index], offset);
      items[i].key = ascending_ ? chunk : ~chunk;
    }
    split(items, count, 7, offset);
  }

private:
  bool wholeLess(const Keyed& a, const Keyed& b) const {
    return ascending_ ? views_[a.index] < views_[b.index] : views_[b.index] < views_[a.index];
  }

  // Keys that differ decide; equal ones leave it to the whole values.
  bool less(const Keyed& a, const Keyed& b) const {
    return a.key != b.key ? a.key < b.key : wholeLess(a, b);
  }

  void insertionSort(Keyed* items, std::size_t count) const {
    for (std::size_t i = 1; i < count; ++i) {
      const Keyed item = items[i];
      std::size_t j = i;
      for (; j > 0 && less(item, items[j - 1]); --j)
        items[j] = items[j - 1];
      items[j] = item;
    }
  }

  // The keys of `items` agree above byte `byte` (7 is the highest).
  void split(Keyed* items, std::size_t count, int byte, std::size_t offset) {
    if (count < kFewest) {
      insertionSort(items, count);
      return;
    }
    // Titles share long words: skip at once the bytes all keys share.
    std::uint64_t differ = 0;
    for (std::size_t i = 1; i < count; ++i)
      differ |= items[i].key ^ items[0].key;
    byte = differ == 0 ? -1 : std::min(byte, (63 - std::countl_zero(differ)) / 8);
    if (byte < 0) {
      // Equal keys: values that go on past these bytes need the next ones;
      // values that all end inside them differ at most in trailing zeros.
      bool goesOn = false;
      for (std::size_t i = 0; i < count && !goesOn; ++i)
        goesOn = views_[items[i].index].size() > offset + 8;
      if (goesOn && offset + 8 < kDeepest)
        sort(items, count, offset + 8);
      else
        std::stable_sort(items, items + count,
                         [this](const Keyed& a, const Keyed& b) { return wholeLess(a, b); });
      return;
    }
    const int shift = 8 * byte;
    std::array<std::uint32_t, 257> starts{};
    for (std::size_t i = 0; i < count; ++i)
      ++starts[((items[i].key >> shift) & 0xFF) + 1];
    for (std::size_t d = 1; d < starts.size(); ++d)
      starts[d] += starts[d - 1];
    std::array<std::uint32_t, 256> next{};
    std::copy(starts.begin(), starts.end() - 1, next.begin());
    Keyed* to = scratch_.data();
    for (std::size_t i = 0; i < count; ++i)
      to[next[(items[i].key >> shift) & 0xFF]++] = items[i];
    std::copy(to, to + count, items);
    for (std::size_t d = 0; d < 256; ++d)
      if (starts[d + 1] - starts[d] > 1)
        split(items + starts[d], starts[d + 1] - starts[d], byte - 1, offset);
  }

  std::vector<std::string_view> views_;
  bool ascending_;
  std::vector<Keyed> scratch_;
};

void sortOnOneThread(TreeNode** begin, TreeNode** end, int column, bool ascending) {
  const auto count = static_cast<std::size_t>(end - begin);
  std::vector<std::string_view> views(count);
  std::vector<Keyed> order(count);
  for (std::size_t i = 0; i < count; ++i) {
    views[i] = begin[i]->value(column);
    order[i] = {0, static_cast<std::uint32_t>(i)};
  }
  TextOrder(std::move(views), ascending).sort(order.data(), count, 0);
  const std::vector<TreeNode*> nodes(begin, end);
  for (std::size_t i = 0; i < count; ++i)
    begin[i] = nodes[order[i].index];
}

// A node's value and place: ordered by both, no two are equal, and that
// order is the stable one.
struct Placed {
  std::string_view value;
  std::size_t place;
};

// Splits the nodes into `parts` runs by values sampled from them, so that
// every node of a run comes before every node of the next, keeping each
// run in the nodes' order; then each thread sorts runs of its own.
void sortInParts(TreeNode** begin, TreeNode** end, int column, bool ascending, unsigned parts) {
  const auto count = static_cast<std::size_t>(end - begin);
  const auto before = [ascending](const Placed& a, const Placed& b) {
    const int order = a.value.compare(b.value);
    if (order != 0)
      return ascending ? order < 0 : order > 0;
    return a.place < b.place;
  };
  constexpr std::size_t kSamplesPerPart = 64;
  std::vector<Placed> samples;
  const std::size_t sampleCount = parts * kSamplesPerPart;
  for (std::size_t s = 0; s < sampleCount; ++s) {
    const std::size_t i = s * count / sampleCount;
    samples.push_back({begin[i]->value(column), i});
  }
  std::sort(samples.begin(), samples.end(), before);
  std::vector<Placed> splitters;
  for (unsigned part = 1; part < parts; ++part)
    splitters.push_back(samples[part * kSamplesPerPart]);

  // runOf[i]: how many splitters come before node i or are it.
  std::vector<std::uint16_t> runOf(count);
  std::vector<std::vector<std::size_t>> sizes(parts, std::vector<std::size_t>(parts, 0));
  RunInParts(count, parts, [&](unsigned part, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      const Placed node{begin[i]->value(column), i};
      const auto run =
          std::upper_bound(splitters.begin(), splitters.end(), node, before) - splitters.begin();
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
  std::vector<TreeNode*> runs(count);
  RunInParts(count, parts, [&](unsigned part, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
      runs[writeAt[part][runOf[i]]++] = begin[i];
  });
  RunInParts(parts, parts, [&](unsigned, std::size_t from, std::size_t to) {
    for (std::size_t run = from; run < to; ++run) {
      TreeNode** first = runs.data() + runStarts[run];
      TreeNode** last = runs.data() + runStarts[run + 1];
      sortOnOneThread(first, last, column, ascending);
      std::copy(first, last, begin + runStarts[run]);
    }
  });
}

} // namespace

void StableSortByText(TreeNode** begin, TreeNode** end, int column, bool ascending,
                      unsigned threads) {
  constexpr std::size_t kNodesPerPart = 2048;
  const unsigned parts = PartsFor(static_cast<std::size_t>(end - begin), kNodesPerPart, threads);
  if (parts <= 1)
    sortOnOneThread(begin, end, column, ascending);
  else
    sortInParts(begin, end, column, ascending, parts);
}

} // namespace ql
