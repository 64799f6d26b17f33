/*
 * Runs the start and close sequences over archives that are blocked, damaged or littered, and
 * checks that the user's files survive. Each test prepares the folder through the fixture, runs
 * the start, in some cases the close as well, and then compares the tree in memory, the recorded
 * messages and the bytes on disk. Tests that loop over cases reuse one folder and one set of
 * fakes, so they reset whatever an earlier pass left behind.
 */
#include "core/files/ini_file.h"
#include "startup_fixture.h"

namespace ql {
namespace {

namespace fs = std::filesystem;
using test::ScriptedUi;
using test::StartupTest;

TEST_F(StartupTest, AnArchiveFolderThatCannotBeCreatedIsOneErrorAndNoTree) {
  // A plain file already has the folder's name, so the folder cannot be created.
  dir.write("base", "a file where the folder belongs");
  start();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, MessageKind::Error);
  EXPECT_EQ(placement.restores, 0);
  // Without an archive folder there is nowhere to save to, so the close must not try.
  EXPECT_FALSE(state.saveTreeAtClose);
  EXPECT_EQ(test::readBytes(dir / "base"), "a file where the folder belongs");
}

// A file where a working folder belongs costs only what needs that folder:
// the tree is loaded, the rest of the start runs and the close saves the
// tree and leaves the user's file alone.

TEST_F(StartupTest, AStrayFileWhereAWorkingFolderBelongsLeavesTheTreeLoaded) {
  for (const char* stray : {"notes", "temp"}) {
    SCOPED_TRACE(stray);
    // Clears the stray file and the tmp.tmp of the pass before; a marker left there would make
    // this start look like one after a crash.
    fs::remove_all(state.baseDir);
    // Б is written before А, so the expected order А, Б further down also shows that the rest of
    // the start, with its sort, has run.
    writeTree("tree.info", {{"Б", {{"П", {{"С", "a.html"}}}}}, {"А", {}}});
    dir.write(std::string("base/") + stray, "the user's file");
    IniFile form;
    form.setInt("fmQL6Main", "Width", 640);
    form.save(base("form.ini"));
    MainState run;
    run.baseDir = state.baseDir;
    // The fakes belong to the fixture and outlive a pass; without the reset, messages[0] and the
    // count of restores could come from the pass before.
    ui.messages.clear();
    placement.restores = 0;
    RunStartupSequence(run, ports, std::nullopt);
    RunAfterFirstShow(run, ports);

    EXPECT_EQ(test::titlesOf(run.tree, nullptr), (std::vector<std::string>{"А", "Б"}));
    EXPECT_EQ(run.status.articlesText(), "Статей в архиве: 1");
    EXPECT_TRUE(run.saveTreeAtClose);
    EXPECT_TRUE(fs::exists(base("tmp.tmp")));
    EXPECT_TRUE(fs::exists(base("tree.last"))) << "snapshots need no working folder";
    EXPECT_TRUE(fs::exists(base("tree.auto"))) << "nor does the crash copy";
    EXPECT_EQ(placement.restores, 1);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages[0].kind, MessageKind::Error);
    // The error has to name the full path that is blocked, so that the user can find the file.
    EXPECT_NE(ui.messages[0].text.find(base(stray).string()), std::string::npos);

    const CloseResult close = RunCloseSequence(run, ports);
    EXPECT_TRUE(close.closed);
    EXPECT_TRUE(close.treeSaved);
    TreeList saved;
    ASSERT_TRUE(LoadTreeFile(saved, base("tree.info")).ok);
    EXPECT_EQ(test::titlesOf(saved, nullptr), (std::vector<std::string>{"А", "Б"}));
    // An orderly close removes the temp folder, so the pass with a file named temp shows that the
    // removal spares a plain file.
    EXPECT_EQ(test::readBytes(base(stray)), "the user's file");
  }
}

// A tree file that could not be read is never replaced by the empty tree
// the start continued with; a tree built since keeps the file aside.

TEST_F(StartupTest, ATreeThatWasNotLoadedIsNeverSavedOverTheFile) {
  const struct {
    const char* name;
    bool backup; // a copy is offered and the user declines it
    bool buildsATree;
  } cases[] = {{"no copies", false, false},
               {"copy declined", true, false},
               {"no copies, a new tree built", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(state.baseDir);
    dir.write("base/tree.info", "damaged tree file");
    if (c.backup)
      writeTree("tree.last", {{"Последняя", {}}});
    // Calling ok() without restore() declines the copy: the start goes on with an empty tree. With
    // no copy to offer, the dialog is not shown and the script does not run.
    restoreDialog.script = [](RestoreTreeSession& session) { EXPECT_TRUE(session.ok()); };
    MainState run;
    run.baseDir = state.baseDir;
    // A UI for each case keeps messages.back() below from picking up a message of another case.
    ScriptedUi answers;
    LifePorts lifePorts{answers, system, toolbars, placement, clock, restoreDialog};
    RunStartupSequence(run, lifePorts, std::nullopt);
    ASSERT_TRUE(run.tree.empty());
    ASSERT_FALSE(run.endProgram);
    // The tree is filled only after the start, as if the user had begun anew; this is what makes
    // the close save.
    if (c.buildsATree)
      test::buildTree(run.tree, {{"Новая", {}}});

    const CloseResult close = RunCloseSequence(run, lifePorts);
    EXPECT_TRUE(close.closed);
    if (!c.buildsATree) {
      EXPECT_FALSE(close.treeSaved);
      EXPECT_EQ(test::readBytes(base("tree.info")), "damaged tree file");
      continue;
    }
    EXPECT_TRUE(close.treeSaved);
    // The unreadable file is kept under a new name with its bytes unchanged, while tree.info now
    // holds the new tree.
    EXPECT_EQ(test::readBytes(base("tree.info.damaged")), "damaged tree file");
    TreeList saved;
    ASSERT_TRUE(LoadTreeFile(saved, base("tree.info")).ok);
    EXPECT_EQ(test::titlesOf(saved, nullptr), (std::vector<std::string>{"Новая"}));
    ASSERT_FALSE(answers.messages.empty());
    EXPECT_NE(answers.messages.back().text.find("tree.info.damaged"), std::string::npos);
  }
}

// Temporaries of killed writes go at start, but only while this process
// holds the archive's lock; look-alikes and other folders stay.

TEST_F(StartupTest, LeftoversOfKilledWritesAreRemovedUnderTheLock) {
  writeTree("tree.info", {{"К", {}}});
  // Each name is a dot, the name of a file the program writes, another dot and six letters or
  // digits, as in .tree.info.a1B2c3. They lie in the archive folder itself or directly in notes or
  // temp.
  const std::vector<fs::path> leftovers = {
      dir.write("base/.tree.info.a1B2c3", "x"), dir.write("base/._temp_.html.Zz09aB", "x"),
      dir.write("base/.my backup.tree.QwErTy", "x"), dir.write("base/notes/.a.txt.ABCDEF", "x"),
      dir.write("base/temp/.3.tmp.abcdef", "x")};
  // Each of these misses one condition: a suffix of five characters, no leading dot, no file name
  // before the suffix, a name the program does not write, or a folder that is not searched.
  const std::vector<fs::path> survivors = {
      dir.write("base/.tree.info.XXXXX", "five"),
      dir.write("base/tree.info.ABCDEF", "no dot"),
      dir.write("base/.hidden", "the user's"),
      dir.write("base/.profile.backup", "not a file the program writes"),
      dir.write("base/images/.tree.info.ABCDEF", "another folder"),
      dir.write("base/notes/sub/.a.txt.ABCDEF", "below a working folder")};
  // The pass without the lock has to come first: it must leave the leftovers in place for the
  // locked pass to remove.
  for (const bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "locked" : "not locked");
    MainState run;
    run.baseDir = state.baseDir;
    run.holdsArchiveLock = locked;
    // Neither pass runs the close, so the marker is removed by hand to keep the second start from
    // counting as one after a crash.
    fs::remove(base("tmp.tmp"));
    RunStartupSequence(run, ports, std::nullopt);
    for (const auto& leftover : leftovers)
      EXPECT_EQ(fs::exists(leftover), !locked) << leftover;
    for (const auto& survivor : survivors)
      EXPECT_TRUE(fs::exists(survivor)) << survivor;
  }
}

} // namespace
} // namespace ql
