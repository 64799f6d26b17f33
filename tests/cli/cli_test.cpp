/*
 * Checks the tree commands of the command line from outside: the JSON and text dumps, the exit
 * codes and the import of menu.list. Each test builds its input in a temporary folder, runs the
 * program and judges it by its exit code, its output and the files left behind.
 */
#include "core/catalogue/tree_file.h"
#include "core/text/cp1251.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"
#include "support/tree_builder.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

namespace ql {
namespace {

using test::CliRun;
using test::runCli;

TEST(Cli, DumpJsonGivesValuesAsUtf8AndRecordFields) {
  test::TempDir dir;
  TreeList tree;
  // The builder's three strings land in value columns 0, 2 and 3; column 1 stays empty, as the
  // expected array shows.
  test::buildTree(tree, {{"Сеть", {{"Сокеты", {{"Ёлка", "e.html", "1"}}}}}});
  SaveTreeFile(tree, dir / "tree.info");
  const CliRun run = runCli("--base " + dir.path().string() + " tree dump --json");
  ASSERT_EQ(run.exitCode, 0);
  const auto json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json["format"], "current");
  const auto& article = json["categories"][0]["children"][0]["children"][0];
  EXPECT_EQ(article["values"], (nlohmann::json{"Ёлка", "", "e.html", "1"}));
  EXPECT_EQ(article["image"], 8);
  EXPECT_EQ(article["selected"], -1);
  EXPECT_EQ(article["state"], -1);
  EXPECT_EQ(article["data"], 0);
  EXPECT_TRUE(article["children"].empty());
}

TEST(Cli, ExitCodes) {
  test::TempDir dir;
  // The explicit length 8 keeps the zero bytes, at which a plain C string would end. The two files
  // differ only in their fifth byte.
  const auto good = dir.write("good.tree", std::string("\xFF\xFF\xFF\xFF\0\0\0\0", 8));
  const auto bad = dir.write("bad.tree", std::string("\xFF\xFF\xFF\xFF\1\0\0\0", 8));
  struct Case {
    std::string arguments;
    int exitCode;
  };
  // 1 means the command was understood but its input failed, 2 that the arguments were wrong. The
  // last row fails because the folder has no menu.list.
  const Case cases[] = {
      {"tree check " + good.string(), 0},
      {"tree check " + bad.string(), 1},
      {"tree check " + (dir / "none").string(), 1},
      {"tree dump " + bad.string(), 1},
      {"tree", 2},
      {"tree check", 2},
      {"frobnicate", 2},
      {"--base " + dir.path().string() + " tree import-list", 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(runCli(c.arguments).exitCode, c.exitCode) << c.arguments;
}

TEST(Cli, ImportListSavesTreeOnlyWithoutProblems) {
  test::TempDir dir;
  dir.write("a.html", "x");
  dir.write("menu.list", text::win("К\r\n\tП\r\n\t\tА|a.html\r\n"));
  EXPECT_EQ(runCli("--base " + dir.path().string() + " tree import-list").exitCode, 0);
  const CliRun dump = runCli("--base " + dir.path().string() + " tree dump");
  EXPECT_EQ(dump.exitCode, 0);
  EXPECT_NE(dump.out.find("К (1)"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("    А  [a.html]"), std::string::npos) << dump.out;

  // Removes the tree of the first import, so that a tree.info found at the end could only come
  // from the failing one.
  std::filesystem::remove(dir / "tree.info");
  dir.write("menu.list", text::win("К\r\n\tП\r\n\t\tА|gone.html\r\n"));
  EXPECT_EQ(runCli("--base " + dir.path().string() + " tree import-list").exitCode, 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "tree.info"));
}

} // namespace
} // namespace ql
