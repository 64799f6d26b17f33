// One recorded edit step and one undo on a large tree, against copying the
// tree file with cp twice (a step writes the tree twice) and once (an undo
// reads it once and writes it once).
#include "app/main_state.h"
#include "platform/silent_ui.h"
#include "safety/tree_history.h"
#include "sample_tree.h"
#include "scratch_dir.h"
#include "stopwatch.h"
#include "tree/tree_file.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double copyWithCp(const std::filesystem::path& from, const std::filesystem::path& to) {
  const std::string command = "cp '" + from.string() + "' '" + to.string() + "'";
  return ql::bench::MillisecondsOf([&] {
    if (std::system(command.c_str()) != 0)
      std::fprintf(stderr, "cp failed\n");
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
  ql::RecordTreeStep(state, "", "");
  ql::SilentUi ui;

  std::vector<double> steps, undos, cpOnce, cpTwice;
  for (int round = 0; round < rounds; ++round) {
    ql::TreeNode* article = state.tree.top(round % shape.categories)->child(0)->child(0);
    article->setValue(ql::ColState, std::to_string(1 + round % 3));
    steps.push_back(ql::bench::MillisecondsOf(
        [&] { ql::RecordTreeStep(state, ql::step::kMark, article->value(ql::ColTitle)); }));
    undos.push_back(ql::bench::MillisecondsOf([&] { ql::TreeUndo(state, ui); }));
    const auto copy = scratch.path() / "copy.info";
    cpOnce.push_back(copyWithCp(state.treePath(), copy));
    cpTwice.push_back(copyWithCp(state.treePath(), copy) +
                      copyWithCp(state.treePath(), scratch.path() / "copy2.info"));
  }
  const double step = ql::bench::Median(steps);
  const double undo = ql::bench::Median(undos);
  const double once = ql::bench::Median(cpOnce);
  const double twice = ql::bench::Median(cpTwice);
  std::printf("tree: %d articles, %ju bytes\n", shape.articles(),
              static_cast<std::uintmax_t>(std::filesystem::file_size(state.treePath())));
  std::printf("record step  %8.2f ms   cp twice %8.2f ms   ratio %.2f\n", step, twice,
              step / twice);
  std::printf("undo         %8.2f ms   cp once  %8.2f ms   ratio %.2f\n", undo, once, undo / once);
  std::printf("(our writes are flushed to disk before the rename; cp's are not)\n");
  return 0;
}
