/*
 * Runs the built command line as a child process on a throwaway archive and checks that tree
 * import-list is refused while the archive's lock is held, and that a tree.info it replaces
 * survives as a backup. The fixture sets XDG_RUNTIME_DIR before either side works with the lock,
 * and the test process then plays the window by taking the lock itself. Outcomes are read from the
 * exit code, both output streams and the files in the archive.
 */
#include "core/catalogue/tree_file.h"
#include "core/files/archive_lock.h"
#include "core/ports/system_info.h"
#include "core/text/cp1251.h"
#include "support/temp_dir.h"
#include "support/tree_builder.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace ql {
namespace {

namespace fs = std::filesystem;

struct CliResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs quillora-cli with standard error kept in a file of `dir`.
CliResult runCli(const test::TempDir& dir, const std::string& arguments) {
  const fs::path errFile = dir / "stderr.txt";
  const std::string command =
      std::string(QUILLORA_CLI) + " " + arguments + " 2>'" + errFile.string() + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  CliResult run;
  std::array<char, 4096> buffer{};
  // Reads to end of file before pclose, so a child with more output than the pipe holds is not
  // left blocked.
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
    run.out.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Read only after pclose has waited for the child, when the file is complete.
  run.err = test::readBytes(errFile);
  return run;
}

// Sorted because directory_iterator gives no fixed order and the tests compare whole listings.
std::vector<std::string> filesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// An archive with a tree of its own and a menu.list to import, and a
// runtime folder of the test's own, which the command line inherits.
class ImportLockTest : public ::testing::Test {
protected:
  ImportLockTest() {
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    fs::create_directories(base);
    TreeList tree;
    test::buildTree(tree, {{"Своё", {{"Годами", {}}}}});
    SaveTreeFile(tree, base / "tree.info");
    oldTree = test::readBytes(base / "tree.info");
    scratch.write("base/a.html", "x");
    scratch.write("base/menu.list", text::win("К\r\n\tП\r\n\t\tА|a.html\r\n"));
  }
  ~ImportLockTest() override { ::unsetenv("XDG_RUNTIME_DIR"); }

  CliResult import() { return runCli(scratch, "--base '" + base.string() + "' tree import-list"); }
  files::FileLock holdAsAWindow() const {
    return files::FileLock::tryLock(files::ArchiveLockFile(LinuxSystemInfo().userName(), base));
  }

  test::TempDir runtime;
  test::TempDir scratch;
  // Initialised from scratch, so it must stay declared after it.
  fs::path base = scratch / "base";
  std::string oldTree;
};

TEST_F(ImportLockTest, RefusedWhileAWindowHoldsTheArchive) {
  files::FileLock window = holdAsAWindow();
  ASSERT_TRUE(window.held());
  // Listed with the lock already held, so a difference later can only come from the refused run.
  const auto before = filesIn(base);
  const CliResult refused = import();
  EXPECT_EQ(refused.exitCode, 3);
  EXPECT_NE(refused.err.find("сейчас открыт в окне программы"), std::string::npos) << refused.err;
  EXPECT_EQ(test::readBytes(base / "tree.info"), oldTree);
  EXPECT_EQ(filesIn(base), before) << "nothing written, nothing left in the archive";

  // The same import passes once the lock is released, which ties the refusal to the lock and not
  // to the list.
  window.release();
  EXPECT_EQ(import().exitCode, 0);
  EXPECT_NE(test::readBytes(base / "tree.info"), oldTree);
}

TEST_F(ImportLockTest, KeepsTheTreeItReplaces) {
  const CliResult first = import();
  ASSERT_EQ(first.exitCode, 0) << first.err;
  std::vector<std::string> backups;
  // A first backup's name has 27 characters: 14 of prefix, 8 in between and 5 of ".tree".
  for (const auto& name : filesIn(base))
    if (name.rfind("before_import_", 0) == 0 && name.size() == 27 &&
        name.substr(name.size() - 5) == ".tree")
      backups.push_back(name);
  ASSERT_EQ(backups.size(), 1u) << first.out;
  EXPECT_EQ(test::readBytes(base / backups[0]), oldTree);
  EXPECT_NE(first.out.find(backups[0]), std::string::npos) << first.out;
  TreeList imported;
  ASSERT_TRUE(LoadTreeFile(imported, base / "tree.info").ok);
  EXPECT_EQ(test::titlesOf(imported, nullptr), std::vector<std::string>{"К"});

  // The same list again replaces nothing new; another list keeps the import
  // beside the first backup.
  const auto afterFirst = filesIn(base);
  EXPECT_EQ(import().exitCode, 0);
  EXPECT_EQ(filesIn(base), afterFirst);
  const std::string firstImport = test::readBytes(base / "tree.info");
  scratch.write("base/menu.list", text::win("Другая\r\n\tП\r\n\t\tА|a.html\r\n"));
  EXPECT_EQ(import().exitCode, 0);
  // The first 22 characters are the prefix and the 8 after it; a second backup with the same stem
  // gets "_2" before the extension.
  const std::string second = backups[0].substr(0, 22) + "_2.tree";
  EXPECT_EQ(test::readBytes(base / second), firstImport);
  EXPECT_EQ(test::readBytes(base / backups[0]), oldTree);
}

} // namespace
} // namespace ql
