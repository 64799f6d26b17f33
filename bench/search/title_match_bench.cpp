// The match work of a title search alone, single-threaded: 100,000 titles of
// the sample tree, nine in ten holding "потоков", judged by one needle and
// by the matcher, for a word most titles hold and for one none holds. Last,
// the same needles over a page of 1 MB, to see that long texts keep their
// pace. "ns_per_title" is the time of one title's judgement.
#include "core/catalogue/tree_list.h"
#include "core/catalogue/tree_ops.h"
#include "core/search/match.h"
#include "core/search/text_search.h"
#include "core/text/cp1251.h"
#include "sample_tree.h"

#include <benchmark/benchmark.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::vector<std::string>& titles() {
  static const std::vector<std::string> all = [] {
    ql::TreeList tree;
    ql::bench::BuildSampleTree(tree, ql::bench::TreeShape{});
    ql::bench::AddWordToMostTitles(tree, ql::text::win("потоков"));
    std::vector<std::string> out;
    tree.forEachNode([&](ql::TreeNode* node) {
      if (node->level() == ql::kArticleLevel)
        out.emplace_back(node->value(ql::ColTitle));
    });
    return out;
  }();
  return all;
}

// Russian lines with markup, as the pieces of an article file are read.
const std::string& page() {
  static const std::string text = [] {
    std::string out;
    for (std::size_t i = 0; out.size() < (1u << 20); ++i)
      out += "<p>" + titles()[i % titles().size()] + "</p>\r\n";
    out.resize(1u << 20);
    return out;
  }();
  return text;
}

void perTitle(benchmark::State& state) {
  state.counters["ns_per_title"] = benchmark::Counter(
      static_cast<double>(titles().size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The floor: each title's first and last byte, as a judgement reads them.
void readTitles(benchmark::State& state) {
  const auto& all = titles();
  for (auto _ : state) {
    unsigned sum = 0;
    for (const auto& title : all)
      sum += static_cast<unsigned char>(title.front()) + static_cast<unsigned char>(title.back());
    benchmark::DoNotOptimize(sum);
  }
  perTitle(state);
}

// Counts the titles `matches` takes, once a round.
template <typename Matches> void countOnTitles(benchmark::State& state, const Matches& matches) {
  const auto& all = titles();
  for (auto _ : state) {
    int found = 0;
    for (const auto& title : all)
      found += matches(title) ? 1 : 0;
    benchmark::DoNotOptimize(found);
    state.counters["found"] = found;
  }
  perTitle(state);
}

void needleOnTitles(benchmark::State& state, const char* word, bool wholeWords) {
  const ql::search::Needle needle(ql::text::win(word), wholeWords, false);
  countOnTitles(state, [&](std::string_view title) { return needle.FirstHitCounts(title); });
}

void matcherOnTitles(benchmark::State& state, const char* word) {
  ql::search::SearchCriteria criteria;
  criteria.phrase = ql::text::win(word);
  const ql::search::ArticleMatcher matcher(criteria, {});
  countOnTitles(state, [&](std::string_view title) { return matcher.MatchTitle(title); });
}

void needleOnPage(benchmark::State& state, const char* word, bool wholeWords) {
  const ql::search::Needle needle(ql::text::win(word), wholeWords, false);
  const std::string& text = page();
  for (auto _ : state)
    benchmark::DoNotOptimize(needle.FoundInSomeLine(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

} // namespace

BENCHMARK(readTitles);
BENCHMARK_CAPTURE(needleOnTitles, common, "потоков", false);
BENCHMARK_CAPTURE(needleOnTitles, absent, "фреймворк", false);
BENCHMARK_CAPTURE(needleOnTitles, inside_words_whole, "поток", true);
BENCHMARK_CAPTURE(needleOnTitles, short_absent, "ю", false);
BENCHMARK_CAPTURE(matcherOnTitles, common, "потоков");
BENCHMARK_CAPTURE(matcherOnTitles, absent, "фреймворк");
BENCHMARK_CAPTURE(needleOnPage, absent, "фреймворк", false);
BENCHMARK_CAPTURE(needleOnPage, absent_whole, "фреймворк", true);
BENCHMARK_CAPTURE(needleOnPage, inside_words_whole, "поток", true);

BENCHMARK_MAIN();
