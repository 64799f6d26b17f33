// One recorded edit step and one undo on a large tree, against copying the
// tree file with cp twice (a step writes the tree twice) and once (an undo
// reads it once and writes it once); the operations take turns in each round.
#include "core/catalogue/tree_file.h"
#include "core/commands/history/tree_steps.h"
#include "core/ports/silent_ui.h"
#include "core/state/main_state.h"
#include "plain_io.h"
#include "sample_tree.h"
#include "scratch_dir.h"
#include "stopwatch.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// With `sync` the copies are made in this process and flushed; without it each one starts a cp
// process, whose start-up is part of the time. Copy i goes to its own file, `to` with i added, so
// two copies write two files.
double copyTimes(const std::filesystem::path& from, const std::filesystem::path& to, int times,
                 bool sync) {
  return ql::bench::MillisecondsOf([&] {
    for (int i = 0; i < times; ++i) {
      if (sync)
        ql::bench::CopyPlain(from, to.string() + std::to_string(i), true);
      else
        ql::bench::RunCp(from, to.string() + std::to_string(i));
    }
  });
}

} // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
  ql::bench::ScratchDir scratch;
  ql::MainState state;
  state.baseDir = scratch.path();
  std::filesystem::create_directories(state.baseDir / "temp");
  ql::bench::TreeShape shape;
  ql::bench::BuildSampleTree(state.tree, shape);
  ql::SaveTreeFile(state.tree, state.treePath());
  // The starting state goes into the history first, so that the undo in round 0 has something to
  // return to.
  ql::RecordTreeStep(state, "", "");
  ql::SilentUi ui;

  std::vector<double> steps, undos, cpOnce, cpTwice, syncOnce, syncTwice;
  const auto copy = scratch.path() / "copy";
  for (int round = 0; round < rounds; ++round) {
    // A different category is taken each round until they run out, and the node is looked up anew
    // rather than kept across TreeUndo.
    ql::TreeNode* article = state.tree.top(round % shape.categories)->child(0)->child(0);
    // Gives 1, 2, 3, 1 and so on; the change itself is made before the clock starts.
    article->setValue(ql::ColState, std::to_string(1 + round % 3));
    steps.push_back(ql::bench::MillisecondsOf([&] {
      ql::RecordTreeStep(state, ql::step::kMark, std::string(article->value(ql::ColTitle)));
    }));
    // Undoing the step just recorded keeps the rounds alike: each starts from the tree as it was
    // before the mark.
    undos.push_back(ql::bench::MillisecondsOf([&] { ql::TreeUndo(state, ui); }));
    cpOnce.push_back(copyTimes(state.treePath(), copy, 1, false));
    cpTwice.push_back(copyTimes(state.treePath(), copy, 2, false));
    syncOnce.push_back(copyTimes(state.treePath(), copy, 1, true));
    syncTwice.push_back(copyTimes(state.treePath(), copy, 2, true));
  }
  using ql::bench::Median;
  const double step = Median(steps);
  const double undo = Median(undos);
  std::printf("tree: %d articles, %ju bytes, median of %d rounds\n", shape.articles(),
              static_cast<std::uintmax_t>(std::filesystem::file_size(state.treePath())), rounds);
  // Each operation is set against as many copies as the trees it writes: a step of 30 ms with two
  // flushed copies at 20 ms prints 1.50x, just at the aim.
  std::printf(
      "record step %8.2f ms: %5.2fx cp twice (%.2f ms), %5.2fx flushed copy twice (%.2f ms; "
      "aim: within 1.5)\n",
      step, step / Median(cpTwice), Median(cpTwice), step / Median(syncTwice), Median(syncTwice));
  std::printf(
      "undo        %8.2f ms: %5.2fx cp once  (%.2f ms), %5.2fx flushed copy once  (%.2f ms)\n",
      undo, undo / Median(cpOnce), Median(cpOnce), undo / Median(syncOnce), Median(syncOnce));
  std::printf("(a step and an undo flush every file to disk before renaming it; cp does not)\n");
  return 0;
}
