/*
 * Finds a word in text, with optional letter case folding and whole-word testing. TextContainsWord
 * handles one short text and folds it on each call, while a Needle folds its word once and scans a
 * whole file without cutting it into lines. Both judge word boundaries on the original text, at
 * the offset found in the folded one.
 */
#include "search/text_search.h"

#include "search/query.h"
#include "text/title_key.h"

#include <cstring>

namespace ql::search {
namespace {

bool isLineEnd(char c) {
  return c == '\r' || c == '\n' || c == '\0';
}

// The tests for the text's start and end come first, so neither neighbour is read outside the
// text.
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
  const std::string lowerWord = caseSensitive ? std::string() : text::lowerCase(word);
  const std::string lowerText = caseSensitive ? std::string() : text::lowerCase(text);
  const std::string_view w = caseSensitive ? word : std::string_view(lowerWord);
  const std::string_view t = caseSensitive ? text : std::string_view(lowerText);
  const std::size_t pos = t.find(w);
  if (pos == std::string_view::npos)
    return false;
  return !wholeWords || wholeAt(text, pos, word.size());
}

// Folds byte for byte, so offsets in `out` are valid in `text` too; the storage of `out` is
// reused.
void FoldCase(std::string_view text, std::string& out) {
  out.resize(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    out[i] = text::lowerChar(text[i]);
}

Needle::Needle(std::string_view word, bool wholeWords, bool caseSensitive)
    : bytes_(caseSensitive ? std::string(word) : text::lowerCase(word)), wholeWords_(wholeWords),
      caseSensitive_(caseSensitive) {
  spansLines_ = false;
  for (const char c : bytes_)
    spansLines_ = spansLines_ || isLineEnd(c);
}

bool Needle::FoundInSomeLine(std::string_view text, std::string_view folded) const {
  // An empty needle would otherwise be found at the start of a text.
  if (bytes_.empty() || spansLines_)
    return false;
  // `folded` must be as long as `text`, because the hit's offset is used in both.
  const std::string_view hay = caseSensitive_ ? text : folded;
  std::size_t pos = findBytes(hay, 0, bytes_);
  if (!wholeWords_)
    return pos != std::string_view::npos;
  // Line ends are not word characters, so the boundary test on the whole
  // text equals the one on the line. Only the first hit of a line counts.
  while (pos != std::string_view::npos) {
    if (wholeAt(text, pos, bytes_.size()))
      return true;
    // Skips the rest of the line. For "cat" in "concat cat\ncat" the hit at 3 fails, the search
    // resumes at the line end at 10, and the hit at 11 succeeds; the one at 7 is passed over.
    pos = findBytes(hay, nextLineEnd(hay, pos + bytes_.size()), bytes_);
  }
  return false;
}

} // namespace ql::search
