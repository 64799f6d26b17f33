// How loading and saving a large catalogue compares with plain file
// operations on the same bytes: a load should cost little more than reading
// the file, a save little more than an fsync'ed copy, `quillora-cli tree
// check` little more than cp, and `tree dump` should hold little more than
// the file in memory.
//
// usage: tree_io [--articles N] [--rounds N] [--cli QUILLORA_CLI]
#include "core/catalogue/tree_file.h"
#include "launcher.h"
#include "plain_io.h"
#include "process_memory.h"
#include "sample_tree.h"
#include "scratch_dir.h"
#include "stopwatch.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace ql::bench;

struct Options {
  int articles = 100'000;
  int rounds = 21;
  fs::path cli;
};

// One line of the result table. The functions capture locals of run by reference, so an Operation
// must not outlive that call. measure fills milliseconds, and median is 0 until it has.
struct Operation {
  const char* name;
  std::function<void()> prepare; // untimed, before every run
  std::function<void()> run;
  std::vector<double> milliseconds = {};
  double median() const { return Median(milliseconds); }
};

// Turns a failed step into an exception that ends the benchmark, so that no failed load is counted
// as a fast one.
void check(bool condition, const char* what) {
  if (!condition)
    throw std::runtime_error(what);
}

fs::path writeSampleFile(const fs::path& folder, const TreeShape& shape) {
  const fs::path file = folder / "tree.info";
  ql::TreeList sample;
  BuildSampleTree(sample, shape);
  ql::SaveTreeFile(sample, file);
  const auto size = static_cast<double>(fs::file_size(file));
  std::printf("tree_io: %d categories, %d subcategories, %d articles; tree file %.2f MB "
              "(%.1f bytes per article) in %s\n",
              shape.categories, shape.categories * shape.subsPerCategory, shape.articles(),
              size / 1e6, size / shape.articles(), folder.c_str());
  return file;
}

// The first load of the process also shows the time on a fresh heap, as at
// start-up; the timed rounds load where an earlier tree was freed.
void reportFirstLoad(const fs::path& file, int articles) {
  // The sample tree built for the file has just been freed. Its memory is given back first, since
  // a load that reused it would hardly raise the resident size.
  ReleaseFreedMemory();
  const bool peakReset = ResetPeak();
  const Memory before = ReadMemory();
  ql::TreeList tree;
  const double taken = MillisecondsOf(
      [&] { check(ql::LoadTreeFile(tree, file).ok, "the sample tree does not load"); });
  // Read before anything else allocates, so that the peak belongs to the load alone.
  const Memory during = ReadMemory();
  // Drops what the load used only for a time, so that `after` counts what the tree itself keeps.
  ReleaseFreedMemory();
  const Memory after = ReadMemory();
  // Comes after the readings because it holds two more copies of the file's bytes in memory.
  check(ql::SerializeTree(tree) == ReadPlain(file), "the loaded tree saves other bytes");
  std::printf("first load: %.2f ms\n", taken);
  std::printf("memory per article: %.0f bytes held by the tree",
              static_cast<double>(after.resident - before.resident) / articles);
  if (peakReset)
    std::printf(", %.0f bytes at the peak of the load\n",
                static_cast<double>(during.peak - before.resident) / articles);
  else
    std::printf(" (no peak: the kernel refused to reset it)\n");
}

// Rounds interleave the operations so that a slow moment of the disk spreads
// over all of them; the first round only warms up.
void measure(const std::vector<Operation*>& operations, int rounds) {
  // Runs rounds + 1 times: 21 rounds make 22 runs of each operation, of which 21 are kept.
  for (int round = 0; round <= rounds; ++round)
    for (Operation* operation : operations) {
      if (operation->prepare)
        operation->prepare();
      const double taken = MillisecondsOf(operation->run);
      if (round > 0)
        operation->milliseconds.push_back(taken);
    }
}

void printRatio(const char* name, double ratio, double aim) {
  std::printf("  %-34s %6.2fx", name, ratio);
  // An aim of 0 prints the ratio alone. Aims are only shown; a missed one does not change the exit
  // code.
  if (aim > 0)
    std::printf("  (aim: at most %gx)", aim);
  std::printf("\n");
}

void printRatio(const char* name, const Operation& measured, const Operation& reference,
                double aim) {
  printRatio(name, measured.median() / reference.median(), aim);
}

TreeShape shapeOf(int articles) {
  TreeShape shape;
  // Keeps the 20 categories of 50 subcategories and varies only the articles in each, rounding
  // down: 2,500 gives 2 in each, 2,000 in all. Below 1,000 the max keeps one in each, so the tree
  // never has fewer than 1,000 articles, and callers take the true count from shape.articles().
  shape.articlesPerSub = std::max(1, articles / (shape.categories * shape.subsPerCategory));
  return shape;
}

int run(const Options& options, Launcher& launcher) {
  const ScratchDir scratch;
  const TreeShape shape = shapeOf(options.articles);
  const fs::path file = writeSampleFile(scratch.path(), shape);
  reportFirstLoad(file, shape.articles());

  // Stays loaded for the save and serialize operations; the timed loads go into `loaded` instead.
  ql::TreeList tree;
  check(ql::LoadTreeFile(tree, file).ok, "the sample tree does not load");
  const std::string bytes = ReadPlain(file);
  auto loaded = std::make_unique<ql::TreeList>();
  const fs::path saved = scratch.path() / "saved.info";
  const fs::path copied = scratch.path() / "copy.info";
  // Each load and parse starts with an empty tree, and freeing the tree of the run before falls
  // outside the timed part.
  const auto freshTree = [&] { loaded = std::make_unique<ql::TreeList>(); };
  // Makes every copy create its file anew. In the first round there is none yet, which fs::remove
  // accepts without an error.
  const auto noCopy = [&] { fs::remove(copied); };

  Operation load{"load (LoadTreeFile)", freshTree,
                 [&] { check(ql::LoadTreeFile(*loaded, file).ok, "load failed"); }};
  // Parses bytes already in memory, so the gap between load and parse shows the share of reading
  // the file.
  Operation parse{"  parse (ReadTreeBytes)", freshTree,
                  [&] { check(ql::ReadTreeBytes(*loaded, bytes).ok, "parse failed"); }};
  Operation read{"read (read(2))", nullptr, [&] { ReadPlain(file); }};
  Operation save{"save (SaveTreeFile)", nullptr, [&] { ql::SaveTreeFile(tree, saved); }};
  Operation serialize{"  serialize (SerializeTree)", nullptr, [&] { ql::SerializeTree(tree); }};
  Operation syncedCopy{"copy + fsync", noCopy, [&] { CopyPlain(file, copied, true); }};
  Operation copy{"copy", noCopy, [&] { CopyPlain(file, copied, false); }};
  // Includes starting a process, as tree check does, which makes the two comparable; the load is
  // set against a read in this process for the same reason.
  Operation cp{"cp command", noCopy, [&] { launcher.run({"cp", file.string(), copied.string()}); }};
  const std::string cli = options.cli.string();
  Operation treeCheck{"quillora-cli tree check", nullptr, [&] {
                        launcher.run({cli, "tree", "check", file.string()});
                      }};
  // The result of launcher.run is kept here as the peak memory in bytes. It is gathered inside the
  // run, so the warm-up counts too: 22 values for 21 rounds.
  std::vector<double> dumpPeaks;
  Operation dump{"quillora-cli tree dump", nullptr, [&] {
                   dumpPeaks.push_back(
                       static_cast<double>(launcher.run({cli, "tree", "dump", file.string()})));
                 }};
  const std::vector<Operation*> all = {&load,       &parse, &read, &save,      &serialize,
                                       &syncedCopy, &copy,  &cp,   &treeCheck, &dump};
  measure(all, options.rounds);

  std::printf("median of %d runs, milliseconds:\n", options.rounds);
  for (const Operation* operation : all)
    std::printf("  %-28s %8.2f\n", operation->name, operation->median());
  const double fileSize = static_cast<double>(fs::file_size(file));
  const double dumpPeak = Median(dumpPeaks);
  std::printf("peak memory of tree dump: %.1f MB for a %.1f MB file\n", dumpPeak / 1e6,
              fileSize / 1e6);
  std::printf("ratios:\n");
  printRatio("load / read (in process)", load, read, 2);
  printRatio("tree check / cp (processes)", treeCheck, cp, 4);
  printRatio("tree dump peak memory / file size", dumpPeak / fileSize, 2);
  printRatio("save / copy + fsync", save, syncedCopy, 3);
  printRatio("save / copy", save, copy, 0);
  printRatio("save / cp command", save, cp, 0);
  return 0;
}

Options parseOptions(int argc, char** argv) {
  Options options;
  // Found relative to this program's own folder, unless --cli names another.
  options.cli = fs::path(argv[0]).parent_path() / ".." / "src" / "cli" / "quillora-cli";
  // Arguments are taken in pairs, a name and its value. stoi throws on a value that does not start
  // with a number, and main reports it.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--articles")
      options.articles = std::stoi(argv[i + 1]);
    else if (option == "--rounds")
      options.rounds = std::stoi(argv[i + 1]);
    else if (option == "--cli")
      options.cli = argv[i + 1];
    else
      throw std::runtime_error("unknown option " + option);
  }
  return options;
}

} // namespace

int main(int argc, char** argv) {
  // Catching here also makes sure the stack unwinds, so the scratch folder of run is removed after
  // a failure.
  try {
    const Options options = parseOptions(argc, argv);
    Launcher launcher;
    return run(options, launcher);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tree_io: %s\n", error.what());
    return 1;
  }
}
