/*
 * Checks that a tree file read ahead of time can stand in for the start's own reading.
 * StartupTreePreload reads one file, and takeInto hands the result over once, provided the start
 * asks for that same file and it was readable. StartupLoad falls back to reading for itself
 * whenever the preload does not fit. Trees are compared in serialized form against a separate load
 * of the expected file.
 */
#include "core/catalogue/tree_ops.h"
#include "core/commands/history/snapshots.h"
#include "core/commands/history/startup_preload.h"
#include "support/archive_fixture.h"

namespace ql {
namespace {

namespace fs = std::filesystem;

class StartupPreloadTest : public test::ArchiveFixture {
protected:
  // Out of order, with counts that are wrong: the start sorts and counts.
  void SetUp() override {
    saveTree("tree.info", {{"Яблоки", {{"Сорта", {{"Б", "b.html"}, {"А", "a.html"}}}}},
                           {"Груши", {{"Дички", {{"В", "c.html"}}}}}});
    TreeList file;
    ASSERT_TRUE(LoadTreeFile(file, dir / "tree.info").ok);
    // The wrong count tells the two ways apart: a tree from the preload has been recounted, while
    // one that StartupLoad read itself still carries the "7".
    file.top(0)->setValue(ColCount, "7");
    SaveTreeFile(file, dir / "tree.info");
    saveTree("tree.auto", {{"Из auto", {}}});
  }
  // The file as LoadTreeFile gives it, then counted as the start does.
  static std::string loaded(const fs::path& file, bool counted) {
    TreeList tree;
    SetupMainColumns(tree);
    EXPECT_TRUE(LoadTreeFile(tree, file).ok);
    if (counted)
      RecountTree(tree);
    return SerializeTree(tree);
  }
};

TEST_F(StartupPreloadTest, HandsOverTheFileItReadCountedAndSortedOnce) {
  const struct {
    const char* name;
    const char* read;  // the file read ahead
    const char* taken; // the file the start asks for
    bool handed;
  } cases[] = {
      {"the same file", "tree.info", "tree.info", true},
      {"another file", "tree.auto", "tree.info", false},
      {"a missing file", "tree.day", "tree.day", false},
      {"a damaged file", "damaged.info", "damaged.info", false},
  };
  dir.write("damaged.info", "\xFF\xFF\xFF\xFF\x05");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TreeList tree;
    SetupMainColumns(tree);
    // Old contents show that a refused hand-over leaves the target tree untouched.
    test::buildTree(tree, {{"Прежнее", {}}});
    const std::string before = SerializeTree(tree);
    StartupTreePreload preload(dir / c.read);
    EXPECT_EQ(preload.takeInto(tree, dir / c.taken), c.handed);
    EXPECT_EQ(preload.handedOver(), c.handed);
    EXPECT_EQ(SerializeTree(tree), c.handed ? loaded(dir / c.taken, true) : before);
    // Holds for the refused cases as well: asking again does not make a misfit or damaged preload
    // usable.
    EXPECT_FALSE(preload.takeInto(tree, dir / c.taken)) << "handed over once at most";
  }
}

TEST_F(StartupPreloadTest, StartupLoadTakesThePreloadOrReadsItself) {
  const struct {
    const char* name;
    bool crash;
    const char* read; // nullptr: no preload
    const char* loaded;
    bool handed;
  } cases[] = {
      {"no preload", false, nullptr, "tree.info", false},
      {"tree.info read ahead", false, "tree.info", "tree.info", true},
      {"the autosave read ahead after a crash", true, "tree.auto", "tree.auto", true},
      {"a crash the preload did not see", true, "tree.info", "tree.auto", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MainState run;
    run.baseDir = dir.path();
    run.crashFound = c.crash;
    std::optional<StartupTreePreload> preload;
    if (c.read != nullptr)
      preload.emplace(dir / c.read);
    ui.messages.clear();
    EXPECT_EQ(StartupLoad(run, ui, preload ? &*preload : nullptr), dir / c.loaded);
    // Both crash cases load the autosave, which is what brings the message.
    EXPECT_EQ(ui.messages.size(), c.crash ? 1u : 0u);
    EXPECT_EQ(SerializeTree(run.tree), loaded(dir / c.loaded, c.handed));
    EXPECT_EQ(preload && preload->handedOver(), c.handed);
  }
}

} // namespace
} // namespace ql
