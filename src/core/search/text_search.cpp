#include "core/search/text_search.h"

#include "core/search/query.h"
#include "core/text/cp1251.h"
#include "core/text/title_key.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ql::search {
namespace {

bool isLineEnd(char c) {
  return c == '\r' || c == '\n' || c == '\0';
}

bool wholeAt(std::string_view text, std::size_t pos, std::size_t size) {
  const bool startOk = pos == 0 || !IsWordChar(text[pos - 1]);
  const std::size_t end = pos + size;
  return startOk && (end == text.size() || !IsWordChar(text[end]));
}

std::size_t findBytes(std::string_view hay, std::size_t from, std::string_view needle) {
  if (from >= hay.size())
    return std::string_view::npos;
  const void* hit = ::memmem(hay.data() + from, hay.size() - from, needle.data(), needle.size());
  return hit == nullptr ? std::string_view::npos
                        : static_cast<std::size_t>(static_cast<const char*>(hit) - hay.data());
}

const std::array<unsigned char, 256>& foldTable() {
  static const auto table = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c)
      t[c] = static_cast<unsigned char>(text::lowerChar(static_cast<char>(c)));
    return t;
  }();
  return table;
}

// The first place where `word` stands in `text` ignoring case, compared
// through the fold table without lower-cased copies. Each start compares at
// most kFoldedWordLimit bytes, so the scan stays linear; longer words are
// lower-cased and found with memmem instead.
constexpr std::size_t kFoldedWordLimit = 64;

std::size_t findFolded(std::string_view text, std::string_view word) {
  if (word.size() > kFoldedWordLimit)
    return findBytes(text::lowerCase(text), 0, text::lowerCase(word));
  if (text.size() < word.size())
    return std::string_view::npos;
  const auto& fold = foldTable();
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  const auto* w = reinterpret_cast<const unsigned char*>(word.data());
  const unsigned char first = fold[w[0]];
  const std::size_t last = text.size() - word.size();
  for (std::size_t start = 0; start <= last; ++start) {
    if (fold[t[start]] != first)
      continue;
    std::size_t i = 1;
    while (i < word.size() && fold[t[start + i]] == fold[w[i]])
      ++i;
    if (i == word.size())
      return start;
  }
  return std::string_view::npos;
}

// Higher for bytes that are rarer in Russian pages with HTML markup: the
// anchor should give memchr few false starts.
int rarity(char c) {
  static const std::string common = text::win(
      " оeеtаaиoнiтnсsрrвhлlкdдcмuпmуfяpgыьwyгbзvбkчxйjхqжzшюцщэфъё<>/=\";:.,-_0123456789");
  const auto at = common.find(text::lowerChar(c));
  return at == std::string::npos ? 1000 : static_cast<int>(at);
}

// Where the rarest byte of `word` stands, the first of equals, leaving out
// position `skip`.
std::size_t rarestAt(std::string_view word, std::size_t skip) {
  std::size_t at = 0;
  int best = -1;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const int r = i == skip ? -1 : rarity(word[i]);
    if (r > best) {
      best = r;
      at = i;
    }
  }
  return at;
}

// The other byte that folds to `lower`, or itself.
unsigned char capitalOf(unsigned char lower) {
  for (int c = 0; c < 256; ++c)
    if (c != lower && foldTable()[c] == lower)
      return static_cast<unsigned char>(c);
  return lower;
}

// Eight bytes at once with plain integers: the top bit of each byte is set
// where it may be one of the two letter cases of a byte. Every such byte is
// marked; a false mark stands only above a true one.
class MaybeSame {
public:
  explicit MaybeSame(const unsigned char (&cases)[2][16])
      : small_(cases[0][0]), smalls_(kOnes * cases[0][0]), capitals_(kOnes * cases[1][0]) {}

  unsigned char small() const { return small_; }

  std::uint64_t in(const unsigned char* eight) const {
    std::uint64_t bytes;
    std::memcpy(&bytes, eight, sizeof bytes);
    return zeroIn(bytes ^ smalls_) | zeroIn(bytes ^ capitals_);
  }

private:
  static constexpr std::uint64_t kOnes = 0x0101010101010101;

  static std::uint64_t zeroIn(std::uint64_t x) { return (x - kOnes) & ~x & (kOnes << 7); }

  unsigned char small_;
  std::uint64_t smalls_, capitals_;
};

#if defined(__SSE2__)
// Whether the sixteen bytes from `start` are each one of the two letter
// cases `shape` holds for them, where `bits` tells which count.
[[gnu::always_inline]] inline bool
sameLetters(const unsigned char* start, const unsigned char (&shape)[2][16], std::uint32_t bits) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start));
  const __m128i small = _mm_load_si128(reinterpret_cast<const __m128i*>(shape[0]));
  const __m128i capital = _mm_load_si128(reinterpret_cast<const __m128i*>(shape[1]));
  const auto same = static_cast<std::uint32_t>(_mm_movemask_epi8(
      _mm_or_si128(_mm_cmpeq_epi8(bytes, small), _mm_cmpeq_epi8(bytes, capital))));
  return (same & bits) == bits;
}

// The starts of a text where both anchor bytes stand in one of their letter
// cases, as the bits of a mask: four blocks of sixteen starts at a time, so
// that a title takes few branches.
class AnchorBlocks {
public:
  static constexpr std::size_t kBlock = 16;
  static constexpr std::size_t kChunk = 4 * kBlock;

  AnchorBlocks(const unsigned char* data, const std::size_t (&anchors)[2],
               const unsigned char (&variants)[2][2][kBlock])
      : first_(data + anchors[0]),
        second_(data + anchors[1]), firstCases_{load(variants[0][0]), load(variants[0][1])},
        secondCases_{load(variants[1][0]), load(variants[1][1])} {}

  // Bit i for start `at` + i, up to `at` + 63 and not past `last`, which
  // lies at least kBlock - 1 after `at`.
  [[gnu::always_inline]] std::uint64_t candidates(std::size_t at, std::size_t last) const {
    // Near the end the blocks overlap the last one rather than pass it.
    const std::size_t end = last - (kBlock - 1);
    const std::size_t second = std::min(at + kBlock, end);
    const std::size_t third = std::min(at + 2 * kBlock, end);
    const std::size_t fourth = std::min(at + 3 * kBlock, end);
    return blockAt(at) | blockAt(second) << (second - at) | blockAt(third) << (third - at) |
           blockAt(fourth) << (fourth - at);
  }

private:
  static __m128i load(const unsigned char* bytes) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
  }

  [[gnu::always_inline]] std::uint64_t blockAt(std::size_t start) const {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first_ + start));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(second_ + start));
    const __m128i firstOk =
        _mm_or_si128(_mm_cmpeq_epi8(a, firstCases_[0]), _mm_cmpeq_epi8(a, firstCases_[1]));
    const __m128i secondOk =
        _mm_or_si128(_mm_cmpeq_epi8(b, secondCases_[0]), _mm_cmpeq_epi8(b, secondCases_[1]));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_and_si128(firstOk, secondOk)));
  }

  const unsigned char* first_;
  const unsigned char* second_;
  __m128i firstCases_[2], secondCases_[2];
};
#endif

std::size_t nextLineEnd(std::string_view text, std::size_t from) {
  while (from < text.size() && !isLineEnd(text[from]))
    ++from;
  return from;
}

} // namespace

bool TextContainsWord(std::string_view word, std::string_view text, bool wholeWords,
                      bool caseSensitive) {
  if (word.empty())
    return false;
  const std::size_t pos = caseSensitive ? findBytes(text, 0, word) : findFolded(text, word);
  if (pos == std::string_view::npos)
    return false;
  return !wholeWords || wholeAt(text, pos, word.size());
}

Needle::Needle(std::string_view word, bool wholeWords, bool caseSensitive)
    : bytes_(caseSensitive ? std::string(word) : text::lowerCase(word)), wholeWords_(wholeWords),
      caseSensitive_(caseSensitive), fold_(foldTable().data()) {
  spansLines_ = false;
  for (const char c : bytes_)
    spansLines_ = spansLines_ || isLineEnd(c);
  if (bytes_.empty())
    return;
  anchors_[0] = rarestAt(bytes_, bytes_.size());
  anchors_[1] = bytes_.size() > 1 ? rarestAt(bytes_, anchors_[0]) : anchors_[0];
  for (int k = 0; k < 2; ++k) {
    const auto lower = static_cast<unsigned char>(bytes_[anchors_[k]]);
    std::fill(std::begin(variants_[k][0]), std::end(variants_[k][0]), lower);
    std::fill(std::begin(variants_[k][1]), std::end(variants_[k][1]), capitalOf(lower));
  }
  constexpr std::size_t kShape = sizeof shapes_[0][0];
  for (std::size_t i = 0; i < bytes_.size() && bytes_.size() <= kShape; ++i) {
    const auto lower = static_cast<unsigned char>(bytes_[i]);
    const std::size_t back = kShape - bytes_.size() + i;
    shapes_[0][0][i] = shapes_[1][0][back] = lower;
    shapes_[0][1][i] = shapes_[1][1][back] = capitalOf(lower);
  }
}

[[gnu::always_inline]] inline bool Needle::foldedAt(const unsigned char* data,
                                                    [[maybe_unused]] std::size_t textSize,
                                                    std::size_t at) const {
  const std::size_t length = bytes_.size();
#if defined(__SSE2__)
  constexpr std::size_t kShape = sizeof shapes_[0][0];
  // Through the sixteen bytes from the start, or those up to the end.
  if (length <= kShape) {
    const std::uint32_t word = (std::uint32_t{1} << length) - 1;
    if (textSize - at >= kShape)
      return sameLetters(data + at, shapes_[0], word);
    if (at + length >= kShape)
      return sameLetters(data + at + length - kShape, shapes_[1], word << (kShape - length));
  }
#endif
  const auto* word = reinterpret_cast<const unsigned char*>(bytes_.data());
  for (std::size_t i = 0; i < length; ++i)
    if (fold_[data[at + i]] != word[i])
      return false;
  return true;
}

[[gnu::always_inline]] inline std::size_t Needle::findIgnoringCase(std::string_view text,
                                                                   std::size_t from) const {
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = bytes_.size();
  if (text.size() < size || from > text.size() - size)
    return std::string_view::npos;
  const std::size_t last = text.size() - size; // the last start
  std::size_t start = from;
#if defined(__SSE2__)
  if (last - start >= AnchorBlocks::kBlock - 1) {
    const AnchorBlocks blocks(data, anchors_, variants_);
    std::uint64_t seen = 0; // the chunk's first starts that the one before judged
    for (;;) {
      for (auto mask = blocks.candidates(start, last) & ~seen; mask != 0; mask &= mask - 1) {
        const std::size_t hit = start + static_cast<std::size_t>(std::countr_zero(mask));
        if (foldedAt(data, text.size(), hit))
          return hit;
      }
      if (last - start < AnchorBlocks::kChunk)
        return std::string_view::npos;
      const std::size_t next =
          std::min(start + AnchorBlocks::kChunk, last - (AnchorBlocks::kBlock - 1));
      seen = (std::uint64_t{1} << (start + AnchorBlocks::kChunk - next)) - 1;
      start = next;
    }
  }
#endif
  // Eight starts at once where no wider compare is at hand, then one by one
  // where a block may hold a candidate.
  const MaybeSame first(variants_[0]);
  const MaybeSame second(variants_[1]);
  auto judge = [&](std::size_t begin, std::size_t end) {
    for (std::size_t at = begin; at <= end; ++at)
      if (fold_[data[at + anchors_[0]]] == first.small() &&
          fold_[data[at + anchors_[1]]] == second.small() && foldedAt(data, text.size(), at))
        return at;
    return std::string_view::npos;
  };
  for (; start + 7 <= last; start += 8)
    if ((first.in(data + start + anchors_[0]) & second.in(data + start + anchors_[1])) != 0)
      if (const std::size_t hit = judge(start, start + 7); hit != std::string_view::npos)
        return hit;
  return start <= last ? judge(start, last) : std::string_view::npos;
}

// Both inlined into their two callers: a title is judged in one call.
[[gnu::always_inline]] inline std::size_t Needle::find(std::string_view text,
                                                       std::size_t from) const {
  return caseSensitive_ ? findBytes(text, from, bytes_) : findIgnoringCase(text, from);
}

bool Needle::FirstHitCounts(std::string_view text) const {
  if (bytes_.empty())
    return false;
  const std::size_t pos = find(text, 0);
  if (pos == std::string_view::npos)
    return false;
  return !wholeWords_ || wholeAt(text, pos, bytes_.size());
}

bool Needle::FoundInSomeLine(std::string_view text) const {
  NeedleScan scan;
  ScanPiece(text, 0, true, scan);
  return scan.found;
}

void Needle::ScanPiece(std::string_view piece, std::uint64_t start, bool last,
                       NeedleScan& scan) const {
  if (scan.found || bytes_.empty() || spansLines_)
    return;
  const std::size_t size = bytes_.size();
  auto pos = static_cast<std::size_t>(scan.next - start);
  for (;;) {
    if (scan.skipLine) {
      pos = nextLineEnd(piece, pos);
      if (pos == piece.size()) {
        scan.next = start + pos;
        return;
      }
      scan.skipLine = false;
    }
    const std::size_t hit = find(piece, pos);
    if (hit == std::string_view::npos) {
      // Hits that begin in the last size - 1 bytes are the next piece's.
      scan.next = start + std::max(pos, piece.size() - std::min(piece.size(), size - 1));
      return;
    }
    if (!wholeWords_) {
      scan.found = true;
      return;
    }
    const std::size_t end = hit + size;
    if (end == piece.size() && !last) {
      scan.next = start + hit; // the byte after it decides, in the next piece
      return;
    }
    // Line ends are not word characters, so the boundary test on the whole
    // text equals the one on the line. Only the first hit of a line counts.
    const bool startOk = hit > 0 ? !IsWordChar(piece[hit - 1]) : start == 0;
    if (startOk && (end == piece.size() || !IsWordChar(piece[end]))) {
      scan.found = true;
      return;
    }
    scan.skipLine = true;
    pos = end;
  }
}

} // namespace ql::search
