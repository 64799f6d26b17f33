// Long lists of texts are put in order on several threads: split into runs
// by sampled leading bytes, so that every text of a run comes before every
// text of the next, then each run is sorted on its own.
#include "core/catalogue/text_order.h"

#include "core/catalogue/parallel_parts.h"
#include "core/catalogue/text_radix.h"

#include <algorithm>
#include <atomic>

namespace ql {
namespace {

using radix::Prefix;
using radix::prefixLess;
using radix::TextRadix;
using Pieces = TextOrderSteps::Pieces;

std::size_t sizeOf(const Pieces& pieces) {
  std::size_t size = 0;
  for (const auto piece : pieces)
    size += piece.size();
  return size;
}

std::vector<OrderedNode> orderOnOneThread(const Pieces& pieces, bool ascending) {
  const std::size_t count = sizeOf(pieces);
  std::vector<const TextToOrder*> texts;
  texts.reserve(count);
  for (const auto piece : pieces)
    for (const TextToOrder& text : piece)
      texts.push_back(&text);
  std::vector<OrderedNode> nodes(count);
  TextRadix(ascending, count).order(texts, nodes.data());
  return nodes;
}

constexpr std::size_t kTextsPerPart = 1024;
// Sorting the samples is a step on one thread: a few for each run. Twice
// as many, early ones too, took longer than the runs' uneven sizes cost.
constexpr std::size_t kSamplesPerRun = 8;

// Keys that split the texts into runs: every sorted sample at an even
// step, one for each run after the first.
class Splitters {
public:
  Splitters() = default;
  Splitters(std::vector<Prefix> samples, unsigned runs) {
    std::sort(samples.begin(), samples.end(), prefixLess);
    for (unsigned run = 1; run < runs; ++run)
      keys_.push_back(samples[run * samples.size() / runs]);
    if (keys_.size() > kMostByTable)
      return;
    below_.resize(kTops + 1);
    std::size_t top = 0;
    for (std::size_t k = 0; k < keys_.size(); ++k) {
      const std::size_t keyTop = topOf(keys_[k]);
      std::fill(below_.begin() + static_cast<std::ptrdiff_t>(top),
                below_.begin() + static_cast<std::ptrdiff_t>(keyTop + 1),
                static_cast<std::uint8_t>(k));
      top = keyTop + 1;
    }
    std::fill(below_.begin() + static_cast<std::ptrdiff_t>(top), below_.end(),
              static_cast<std::uint8_t>(keys_.size()));
  }

  unsigned runs() const { return static_cast<unsigned>(keys_.size() + 1); }

  // How many splitters are not above the key. A search among all of them
  // mispredicts a branch at about every step; the key's first two bytes
  // leave none or a few, counted without branches.
  unsigned runOf(const Prefix& key) const {
    if (below_.empty())
      return static_cast<unsigned>(std::upper_bound(keys_.begin(), keys_.end(), key, prefixLess) -
                                   keys_.begin());
    const std::size_t top = topOf(key);
    unsigned run = below_[top];
    for (std::size_t k = run; k < below_[top + 1]; ++k)
      run += notAbove(keys_[k], key) ? 1U : 0U;
    return run;
  }

private:
  static bool notAbove(const Prefix& splitter, const Prefix& key) {
    unsigned less = 0;
    unsigned equal = 1;
    for (std::size_t c = 0; c < radix::kChunks; ++c) {
      less |= equal & static_cast<unsigned>(splitter[c] < key[c]);
      equal &= static_cast<unsigned>(splitter[c] == key[c]);
    }
    return (less | equal) != 0;
  }

  static constexpr std::size_t kTops = std::size_t{1} << 16;
  static constexpr std::size_t kMostByTable = 255;
  static std::size_t topOf(const Prefix& key) { return static_cast<std::size_t>(key[0] >> 48); }

  std::vector<Prefix> keys_;
  // [top]: the splitters whose first two bytes are below `top`.
  std::vector<std::uint8_t> below_;
};

// Texts grouped by run, in their order: where each lies among `texts`.
// Only the places move, four bytes each: the judging threads group their
// texts while most workers still wake, and the run's sort, on all of them,
// reads the texts where they lie.
struct Group {
  std::span<const TextToOrder> texts;
  std::vector<std::uint32_t> places;
  std::vector<std::uint32_t> starts; // runs + 1
  bool made = false;
};

Group groupTexts(std::span<const TextToOrder> texts, const TextRadix& keys,
                 const Splitters& splitters) {
  const unsigned runs = splitters.runs();
  std::vector<std::uint16_t> runOf(texts.size());
  Group group;
  group.starts.assign(runs + 1, 0);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    runOf[i] = static_cast<std::uint16_t>(splitters.runOf(keys.keysOf(texts[i].leading)));
    ++group.starts[runOf[i] + 1U];
  }
  for (unsigned run = 1; run <= runs; ++run)
    group.starts[run] += group.starts[run - 1];
  std::vector<std::uint32_t> next(group.starts.begin(), group.starts.end() - 1);
  group.places.resize(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i)
    group.places[next[runOf[i]]++] = static_cast<std::uint32_t>(i);
  group.texts = texts;
  group.made = true;
  return group;
}

} // namespace

// Texts whose first kChunkBytes bytes are equal stay in one run, in their
// order. Pieces the caller grouped by preset splitters are taken as they
// are; the others are read in blocks of at most kTextsPerPart.
struct TextOrderSteps::Work {
  Work(std::function<Pieces()> of, bool up, unsigned most)
      : piecesOf(std::move(of)), ascending(up), threads(most), keys(up, 0) {}

  std::function<Pieces()> piecesOf;
  bool ascending;
  unsigned threads;
  TextRadix keys;
  Pieces pieces;
  std::size_t count = 0;
  unsigned runs = 0; // 1 when the texts are few enough for one thread
  Splitters splitters;

  // Set by presetSplitters before `earlyDone`; the pieces' groups are
  // each set once, before the steps here run.
  Splitters earlySplitters;
  std::vector<Group> earlyGroups;
  std::vector<OrderedNode> earlyNodes; // room for all of them
  std::atomic<bool> earlyDone{false};

  std::vector<Group> groups;                        // in the texts' order
  std::vector<std::span<const TextToOrder>> blocks; // left to group
  std::vector<std::size_t> blockGroups;             // each one's place in groups
  std::vector<std::size_t> runStarts;
  std::vector<unsigned> runsBySize; // largest first
  std::vector<OrderedNode> nodes;

  unsigned blockParts() const { return runs > 1 ? static_cast<unsigned>(blocks.size()) : 0; }

  // About `sampleCount` keys spread evenly over the pieces.
  std::vector<Prefix> samplePieces(std::size_t sampleCount) const {
    std::vector<Prefix> samples;
    std::size_t before = 0;
    for (const auto piece : pieces) {
      const std::size_t from = before * sampleCount / count;
      before += piece.size();
      const std::size_t to = before * sampleCount / count;
      for (std::size_t s = from; s < to; ++s)
        samples.push_back(keys.keysOf(piece[(s - from) * piece.size() / (to - from)].leading));
    }
    return samples;
  }

  void prepare() {
    pieces = piecesOf();
    count = sizeOf(pieces);
    runs = PartsFor(count, kTextsPerPart, threads);
    if (runs <= 1) {
      nodes = orderOnOneThread(pieces, ascending);
      return;
    }
    const bool early = earlyDone.load(std::memory_order_acquire);
    if (early) {
      nodes = std::move(earlyNodes);
      splitters = std::move(earlySplitters);
      runs = splitters.runs();
    } else {
      splitters = Splitters(samplePieces(kSamplesPerRun * runs), runs);
    }
    for (std::size_t p = 0; p < pieces.size(); ++p) {
      const auto piece = pieces[p];
      if (early && p < earlyGroups.size() && earlyGroups[p].made &&
          earlyGroups[p].texts.data() == piece.data() &&
          earlyGroups[p].texts.size() == piece.size()) {
        groups.push_back(std::move(earlyGroups[p]));
        continue;
      }
      for (std::size_t from = 0; from < piece.size(); from += kTextsPerPart) {
        blocks.push_back(piece.subspan(from, std::min(kTextsPerPart, piece.size() - from)));
        blockGroups.push_back(groups.size());
        groups.emplace_back();
      }
    }
  }

  void group(unsigned block) {
    groups[blockGroups[block]] = groupTexts(blocks[block], keys, splitters);
  }

  void layout() {
    runStarts.assign(runs + 1, 0);
    for (unsigned run = 0; run < runs; ++run) {
      runStarts[run + 1] = runStarts[run];
      for (const Group& group : groups)
        runStarts[run + 1] += group.starts[run + 1] - group.starts[run];
    }
    nodes.resize(count);
    // Threads take runs in this order: a large one taken last would keep
    // the others waiting.
    runsBySize.resize(runs);
    for (unsigned run = 0; run < runs; ++run)
      runsBySize[run] = run;
    std::stable_sort(runsBySize.begin(), runsBySize.end(), [this](unsigned a, unsigned b) {
      return runStarts[a + 1] - runStarts[a] > runStarts[b + 1] - runStarts[b];
    });
  }

  // Takes the run's texts from each group, in order, and sorts them.
  void sortRun(unsigned run) {
    const std::size_t size = runStarts[run + 1] - runStarts[run];
    const auto texts = UnfilledArray<const TextToOrder*>(size);
    const TextToOrder** at = texts.get();
    for (const Group& group : groups)
      for (std::uint32_t k = group.starts[run]; k < group.starts[run + 1]; ++k)
        *at++ = &group.texts[group.places[k]];
    TextRadix(ascending, size).order({texts.get(), size}, nodes.data() + runStarts[run]);
  }
};

TextOrderSteps::TextOrderSteps(std::function<Pieces()> pieces, bool ascending, unsigned threads)
    : work_(std::make_unique<Work>(std::move(pieces), ascending, threads)) {}

TextOrderSteps::~TextOrderSteps() = default;

void TextOrderSteps::presetSplitters(
    std::size_t of, const std::function<TextToOrder::Leading(std::size_t)>& leadingAt,
    std::size_t pieceCount) {
  Work& work = *work_;
  const unsigned runs = PartsFor(of, kTextsPerPart, work.threads);
  if (runs <= 1)
    return;
  const std::size_t sampleCount = kSamplesPerRun * runs;
  std::vector<Prefix> samples(sampleCount);
  for (std::size_t s = 0; s < sampleCount; ++s)
    samples[s] = work.keys.keysOf(leadingAt((2 * s + 1) * of / (2 * sampleCount)));
  work.earlySplitters = Splitters(std::move(samples), runs);
  work.earlyGroups.resize(pieceCount);
  // Taken on this thread, whose heap keeps it from one order to the next:
  // the worker that lays the runs out would find its own heap short of it
  // in each of the first orders it lays out, and each run's thread would
  // then fault in the pages it fills.
  work.earlyNodes.reserve(of);
  work.earlyDone.store(true, std::memory_order_release);
}

bool TextOrderSteps::groupPiece(std::size_t index, std::span<const TextToOrder> piece) {
  Work& work = *work_;
  if (!splittersSet() || index >= work.earlyGroups.size())
    return false;
  work.earlyGroups[index] = groupTexts(piece, work.keys, work.earlySplitters);
  return true;
}

bool TextOrderSteps::splittersSet() const {
  return work_->earlyDone.load(std::memory_order_acquire);
}

void TextOrderSteps::appendTo(std::vector<JobStep>& steps) {
  Work& work = *work_;
  const auto one = [&work] { return work.runs > 1 ? 1U : 0U; };
  steps.push_back({[] { return 1U; }, [&work](unsigned) { work.prepare(); }});
  steps.push_back(
      {[&work] { return work.blockParts(); }, [&work](unsigned block) { work.group(block); }});
  steps.push_back({one, [&work](unsigned) { work.layout(); }});
  steps.push_back({[&work] { return work.runs > 1 ? work.runs : 0U; },
                   [&work](unsigned part) { work.sortRun(work.runsBySize[part]); }});
}

std::vector<OrderedNode> TextOrderSteps::take() {
  return std::move(work_->nodes);
}

std::vector<OrderedNode> StableTextOrder(std::span<const std::span<const TextToOrder>> pieces,
                                         bool ascending, unsigned threads) {
  TextOrderSteps order([pieces] { return Pieces(pieces.begin(), pieces.end()); }, ascending,
                       threads);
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
                 std::construct_at(&texts[i], nodes[i]->value(column), nodes[i]);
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
