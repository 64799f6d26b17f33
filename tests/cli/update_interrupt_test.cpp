/*
 * Starts the update as a separate process, stops it with a signal while files are still coming,
 * and checks what is left on disk. The site is slowed down so that there is time to interrupt, and
 * the number of pictures in the archive tells when to do it. After either signal the visible
 * downloaded files must be whole, and a second run on the same archive must complete it.
 */
#include "core/catalogue/tree_file.h"
#include "core/catalogue/tree_ops.h"
#include "support/temp_dir.h"
#include "support/update_site.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace ql {
namespace {

namespace fs = std::filesystem;
using test::UpdateSite;

constexpr int kArticles = 40;

// Starts `quillora-cli --base BASE update --site SITE`, its output in files.
pid_t startUpdate(const fs::path& base, const std::string& site, const fs::path& out) {
  // The child's standard output and error streams go to files, so the parent can read them after
  // the process has ended, even if it was killed.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, (out.string() + ".out").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (out.string() + ".err").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> args = {QUILLORA_CLI, "--base", base.string(), "update", "--site", site};
  // The pointers refer to the strings in args, so args must not change or go away before the spawn
  // call. The list has to end with a null pointer.
  std::vector<char*> argv;
  for (auto& arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  posix_spawn(&pid, QUILLORA_CLI, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Before the run has made the folder, the iterator reports an error through the code and the count
// is 0, where the throwing form would end the test. Names that begin with a dot are temporaries
// and don't count as having come.
int filesIn(const fs::path& dir) {
  std::error_code error;
  int count = 0;
  for (auto it = fs::directory_iterator(dir, error); !error && it != fs::directory_iterator();
       it.increment(error))
    count += it->path().filename().string()[0] != '.';
  return count;
}

int exitCodeOf(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A normal exit gives its code and a death by signal gives the negative signal number, so
  // SIGKILL is -9 and can't be mixed up with an exit code.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

class InterruptedUpdate : public ::testing::Test {
protected:
  InterruptedUpdate() {
    fs::create_directories(base());
    for (int i = 0; i < kArticles; ++i) {
      const std::string n = std::to_string(i);
      // Pages already clean, so a whole file equals the site's.
      site.add({"p" + n + ".html",
                "Кат",
                "Под",
                "Статья " + n,
                "<html>page " + n + "</html>\r\n",
                {{"images/p" + n + ".bin", std::string(60000, 'a' + i % 26)}}});
    }
    // At 600k a second a picture of 60,000 bytes takes about a tenth of a second. One after
    // another, 40 of them need around four seconds, and five have come after about half a second.
    site.publish("location /base/images/ { limit_rate 600k; }");
  }
  fs::path base() const { return dir / "base"; }

  // Waits until `count` pictures have come, then sends `signal`.
  int interruptAfter(int count, int signal) {
    const pid_t pid = startUpdate(base(), site.url(), dir / "run");
    // If the pictures never come, waiting ends after 30 seconds and the signal is sent anyway, so
    // the test goes on to its checks.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (filesIn(base() / "images") < count && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ::kill(pid, signal);
    return exitCodeOf(pid);
  }

  // Every visible file of the archive is whole: the site's bytes, or ours.
  void expectNothingHalfWritten() {
    for (const auto& entry : fs::recursive_directory_iterator(base())) {
      if (!entry.is_regular_file())
        continue;
      const std::string name = entry.path().filename().string();
      const fs::path relative = fs::relative(entry.path(), base());
      // The tree is made by the program and has no counterpart on the site. The tests load it
      // instead.
      if (name == "tree.info")
        continue;
      if (name[0] == '.')
        continue; // a temporary: never read as the file, removed by the next run
      // The lists are published under new and the pages and pictures under base, but in the
      // archive they share one folder, so the ending decides where to compare.
      const fs::path onSite = relative.string().ends_with(".txt") ? site.root() / "new" / relative
                                                                  : site.root() / "base" / relative;
      EXPECT_EQ(test::readBytes(entry.path()), test::readBytes(onSite)) << relative;
    }
  }

  int articlesInTree() {
    TreeList tree;
    EXPECT_TRUE(LoadTreeFile(tree, base() / "tree.info").ok);
    return CountTree(tree).articles;
  }

  test::TempDir dir;
  UpdateSite site;
};

TEST_F(InterruptedUpdate, KillNineLeavesEveryFileWholeAndTheNextRunFinishes) {
  EXPECT_EQ(interruptAfter(5, SIGKILL), -SIGKILL);
  // Had the run finished first, the checks below would hold without showing anything about an
  // interruption.
  EXPECT_LT(filesIn(base() / "images"), kArticles) << "the run ended before the kill";
  expectNothingHalfWritten();
  EXPECT_FALSE(fs::exists(base() / "tree.info")); // written only at the end

  const pid_t again = startUpdate(base(), site.url(), dir / "again");
  EXPECT_EQ(exitCodeOf(again), 0) << test::readBytes(dir / "again.err");
  expectNothingHalfWritten();
  // The first run left pages but no tree, so the full count shows that the second run also made
  // nodes for the pages it found on disk.
  EXPECT_EQ(articlesInTree(), kArticles);
  for (const auto& entry : fs::recursive_directory_iterator(base()))
    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

TEST_F(InterruptedUpdate, CtrlCStopsAfterTheCurrentFileAndKeepsWhatCame) {
  // An exit code of 1 means the program handled the signal and ended by itself; without a handler
  // this would be -2.
  EXPECT_EQ(interruptAfter(5, SIGINT), 1);
  const std::string out = test::readBytes(dir / "run.out");
  // Unlike after SIGKILL, the tree is saved, and its count has to agree with the summary line.
  const int fetched = articlesInTree();
  // Five pictures had come, but the fifth article's page may not have been there yet, so four is
  // the lowest count to rely on.
  EXPECT_GE(fetched, 4);
  EXPECT_LT(fetched, kArticles);
  EXPECT_NE(out.find("fetched " + std::to_string(fetched) + " articles"), std::string::npos) << out;
  EXPECT_NE(test::readBytes(dir / "run.err").find("прервано"), std::string::npos);
  expectNothingHalfWritten();

  const pid_t again = startUpdate(base(), site.url(), dir / "again");
  EXPECT_EQ(exitCodeOf(again), 0);
  // If five articles were kept, this run must report 35: finished ones are not fetched again.
  EXPECT_NE(test::readBytes(dir / "again.out")
                .find("fetched " + std::to_string(kArticles - fetched) + " articles"),
            std::string::npos);
  EXPECT_EQ(articlesInTree(), kArticles);
}

} // namespace
} // namespace ql
