#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ql::search {

// Whether the first occurrence of `word` in `text` is found and, with
// `wholeWords`, stands as a whole word; later occurrences are not looked at.
// An empty word is never found.
bool TextContainsWord(std::string_view word, std::string_view text, bool wholeWords,
                      bool caseSensitive);

// How far a needle's scan of a text read in pieces has come.
struct NeedleScan {
  std::uint64_t next = 0; // text offset where the scan goes on
  bool skipLine = false;  // whole words: this line's first hit did not count
  bool found = false;
};

// A word prepared for scanning many texts.
class Needle {
public:
  Needle(std::string_view word, bool wholeWords, bool caseSensitive);

  bool caseSensitive() const { return caseSensitive_; }

  // Same as TextContainsWord on the whole of `text`, line ends included:
  // the way titles are judged.
  bool FirstHitCounts(std::string_view text) const;

  // Same as TextContainsWord on each line of `text` (lines end at CR, LF or
  // NUL) and true when some line holds it, without splitting into lines.
  bool FoundInSomeLine(std::string_view text) const;

  std::size_t size() const { return bytes_.size(); }
  // FoundInSomeLine over a text read in pieces: `piece` holds the text from
  // offset `start`; `last` when nothing follows. Each piece must begin at
  // least size() + 1 bytes before the end of the one before (scan.next stays
  // inside it). The answer is scan.found once it is set or after the last.
  void ScanPiece(std::string_view piece, std::uint64_t start, bool last, NeedleScan& scan) const;

private:
  std::size_t find(std::string_view text, std::size_t from) const;
  std::size_t findIgnoringCase(std::string_view text, std::size_t from) const;
  bool foldedAt(const unsigned char* data, std::size_t textSize, std::size_t at) const;

  std::string bytes_; // lower-cased unless case-sensitive
  bool wholeWords_;
  bool caseSensitive_;
  bool spansLines_;           // holds a line end, so no line can contain it
  const unsigned char* fold_; // the lower-case table, taken once
  // Ignoring case, candidates are the starts where the two rarest bytes of
  // the word stand in either letter case; they are then compared whole.
  std::size_t anchors_[2] = {0, 0};
  // Each anchor byte in its small and its capital letter case, sixteen times
  // over for the block compare.
  alignas(16) unsigned char variants_[2][2][16] = {};
  // A word of up to sixteen bytes is compared at once: each of its bytes in
  // both letter cases, placed at the front and at the back of sixteen.
  alignas(16) unsigned char shapes_[2][2][16] = {};
};

} // namespace ql::search
