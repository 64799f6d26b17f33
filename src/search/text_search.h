#pragma once

#include <string>
#include <string_view>

namespace ql::search {

// Whether the first occurrence of `word` in `text` is found and, with
// `wholeWords`, stands as a whole word; later occurrences are not looked at.
// An empty word is never found.
bool TextContainsWord(std::string_view word, std::string_view text, bool wholeWords,
                      bool caseSensitive);

// Lower-cases into `out` (reusing its storage), byte by byte.
void FoldCase(std::string_view text, std::string& out);

// A word prepared for scanning many texts.
class Needle {
public:
  Needle(std::string_view word, bool wholeWords, bool caseSensitive);

  bool caseSensitive() const { return caseSensitive_; }

  // Same as TextContainsWord on each line of `text` (lines end at CR, LF or
  // NUL) and true when some line holds it, without splitting into lines.
  // `folded` is `text` lower-cased, used when the search ignores case.
  bool FoundInSomeLine(std::string_view text, std::string_view folded) const;

private:
  std::string bytes_; // lower-cased unless case-sensitive
  bool wholeWords_;
  bool caseSensitive_;
  bool spansLines_; // holds a line end, so no line can contain it
};

} // namespace ql::search
