// Full-text search matches typed queries against article bytes of any kind.
// The fast scanner must agree with the plain per-line rule on every text,
// and the query split must give only significant words, each once.
#include "core/search/match.h"
#include "core/search/query.h"
#include "core/search/text_search.h"
#include "core/text/lines.h"
#include "core/text/title_key.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <set>
#include <string>
#include <vector>

namespace {

using ql::fuzz::require;
namespace search = ql::search;

// The plain rule the scanner is held to: each line is tried alone, so a match cannot span a line
// break, and a text without lines gives false.
bool inSomeLine(const std::string& word, const std::vector<std::string>& lines, bool wholeWords,
                bool caseSensitive) {
  for (const auto& line : lines)
    if (search::TextContainsWord(word, line, wholeWords, caseSensitive))
      return true;
  return false;
}

void checkQuery(const std::string& phrase) {
  // Holds the words in lower case, so "Cat" after "cat" fails the insert and counts as a repeat.
  std::set<std::string> seen;
  for (const auto& word : search::SplitQuery(phrase)) {
    require(search::IsSignificantWord(word), "only significant words");
    for (const char c : word)
      require(search::IsWordChar(c), "words hold only word characters");
    require(seen.insert(ql::text::lowerCase(word)).second, "each word once");
    search::ReduceWordForm(word);
  }
  // The unsplit phrase may hold spaces and punctuation, which the words above cannot. The result
  // is dropped: the call only has to get through such input.
  search::ReduceWordForm(phrase);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const bool wholeWords = input.ConsumeBool();
  const bool caseSensitive = input.ConsumeBool();
  const auto mode = input.PickValueInArray(
      {search::SearchMode::ExactPhrase, search::SearchMode::AllWords, search::SearchMode::AnyWord});
  const std::string phrase = input.ConsumeRandomLengthString(64);
  // Takes whatever is left, so it has to come after every other draw from `input`.
  const std::string text = input.ConsumeRemainingBytesAsString();
  checkQuery(phrase);

  search::SearchCriteria criteria;
  criteria.mode = mode;
  criteria.titlesOnly = false;
  criteria.wholeWords = wholeWords;
  criteria.caseSensitive = caseSensitive;
  criteria.phrase = phrase;
  criteria.words = search::SplitQuery(phrase);
  const std::vector<std::string> lines = ql::text::splitLines(text);

  // An exact phrase is one term, even when empty; the other modes may have no terms.
  const std::vector<std::string> terms =
      mode == search::SearchMode::ExactPhrase ? std::vector<std::string>{phrase} : criteria.words;
  // The starting values decide a query without words: the loop is skipped, so AllWords expects a
  // match and AnyWord expects none.
  bool all = true;
  bool any = false;
  for (const auto& term : terms) {
    const bool expected = inSomeLine(term, lines, wholeWords, caseSensitive);
    require(search::Needle(term, wholeWords, caseSensitive).FoundInSomeLine(text) == expected,
            "the scanner agrees with the per-line rule");
    // Compared on the whole text, line breaks included, not line by line as above.
    if (!caseSensitive)
      require(search::TextContainsWord(term, text, wholeWords, false) ==
                  search::TextContainsWord(ql::text::lowerCase(term), ql::text::lowerCase(text),
                                           wholeWords, true),
              "ignoring case is matching the lower case");
    all = all && expected;
    any = any || expected;
  }
  const search::ArticleMatcher matcher(criteria, {});
  // Each term was looked up in all lines, so under AllWords two words may match on different
  // lines.
  const bool expected = mode == search::SearchMode::AnyWord ? any : all;
  require(matcher.MatchText(text) == expected, "the matcher combines the words by mode");
  return 0;
}
