// Title search on 100,000 articles against loading the same tree file alone:
// one word most titles hold (about 90,000 hits) and one no title holds. Each
// round times the load, then the load and the search, alternating. Last, a
// search that replaces the results of the same search.
#include "core/catalogue/tree_file.h"
#include "core/catalogue/tree_ops.h"
#include "core/commands/search/search_run.h"
#include "core/ports/silent_ui.h"
#include "core/ports/text_measure.h"
#include "core/state/main_state.h"
#include "core/text/cp1251.h"
#include "sample_tree.h"
#include "scratch_dir.h"
#include "stopwatch.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 21;

void load(ql::MainState& state) {
  state.tree.clear();
  if (!ql::LoadTreeFile(state.tree, state.treePath()).ok)
    std::abort();
}

int searchTitles(ql::MainState& state, const std::string& word) {
  ql::search::SearchDialog dialog;
  ql::search::OpenSearchDialog(state, dialog);
  dialog.text = ql::text::win(word);
  ql::search::SearchTextChanged(dialog);
  dialog.searchInCaptions = true;
  dialog.searchSameWords = false;
  ql::SilentUi ui;
  ql::search::RunSearch(state, dialog, ui, ql::WindowlessMeasure{}, 0);
  return state.found.topCount();
}

void compare(ql::MainState& state, const std::string& word, int rounds) {
  std::vector<double> loads, searches, alone;
  int found = 0;
  for (int round = 0; round < rounds; ++round) {
    loads.push_back(ql::bench::MillisecondsOf([&] { load(state); }));
    // Made before the clock starts, as the load's state is; its tree and
    // results go inside, as the load's old tree does.
    std::optional<ql::MainState> fresh(std::in_place);
    fresh->baseDir = state.baseDir;
    searches.push_back(ql::bench::MillisecondsOf([&] {
      load(*fresh);
      alone.push_back(ql::bench::MillisecondsOf([&] { found = searchTitles(*fresh, word); }));
      fresh.reset();
    }));
  }
  const double load = ql::bench::Median(loads);
  const double search = ql::bench::Median(searches);
  std::printf("title search \"%s\": %d found, load and search %.2f ms, load %.2f ms, ratio %.2f "
              "(the search alone %.2f ms)\n",
              word.c_str(), found, search, load, search / load, ql::bench::Median(alone));
}

} // namespace

int main() {
  ql::bench::ScratchDir scratch;
  ql::MainState state;
  state.baseDir = scratch.path();
  ql::bench::BuildSampleTree(state.tree, ql::bench::TreeShape{});
  ql::bench::AddWordToMostTitles(state.tree, ql::text::win("потоков"));
  ql::SortTree(state.tree);
  ql::SaveTreeFile(state.tree, state.treePath());
  // Medians of many rounds: a virtual machine's cores wake at times late.
  compare(state, "потоков", kRounds);
  compare(state, "фреймворк", kRounds);
  // Again over the hits of the run before, which the run clears first.
  load(state);
  searchTitles(state, "потоков");
  std::vector<double> repeats;
  for (int round = 0; round < kRounds; ++round)
    repeats.push_back(ql::bench::MillisecondsOf([&] { searchTitles(state, "потоков"); }));
  std::printf("the same search again, clearing the 90000 results before: %.2f ms\n",
              ql::bench::Median(repeats));
  return 0;
}
