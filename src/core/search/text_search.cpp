#include "core/search/text_search.h"

#include "core/search/query.h"
#include "core/text/cp1251.h"
#include "core/text/title_key.h"

#include <algorithm>
#include <array>
#include <cstring>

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
      caseSensitive_(caseSensitive) {
  spansLines_ = false;
  for (const char c : bytes_)
    spansLines_ = spansLines_ || isLineEnd(c);
  int best = -1;
  for (std::size_t i = 0; i < bytes_.size(); ++i) {
    const int r = rarity(bytes_[i]);
    if (r > best) {
      best = r;
      anchor_ = i;
    }
  }
  if (!bytes_.empty()) {
    const auto lower = static_cast<unsigned char>(bytes_[anchor_]);
    variants_[0] = variants_[1] = lower;
    for (int c = 0; c < 256; ++c)
      if (c != lower && foldTable()[c] == lower)
        variants_[1] = static_cast<unsigned char>(c);
  }
}

std::size_t Needle::find(std::string_view text, std::size_t from) const {
  return caseSensitive_ ? findBytes(text, from, bytes_) : findIgnoringCase(text, from);
}

std::size_t Needle::findIgnoringCase(std::string_view text, std::size_t from) const {
  const auto& fold = foldTable();
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = bytes_.size();
  if (text.size() < size || from > text.size() - size)
    return std::string_view::npos;
  const std::size_t last = text.size() - size + anchor_; // last anchor position
  // The next hit of each letter case of the anchor byte, kept between steps.
  const int cases = variants_[0] == variants_[1] ? 1 : 2;
  std::size_t next[2] = {last + 1, last + 1};
  bool known[2] = {false, cases == 1};
  std::size_t p = from + anchor_;
  while (p <= last) {
    for (int v = 0; v < cases; ++v) {
      if (known[v] && next[v] >= p)
        continue;
      const void* hit = std::memchr(data + p, variants_[v], last + 1 - p);
      next[v] = hit == nullptr ? last + 1 : static_cast<const unsigned char*>(hit) - data;
      known[v] = true;
    }
    p = std::min(next[0], next[1]);
    if (p > last)
      break;
    const std::size_t start = p - anchor_;
    std::size_t i = 0;
    while (i < size && fold[data[start + i]] == static_cast<unsigned char>(bytes_[i]))
      ++i;
    if (i == size)
      return start;
    ++p;
  }
  return std::string_view::npos;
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
