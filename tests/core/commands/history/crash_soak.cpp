/*
 * Kills a child process in the middle of its edits and checks which tree the next start loads.
 * Each round saves a known tree, forks a child that keeps editing and recording steps, and kills
 * it after a random delay. The child sends a fingerprint of each state through a pipe before
 * recording it, so the parent knows which states may be on disk. The parent then runs StartupLoad
 * as after a crash and compares the fingerprint of what was loaded.
 */
#include "crash_soak.h"

#include "core/catalogue/tree_file.h"
#include "core/catalogue/tree_ops.h"
#include "core/commands/history/snapshots.h"
#include "core/commands/history/tree_steps.h"
#include "core/ports/silent_ui.h"
#include "core/state/main_state.h"

#include <csignal>
#include <cstdint>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace ql::test {
namespace {

// Hashes are compared between parent and child, which works because the forked child runs the same
// std::hash.
std::uint64_t fingerprint(const TreeList& tree) {
  return std::hash<std::string>{}(SerializeTree(tree));
}

void buildStartTree(TreeList& tree) {
  for (int c = 0; c < 5; ++c) {
    TreeNode* category = tree.appendTop();
    category->setValue(ColTitle, "category " + std::to_string(c));
    category->setValue(ColCount, "4");
    for (int s = 0; s < 4; ++s) {
      TreeNode* sub = tree.appendChild(category);
      sub->setValue(ColTitle, "sub " + std::to_string(c) + "." + std::to_string(s));
      sub->setValue(ColCount, "10");
      for (int a = 0; a < 10; ++a) {
        TreeNode* article = tree.appendChild(sub);
        article->setValue(ColTitle, "article " + std::to_string(c * 100 + s * 10 + a));
        article->setValue(ColFileName, "a" + std::to_string(a) + ".html");
      }
    }
  }
}

// One random edit: append an article, delete one, or mark one.
void randomEdit(TreeList& tree, std::mt19937& random, int serial) {
  // The 5 and 4 match buildStartTree. Edits touch articles alone, so these indexes stay valid
  // however long the child runs.
  TreeNode* category = tree.top(static_cast<int>(random() % 5));
  TreeNode* sub = category->child(static_cast<int>(random() % 4));
  const int articles = sub->childCount();
  switch (random() % 3) {
  case 0: {
    TreeNode* article = tree.appendChild(sub);
    article->setValue(ColTitle, "new " + std::to_string(serial));
    article->setValue(ColFileName, "n" + std::to_string(serial) + ".html");
    AdjustCount(*sub, 1);
    break;
  }
  case 1:
    // A subcategory can run empty, and the remainder by zero would be undefined. The edit then
    // changes nothing, yet a step is still recorded.
    if (articles > 0) {
      tree.deleteNode(sub->child(static_cast<int>(random() % articles)));
      AdjustCount(*sub, -1);
    }
    break;
  default:
    if (articles > 0)
      sub->child(static_cast<int>(random() % articles))
          ->setValue(ColState, std::to_string(1 + random() % 3));
    break;
  }
}

// The child: edits until killed, telling the parent each state before it
// is written.
[[noreturn]] void editForever(const std::filesystem::path& base, int pipeOut, unsigned seed) {
  MainState state;
  state.baseDir = base;
  if (!LoadTreeFile(state.tree, base / "tree.info").ok)
    ::_exit(3);
  std::mt19937 random(seed);
  try {
    RecordTreeStep(state, "", "");
    for (int serial = 0;; ++serial) {
      randomEdit(state.tree, random, serial);
      // The print must go out before the step is recorded. Sent afterwards, a kill between the two
      // would leave a state on disk that the parent had not heard of.
      const std::uint64_t print = fingerprint(state.tree);
      if (::write(pipeOut, &print, sizeof print) != sizeof print)
        ::_exit(4);
      RecordTreeStep(state, step::kMark, "x");
    }
  } catch (...) {
    ::_exit(5);
  }
}

std::vector<std::uint64_t> readAll(int pipeIn) {
  std::vector<std::uint64_t> prints;
  std::uint64_t print = 0;
  while (::read(pipeIn, &print, sizeof print) == sizeof print)
    prints.push_back(print);
  return prints;
}

} // namespace

CrashSoakResult RunCrashSoak(int kills, unsigned seed, const std::filesystem::path& folder) {
  CrashSoakResult result;
  std::mt19937 random(seed);
  for (int round = 0; round < kills; ++round) {
    const auto base = folder / "base";
    // Leftovers such as an autosave from the round before would otherwise be loaded in place of
    // this round's tree.
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base / "temp");
    TreeList start;
    buildStartTree(start);
    SaveTreeFile(start, base / "tree.info");
    const std::uint64_t startPrint = fingerprint(start);

    int fds[2];
    // Ending early leaves result.kills below the number asked for, so the caller can tell that
    // rounds are missing.
    if (::pipe(fds) != 0)
      break;
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      // The seed is drawn from the child's copy of the generator, so the parent's own sequence
      // moves on by just the delay.
      editForever(base, fds[1], static_cast<unsigned>(random()));
    }
    ::close(fds[1]);
    ::usleep(1000 + random() % 40000);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // Prints still in the pipe outlive the child. Reading ends once no write end is open, which
    // needs both the child's death and the parent's close above.
    const auto prints = readAll(fds[0]);
    ::close(fds[0]);

    // The last state told may not have been written yet; the one before
    // it was.
    std::vector<std::uint64_t> accepted{startPrint};
    // Prints p1, p2, p3 accept p3 and p2; a single p1 accepts p1 and the start tree; no print at
    // all leaves just the start tree.
    if (!prints.empty())
      accepted = {prints.back(), prints.size() > 1 ? prints[prints.size() - 2] : startPrint};

    MainState after;
    after.baseDir = base;
    after.crashFound = true;
    SilentUi ui;
    ++result.kills;
    if (!StartupLoad(after, ui)) {
      ++result.unreadable;
      continue;
    }
    const std::uint64_t loaded = fingerprint(after.tree);
    if (loaded != accepted[0] && (accepted.size() < 2 || loaded != accepted[1]))
      ++result.lost;
  }
  return result;
}

} // namespace ql::test
