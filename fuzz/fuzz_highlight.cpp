// A found article is opened with the search words marked, and the article
// may hold anything. Marking only wraps occurrences of the word in balanced
// mark spans: taking the spans out gives the line back, and frame lines,
// lines without the word and markup names stay as they were.
#include "core/search/frame_markers.h"
#include "core/search/highlight.h"
#include "core/search/tag_table.h"
#include "core/search/text_search.h"
#include "core/text/lines.h"
#include "core/text/title_key.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using ql::fuzz::require;
namespace search = ql::search;

// The line without its mark spans, or nothing when they do not nest.
std::optional<std::string> withoutMarks(std::string_view line, std::vector<std::string>* marked) {
  std::string out;
  std::vector<std::size_t> open; // where each open span's text starts in `out`
  std::size_t pos = 0;
  while (pos < line.size()) {
    if (line.substr(pos).starts_with(search::kHighlightOpen)) {
      open.push_back(out.size());
      pos += search::kHighlightOpen.size();
    } else if (line.substr(pos).starts_with(search::kHighlightClose)) {
      if (open.empty())
        return std::nullopt;
      if (marked != nullptr)
        marked->push_back(out.substr(open.back()));
      open.pop_back();
      pos += search::kHighlightClose.size();
    } else {
      out += line[pos++];
    }
  }
  if (!open.empty())
    return std::nullopt;
  return out;
}

// Lines that hold no "span" of their own: in them every mark is ours.
bool plain(std::string_view line) {
  return ql::text::lowerCase(line).find("span") == std::string::npos;
}

void checkMarkOccurrences(const std::string& line, const std::string& word) {
  const std::string marked = search::MarkOccurrences(line, word);
  if (word.empty())
    require(marked == line, "an empty word marks nothing");
  if (!plain(line))
    return;
  std::vector<std::string> texts;
  require(withoutMarks(marked, &texts) == line, "marking only adds mark spans");
  for (const auto& text : texts)
    require(ql::text::lowerCase(text) == ql::text::lowerCase(word), "a mark holds the word");
}

void checkHighlight(const std::vector<std::string>& lines, const std::vector<std::string>& words,
                    const search::HighlightState& state) {
  std::vector<std::string> marked = lines;
  for (const auto& word : words) {
    const std::vector<std::string> before = marked;
    search::HighlightWordInLines(marked, word, state);
    require(marked.size() == before.size(), "marking keeps the lines");
    const bool markup =
        word.empty() || search::IsTag(word) || search::IsAttribute(word) || search::IsEvent(word);
    for (std::size_t i = 0; i < marked.size(); ++i) {
      if (markup || search::IsFrameLine(before[i]) ||
          !search::TextContainsWord(word, before[i], state.wholeWords, state.caseSensitive))
        require(marked[i] == before[i], "markup names, frame lines and other lines stay");
    }
  }
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (plain(lines[i]))
      require(withoutMarks(marked[i], nullptr) == lines[i], "marks nest and add nothing else");
}

void checkFrameLine(const std::string& prefix, const std::string& suffix, std::size_t which) {
  const auto& markers = search::FrameMarkers();
  const std::string& marker = markers[which % markers.size()];
  require(search::IsFrameLine(prefix + marker + suffix), "a line with a marker is a frame line");
  const std::string line = prefix + suffix;
  require(search::IsFrameLine(line) == search::IsFrameLine(ql::text::lowerCase(line)),
          "frame lines ignore letter case");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  search::HighlightState state;
  state.enabled = true;
  state.wholeWords = input.ConsumeBool();
  state.caseSensitive = input.ConsumeBool();
  const std::size_t which = input.ConsumeIntegral<std::uint8_t>();
  std::vector<std::string> words(input.ConsumeIntegralInRange(1, 3));
  for (auto& word : words)
    word = input.ConsumeRandomLengthString(24);
  const std::string page = input.ConsumeRemainingBytesAsString();
  const std::vector<std::string> lines = ql::text::splitLines(page);

  for (const auto& line : lines)
    checkMarkOccurrences(line, words.front());
  checkHighlight(lines, words, state);
  const std::size_t half = page.size() / 2;
  checkFrameLine(page.substr(0, half), page.substr(half), which);
  return 0;
}
