// Time to highlight one long line without spaces, as a found article with a
// minified page or a long data line opens.
#include "core/search/highlight.h"
#include "stopwatch.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double millisecondsToHighlight(const std::string& line, const std::vector<std::string>& words) {
  const ql::search::HighlightState state{words, true, false, false};
  return ql::bench::MillisecondsOf([&] {
    std::vector<std::string> lines = {line};
    for (const auto& word : words)
      ql::search::HighlightWordInLines(lines, word, state);
  });
}

} // namespace

int main(int argc, char** argv) {
  const std::size_t length = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 400'000;
  const std::string letters(length, 'z');
  std::string pattern;
  while (pattern.size() < length)
    pattern += "abcdefghiz";
  std::printf("%zu x 'z', word z: %.1f ms\n", length, millisecondsToHighlight(letters, {"z"}));
  std::printf("%zu x 'abcdefghiz', words z low: %.1f ms\n", length,
              millisecondsToHighlight(pattern, {"z", "low"}));
  return 0;
}
