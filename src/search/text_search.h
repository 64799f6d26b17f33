#pragma once

#include <string>
#include <string_view>

namespace ql::search {

// Whether the first occurrence of `word` in `text` is found and, with
// `wholeWords`, stands as a whole word; later occurrences are not looked at.
// An empty word is never found.
bool TextContainsWord(std::string_view word, std::string_view text, bool wholeWords,
                      bool caseSensitive);

// A word prepared for scanning many texts.
class Needle {
public:
  Needle(std::string_view word, bool wholeWords, bool caseSensitive);

  bool caseSensitive() const { return caseSensitive_; }

  // Same as TextContainsWord on each line of `text` (lines end at CR, LF or
  // NUL) and true when some line holds it, without splitting into lines.
  bool FoundInSomeLine(std::string_view text) const;

private:
  std::size_t find(std::string_view text, std::size_t from) const;
  std::size_t findIgnoringCase(std::string_view text, std::size_t from) const;

  std::string bytes_; // lower-cased unless case-sensitive
  bool wholeWords_;
  bool caseSensitive_;
  bool spansLines_; // holds a line end, so no line can contain it
  // Ignoring case, candidates come from the rarest byte of the word in
  // either letter case, found with memchr, and are then compared.
  std::size_t anchor_ = 0;
  unsigned char variants_[2] = {0, 0};
};

} // namespace ql::search
