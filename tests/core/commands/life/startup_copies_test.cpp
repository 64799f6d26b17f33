// The start's copies that only guard against a crash (the first step's
// snapshot with tree.auto, and tree.last) wait for the shown window; a crash
// before they are written loses nothing.
#include "core/catalogue/tree_file.h"
#include "core/commands/history/snapshots.h"
#include "core/commands/history/tree_steps.h"
#include "core/commands/life/startup.h"
#include "core/files/ini_file.h"
#include "startup_fixture.h"
#include "support/temp_dir.h"
#include "support/tree_builder.h"

#include <gtest/gtest.h>

namespace ql {
namespace {

namespace fs = std::filesystem;
using test::StartupTest;

std::vector<std::string> topTitles(const TreeList& tree) {
  return test::titlesOf(tree, nullptr);
}

TEST_F(StartupTest, CrashCopiesWaitForTheShownWindowAndACrashBeforeLosesNothing) {
  writeTree("tree.info", {{"Сейчас", {}}});
  writeTree("tree.auto", {{"Прошлый запуск", {}}});
  writeTree("tree.last", {{"Прошлый запуск", {}}});
  const std::string earlier = test::readBytes(base("tree.last"));
  start();
  EXPECT_EQ(topTitles(state.tree), (std::vector<std::string>{"Сейчас"}));
  EXPECT_EQ(test::readBytes(base("tree.last")), earlier);
  EXPECT_FALSE(fs::exists(base("temp/1.tmp")));
  EXPECT_FALSE(fs::exists(base("tree.auto"))) << "an earlier run's autosave must not be loaded";

  // The run ends here without its close: the next start finds the marker.
  MainState next;
  next.baseDir = state.baseDir;
  ui.messages.clear();
  RunStartupSequence(next, ports, std::nullopt);
  EXPECT_TRUE(next.crashFound);
  EXPECT_EQ(topTitles(next.tree), (std::vector<std::string>{"Сейчас"}));
  EXPECT_TRUE(topics().empty()) << "the tree file, not an autosave, was loaded";

  RunAfterFirstShow(next, ports);
  const std::string loaded = SerializeTree(next.tree);
  EXPECT_EQ(test::readBytes(base("temp/1.tmp")), loaded);
  EXPECT_EQ(test::readBytes(base("tree.auto")), loaded);
  EXPECT_EQ(test::readBytes(base("tree.last")), loaded);
  EXPECT_TRUE(topics().empty());
}

// Before the window shows, tree.auto holds the loaded tree or is gone.
TEST_F(StartupTest, AutosaveBeforeTheShowHoldsTheLoadedTreeOrIsGone) {
  const struct {
    const char* name;
    bool crash;
    std::optional<std::string> parameter;
    const char* loaded;
    bool autosave; // tree.auto exists before the show, holding `loaded`
  } cases[] = {
      {"tree.info loaded", false, std::nullopt, "Из info", false},
      {"autosave loaded after a crash", true, std::nullopt, "Из auto", true},
      {"file of the command line loaded", false, "copy.tree", "Из copy", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(state.baseDir);
    writeTree("tree.info", {{"Из info", {}}});
    writeTree("tree.auto", {{"Из auto", {}}});
    writeTree("copy.tree", {{"Из copy", {}}});
    if (c.crash)
      dir.write("base/tmp.tmp", "");
    MainState run;
    run.baseDir = state.baseDir;
    RunStartupSequence(run, ports, c.parameter);
    ASSERT_EQ(topTitles(run.tree), (std::vector<std::string>{c.loaded}));
    EXPECT_FALSE(fs::exists(base("temp/1.tmp")));
    ASSERT_EQ(fs::exists(base("tree.auto")), c.autosave);
    if (c.autosave) {
      TreeList autosave;
      ASSERT_TRUE(LoadTreeFile(autosave, base("tree.auto")).ok);
      EXPECT_EQ(topTitles(autosave), (std::vector<std::string>{c.loaded}));
    }
    RunAfterFirstShow(run, ports);
    EXPECT_EQ(test::readBytes(base("tree.auto")), SerializeTree(run.tree));
  }
}

// An edit before the copies are written: the first step keeps the tree as
// loaded, and the copies never overwrite the edit's autosave.
// An earlier run's tree.auto leaves its name at the load in a rename; the
// file itself goes with the copies, or at the next start after a crash.
TEST_F(StartupTest, AnEarlierAutosaveIsMovedAsideAndRemovedLater) {
  const auto asideCopies = [this] {
    std::vector<std::string> bytes;
    for (const auto& entry : fs::directory_iterator(state.baseDir))
      if (entry.path().filename().string().starts_with(".tree.auto."))
        bytes.push_back(test::readBytes(entry.path()));
    return bytes;
  };
  writeTree("tree.info", {{"Сейчас", {}}});
  writeTree("tree.auto", {{"Прошлый запуск", {}}});
  const std::string earlier = test::readBytes(base("tree.auto"));
  state.holdsArchiveLock = true;
  start();
  EXPECT_FALSE(fs::exists(base("tree.auto")));
  EXPECT_EQ(asideCopies(), (std::vector<std::string>{earlier}));
  RunAfterFirstShow(state, ports);
  EXPECT_TRUE(asideCopies().empty());
  EXPECT_EQ(test::readBytes(base("tree.auto")), SerializeTree(state.tree));

  // After a close, a start that crashes before the copies: the next start
  // loads tree.info and cleans up.
  fs::remove(base(kCrashMarker));
  writeTree("tree.auto", {{"Прошлый запуск", {}}});
  MainState crashed;
  crashed.baseDir = state.baseDir;
  crashed.holdsArchiveLock = true;
  RunStartupSequence(crashed, ports, std::nullopt);
  ASSERT_EQ(asideCopies().size(), 1u);
  MainState next;
  next.baseDir = state.baseDir;
  next.holdsArchiveLock = true;
  RunStartupSequence(next, ports, std::nullopt);
  EXPECT_TRUE(asideCopies().empty());
  EXPECT_EQ(topTitles(next.tree), (std::vector<std::string>{"Сейчас"}));
}

TEST_F(StartupTest, AnEditBeforeTheCopiesAreWrittenKeepsBothStates) {
  writeTree("tree.info", {{"Как загружено", {}}});
  start();
  const std::string loaded = SerializeTree(state.tree);
  HoldStartupTree(state); // as every command of the window does first
  state.tree.top(0)->setValue(ColTitle, text::win("После правки"));
  RecordTreeStep(state, step::kRename, "");
  const std::string edited = SerializeTree(state.tree);
  EXPECT_EQ(test::readBytes(base("temp/1.tmp")), loaded);
  EXPECT_EQ(test::readBytes(base("tree.last")), loaded);
  EXPECT_EQ(test::readBytes(base("temp/2.tmp")), edited);
  EXPECT_EQ(test::readBytes(base("tree.auto")), edited);
  RunAfterFirstShow(state, ports);
  EXPECT_EQ(test::readBytes(base("tree.auto")), edited);

  TreeUndo(state, ui);
  EXPECT_EQ(topTitles(state.tree), (std::vector<std::string>{"Как загружено"}));
}

TEST_F(StartupTest, ACloseBeforeTheShowStillWritesTheLastLoad) {
  writeTree("tree.info", {{"Сейчас", {}}});
  start();
  ASSERT_FALSE(fs::exists(base("tree.last")));
  ASSERT_TRUE(RunCloseSequence(state, ports).closed);
  TreeList last;
  ASSERT_TRUE(LoadTreeFile(last, base("tree.last")).ok);
  EXPECT_EQ(topTitles(last), (std::vector<std::string>{"Сейчас"}));
}

class ResetCounter : public TreeListener {
public:
  void reset() override { ++resets; }
  int resets = 0;
};

// The stored sort order is restored; the tree is sorted again only where
// that changes it: views are rebuilt once for the load, once for the counts.
TEST_F(StartupTest, StoredSortOrderSortsOnlyWhatItChanges) {
  const struct {
    const char* name;
    int titleOrder; // 1 up, 2 down
    bool imported;
    std::vector<std::string> shown;
    int resets; // for a loaded tree
  } cases[] = {
      {"loaded, order as before", 1, false, {"Груши", "Яблоки"}, 2},
      {"loaded, order reversed", 2, false, {"Яблоки", "Груши"}, 3},
      {"imported in file order", 1, true, {"Груши", "Яблоки"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(state.baseDir);
    if (c.imported)
      writeMenuList(); // Яблоки before Груши
    else
      writeTree("tree.info", {{"Яблоки", {}}, {"Груши", {}}});
    IniFile form;
    form.setInt("Properties", "ColTitle.Sorted", c.titleOrder);
    form.setInt("Properties", "ColCount.Sorted", 0);
    form.save(base("form.ini"));
    MainState run;
    run.baseDir = state.baseDir;
    ResetCounter counter;
    run.tree.setListener(&counter);
    RunStartupSequence(run, ports, std::nullopt);
    EXPECT_EQ(topTitles(run.tree), c.shown);
    if (!c.imported) {
      EXPECT_EQ(counter.resets, c.resets);
    }
    run.tree.setListener(nullptr);
  }
}

} // namespace
} // namespace ql
