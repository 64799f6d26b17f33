#include "core/catalogue/tree_file.h"
#include "core/commands/history/tree_steps.h"
#include "core/files/atomic_file.h"
#include "core/history/snapshot_files.h"
#include "core/state/main_state.h"
#include "support/temp_dir.h"

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ql {
namespace {

// Fills a tree big enough that no write of it fits under the file-size
// limit below.
void buildLargeTree(TreeList& tree) {
  for (int c = 0; c < 10; ++c) {
    TreeNode* category = tree.appendTop();
    category->setValue(ColTitle, "category " + std::to_string(c));
    for (int a = 0; a < 100; ++a)
      tree.appendChild(category)->setValue(ColTitle, std::string(100, 'a' + c));
  }
}

// Runs `write` in a child whose writes fail past 4 KiB, as on a full disk;
// the child exits 0 only when every write reported its failure.
int runWithFullDisk(const std::function<bool()>& write) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::_exit(write() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FullDisk, FailedSavesReportAndLeaveEveryTreeFileAsItWas) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "temp");
  TreeList small;
  small.appendTop()->setValue(ColTitle, "small");
  const char* names[] = {"tree.info", "tree.auto", "tree.last", "backup.tree", "temp/1.tmp"};
  for (const char* name : names)
    SaveTreeFile(small, dir / name);
  const std::string before = test::readBytes(dir / "tree.info");

  const int exitCode = runWithFullDisk([&] {
    MainState state;
    state.baseDir = dir.path();
    buildLargeTree(state.tree);
    int failures = 0;
    for (const char* name : {"tree.info", "backup.tree", "tree.last"}) {
      try {
        SaveTreeFile(state.tree, dir / name);
      } catch (const files::FileWriteError&) {
        ++failures;
      }
    }
    try {
      state.treeHistory.entries = {"1^~"};
      state.treeHistory.index = 0;
      state.treeHistory.counter = 1;
      RecordTreeStep(state, step::kMark, "x");
    } catch (const files::FileWriteError&) {
      ++failures;
    }
    return failures == 4 && state.treeHistory.entries.size() == 2;
  });
  EXPECT_EQ(exitCode, 0);
  for (const char* name : names)
    EXPECT_EQ(test::readBytes(dir / name), before) << name;
  // No half-written temporary is left behind.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

} // namespace
} // namespace ql
