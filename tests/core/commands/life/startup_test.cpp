/*
 * Follows the archive through whole runs: start, first show, close and, after an import, the
 * restart. The tests prepare files in the archive folder, run these steps in that order and check
 * the state, the messages by kind and help topic, and the files left behind. A second MainState
 * over the same folder stands for the next run of the program, so whatever it knows must have come
 * from disk or from the fakes, which all runs of a test share. A tmp.tmp that is still there marks
 * a run that did not close in order.
 */
#include "core/catalogue/tree_file.h"
#include "core/commands/life/startup.h"
#include "core/text/cp1251.h"
#include "startup_fixture.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/tree_builder.h"

#include <gtest/gtest.h>

namespace ql {
namespace {

namespace fs = std::filesystem;
using test::ScriptedUi;
using test::StartupTest;

TEST_F(StartupTest, ImportRunSavesTheTreeAndRestartsIntoANormalRun) {
  writeMenuList();
  start();
  EXPECT_TRUE(state.importedFromList);
  EXPECT_TRUE(state.firstRunLayout);
  EXPECT_TRUE(fs::exists(base("tmp.tmp")));
  EXPECT_TRUE(fs::is_directory(base("notes")));
  EXPECT_TRUE(fs::is_directory(base("temp")));

  EXPECT_TRUE(RunFirstShow(state, ports)) << "the import run closes at its first show";
  EXPECT_EQ(toolbars.current, BarStyle::Enhanced);
  // This copy of the toolbars is what RestoreToolbars goes back to later.
  EXPECT_TRUE(fs::exists(base("interface.bak")));

  const CloseResult close = RunCloseSequence(state, ports);
  EXPECT_TRUE(close.closed);
  EXPECT_TRUE(close.treeSaved);
  EXPECT_TRUE(fs::exists(base("tree.info")));
  EXPECT_TRUE(fs::exists(base("interface.ini")));
  EXPECT_TRUE(fs::exists(base("form.ini")));
  // The marker has to go at an orderly close; next.crashFound below is false only because of this.
  EXPECT_FALSE(fs::exists(base("tmp.tmp")));
  EXPECT_FALSE(fs::exists(base("temp")));
  test::FakeRestart restart;
  EXPECT_TRUE(RestartAfterImport(state, close, restart));
  ASSERT_EQ(restart.starts.size(), 1u);
  EXPECT_EQ(restart.starts[0], state.baseDir);
  EXPECT_TRUE(ui.messages.empty());

  // The restarted program loads tree.info, sorted, and keeps the layout.
  MainState next;
  next.baseDir = state.baseDir;
  RunStartupSequence(next, ports, std::nullopt);
  EXPECT_FALSE(next.importedFromList);
  EXPECT_FALSE(next.crashFound);
  EXPECT_FALSE(next.firstRunLayout);
  // The list had Яблоки first, so this order comes from the sort at the start and not from the
  // file.
  EXPECT_EQ(test::titlesOf(next.tree, nullptr), (std::vector<std::string>{"Груши", "Яблоки"}));
  EXPECT_EQ(next.status.categoriesText(), "Категорий: 2");
  EXPECT_EQ(next.status.articlesText(), "Статей в архиве: 2");
  EXPECT_EQ(toolbars.restored, (std::vector<std::string>{"layout-1"}));
  EXPECT_EQ(placement.restores, 1);
  EXPECT_FALSE(RunFirstShow(next, ports));
}

TEST_F(StartupTest, TheCloseKeepsTheUpdateKeysOfFormIni) {
  writeTree("tree.info", {{"К", {{"П", {{"С", "a.html"}}}}}});
  // The close writes form.ini anew. The keys under Update have to be carried over from the old
  // file, while a section the program does not know, such as Other, is dropped.
  dir.write("base/form.ini", "[Update]\nSiteUrl=http://127.0.0.1:8080/mirror\nCancelWaitMs=0\n"
                             "[Other]\nKey=dropped\n");
  start();
  ASSERT_TRUE(RunCloseSequence(state, ports).closed);
  const auto form = IniFile::load(base("form.ini"));
  ASSERT_TRUE(form.has_value());
  EXPECT_EQ(form->value("Update", "SiteUrl"), "http://127.0.0.1:8080/mirror");
  // A zero is a value like any other and must not be taken for a missing key.
  EXPECT_EQ(form->value("Update", "CancelWaitMs"), "0");
  EXPECT_FALSE(form->get("Other", "Key").has_value());
}

TEST_F(StartupTest, ImportWithProblemsNeitherSavesNorRestarts) {
  writeMenuList();
  // Replaces the list just written but keeps its pages: b.html is there and gone.html is not, so
  // the import runs and reports a problem.
  dir.write("base/menu.list",
            text::win("Яблоки\r\n\tСорта\r\n\t\tЗимние|b.html\r\n\t\tПропавшие|gone.html\r\n"));
  start();
  ASSERT_TRUE(state.listImportProblems);
  const CloseResult close = RunCloseSequence(state, ports);
  EXPECT_TRUE(close.closed);
  EXPECT_FALSE(fs::exists(base("tree.info")));
  test::FakeRestart restart;
  // The close itself succeeded, but it wrote no tree.info, so a restarted program would have no
  // saved tree to load.
  EXPECT_FALSE(RestartAfterImport(state, close, restart));
  EXPECT_TRUE(restart.starts.empty());
}

TEST_F(StartupTest, CrashMarkerOfAnEarlierRunIsFound) {
  writeTree("tree.info", {{"К", {{"П", {{"С", "a.html"}}}}}});
  // An empty file is enough: its presence is the marker, not its content.
  dir.write("base/tmp.tmp", "");
  start();
  EXPECT_TRUE(state.crashFound);
  EXPECT_EQ(state.tree.topCount(), 1);
}

TEST_F(StartupTest, NoTreeAndNoListTellsWhereTheFileBelongs) {
  start();
  ASSERT_EQ(ui.messages.size(), 1u);
  const auto& message = ui.messages[0];
  EXPECT_EQ(message.kind, MessageKind::Information);
  EXPECT_EQ(message.helpTopic, 26);
  EXPECT_NE(message.text.find("Файл \"tree.info\" должен находиться в каталоге \"" +
                              state.baseDir.string() + "\"!"),
            std::string::npos);
  // With a start position of 0, rfind can match only at the very beginning, so a result of 0 means
  // that the text starts with this heading.
  EXPECT_EQ(message.text.rfind("В Н И М А Н И Е\n\r\n\r", 0), 0u);
  EXPECT_TRUE(state.tree.empty());
  EXPECT_EQ(state.status.categoriesText(), "Категорий: 0");
}

TEST_F(StartupTest, DamagedTreeWithoutCopiesGivesAnEmptyTreeAndMessage27) {
  dir.write("base/tree.info", "not a tree");
  start();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, MessageKind::Error);
  EXPECT_EQ(ui.messages[0].helpTopic, 27);
  // There is no copy to choose from, so the dialog is skipped and the start goes on with an empty
  // tree.
  EXPECT_EQ(restoreDialog.shown, 0);
  EXPECT_TRUE(state.tree.empty());
  EXPECT_FALSE(state.endProgram);
}

TEST_F(StartupTest, LoadedTreeGetsFirstHistoryEntryAndSnapshots) {
  writeTree("tree.info", {{"Б", {{"П", {}}}}, {"А", {}}});
  start();
  EXPECT_EQ(state.treeHistory.entries, (std::vector<std::string>{"1^~"}));
  // These two snapshots are written during the start itself; temp/1.tmp and tree.last appear only
  // after RunAfterFirstShow.
  EXPECT_TRUE(fs::exists(base("tree.first")));
  // The date in the name comes from the fixture's FixedClock, so it does not depend on the day the
  // test runs.
  EXPECT_TRUE(fs::exists(base("tree_20040315.day")));
  RunAfterFirstShow(state, ports);
  EXPECT_TRUE(fs::exists(base("temp/1.tmp")));
  EXPECT_TRUE(fs::exists(base("tree.last")));
  EXPECT_EQ(test::titlesOf(state.tree, nullptr), (std::vector<std::string>{"А", "Б"}));
  // After the sort Б is at index 1; its single subcategory П gives the count 1.
  EXPECT_EQ(state.tree.top(1)->value(ColCount), "1");
}

TEST_F(StartupTest, AfterACrashTheAutosaveIsPreferred) {
  writeTree("tree.info", {{"Из info", {}}});
  writeTree("tree.auto", {{"Из auto", {}}});
  // Both trees are readable, so the marker alone decides: without it tree.info would be loaded.
  dir.write("base/tmp.tmp", "");
  start();
  EXPECT_EQ(test::titlesOf(state.tree, nullptr), (std::vector<std::string>{"Из auto"}));
  EXPECT_EQ(topics(), (std::vector<int>{24}));
}

TEST_F(StartupTest, RecoveryRestoresACopyOrEndsTheProgram) {
  dir.write("base/tree.info", "damaged");
  writeTree("tree.last", {{"Последняя", {}}});
  restoreDialog.script = [](RestoreTreeSession& session) {
    // Of the files a tree can be restored from only tree.last exists, hence one candidate at index
    // 0.
    ASSERT_EQ(session.candidates().size(), 1u);
    EXPECT_TRUE(session.restore(0));
    EXPECT_TRUE(session.ok());
  };
  start();
  EXPECT_EQ(test::titlesOf(state.tree, nullptr), (std::vector<std::string>{"Последняя"}));
  EXPECT_FALSE(state.endProgram);
  EXPECT_TRUE(state.treeHistory.entries.empty()); // a restored tree gets no first entry
  EXPECT_FALSE(fs::exists(base("tree.first")));   // and no start-up snapshots

  // The restore changed only the tree in memory. tree.info is still damaged, so a second start
  // over the same folder leads to the dialog again.
  MainState cancelled;
  cancelled.baseDir = state.baseDir;
  restoreDialog.script = [](RestoreTreeSession& session) { session.cancel(); };
  RunStartupSequence(cancelled, ports, std::nullopt);
  EXPECT_TRUE(cancelled.endProgram);
  // Giving up must leave the damaged file as it was, byte for byte.
  EXPECT_EQ(test::readBytes(base("tree.info")), "damaged");
}

// One command line argument: whether the confirmation has to appear, how it is answered, and the
// name of the file the start then looks for.
struct ParameterCase {
  const char* parameter;
  bool asked;
  MessageResult answer;
  const char* treeFileName;
};

TEST_F(StartupTest, CommandLineTreeFile) {
  // Blanks around the argument are dropped and only the last part of the path counts, with either
  // slash as separator: C:\backups\z.day leads to z.day. The extension must match in case, so
  // x.TREE is passed over without a question. x.tree/ is asked about, but nothing follows its last
  // slash, so tree.info is used, as it is after Cancel.
  const ParameterCase cases[] = {
      {"x.tree", true, MessageResult::Ok, "x.tree"},
      {"x.tree", true, MessageResult::Cancel, "tree.info"},
      {"  /elsewhere/y.tree  ", true, MessageResult::Ok, "y.tree"},
      {"C:\\backups\\z.day", true, MessageResult::Ok, "z.day"},
      {"notes.txt", false, MessageResult::Ok, "tree.info"},
      {"   ", false, MessageResult::Ok, "tree.info"},
      {"x.TREE", false, MessageResult::Ok, "tree.info"},
      {"x.tree/", true, MessageResult::Ok, "tree.info"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameter);
    MainState run;
    run.baseDir = state.baseDir;
    ScriptedUi answers;
    answers.answers = {c.answer};
    LifePorts lifePorts{answers, system, toolbars, placement, clock, restoreDialog};
    RunStartupSequence(run, lifePorts, std::string(c.parameter));
    ASSERT_FALSE(answers.messages.empty());
    const auto& first = answers.messages[0];
    if (c.asked) {
      EXPECT_EQ(first.kind, MessageKind::Confirmation);
      EXPECT_EQ(first.buttons, MessageButtons::OkCancel);
      EXPECT_EQ(first.helpTopic, 25);
      EXPECT_NE(first.text.find("\n\r\""), std::string::npos);
    } else {
      // With no question asked, the first message is already the one about the missing tree file.
      EXPECT_EQ(first.helpTopic, 26);
    }
    // Nothing is there: the file that was looked for is named.
    EXPECT_NE(answers.messages.back().text.find(std::string("\"") + c.treeFileName + "\""),
              std::string::npos);
  }
}

TEST_F(StartupTest, ConfirmedTreeFileIsLoadedAndSavedAsTreeInfo) {
  writeTree("tree.info", {{"Старое", {}}});
  writeTree("backup.tree", {{"Копия", {{"П", {{"С", "a.html"}}}}}});
  // The folder in the argument is ignored: /somewhere need not exist, and backup.tree is taken
  // from the archive folder.
  start(std::string("/somewhere/backup.tree"));
  EXPECT_EQ(test::titlesOf(state.tree, nullptr), (std::vector<std::string>{"Копия"}));
  // The other file is only a source. The name goes back to tree.info, so the close writes Копия
  // over Старое and leaves backup.tree out of it.
  EXPECT_EQ(state.treeFileName, "tree.info");
  ASSERT_TRUE(RunCloseSequence(state, ports).closed);
  TreeList saved;
  ASSERT_TRUE(LoadTreeFile(saved, base("tree.info")).ok);
  EXPECT_EQ(test::titlesOf(saved, nullptr), (std::vector<std::string>{"Копия"}));
}

TEST_F(StartupTest, ReadOnlyMediaWritesNothing) {
  system.hardDisk = false;
  // On a hard disk, 0 MB would bring up topic 28; the single message expected below shows that the
  // check is skipped here.
  system.freeMB = 0;
  writeMenuList();
  start();
  EXPECT_TRUE(state.importedFromList);
  EXPECT_FALSE(fs::exists(base("tmp.tmp")));
  EXPECT_FALSE(fs::exists(base("notes")));
  EXPECT_FALSE(fs::exists(base("temp")));
  // One word that nothing will be kept, and no free-space check.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, MessageKind::Information);
  EXPECT_EQ(ui.messages[0].helpTopic, 36);
  EXPECT_NE(ui.messages[0].text.find("сохранены не будут"), std::string::npos);
  // Emptied so that the warning of the close can be counted on its own.
  ui.messages.clear();
  // The list is shown: no closing for a restart that could not load it.
  EXPECT_FALSE(RunFirstShow(state, ports));
  // Both categories of the list stay in memory for this run, although nothing is written.
  EXPECT_EQ(test::titlesOf(state.tree, nullptr).size(), 2u);
  EXPECT_FALSE(fs::exists(base("interface.bak")));
  const CloseResult close = RunCloseSequence(state, ports);
  EXPECT_TRUE(close.closed);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, MessageKind::Warning);
  EXPECT_EQ(ui.messages[0].helpTopic, 36);
  EXPECT_EQ(ui.messages[0].text,
            "Программа была запущена не с жёсткого диска! Сохранение параметров невозможно!");
  EXPECT_FALSE(fs::exists(base("tree.info")));
  EXPECT_FALSE(fs::exists(base("form.ini")));
  test::FakeRestart restart;
  // The tree was imported and the close went through, yet there is no restart, because tree.info
  // was not saved.
  EXPECT_FALSE(RestartAfterImport(state, close, restart));
}

TEST_F(StartupTest, FreeSpaceMessages) {
  // 0 and 1 MB give topic 28, 2 and 4 MB give topic 29, and 5 MB gives no message. -1 gives none
  // either, so a negative figure must not be compared as if it were very little space.
  const struct {
    std::int64_t freeMB;
    std::vector<int> topics;
  } cases[] = {{0, {28}}, {1, {28}}, {2, {29}}, {4, {29}}, {5, {}}, {-1, {}}};
  writeTree("tree.info", {{"К", {}}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.freeMB);
    // topics() reads all messages recorded so far, so those of the case before have to go first.
    ui.messages.clear();
    system.freeMB = c.freeMB;
    fs::remove(base("tmp.tmp")); // each run closed in order
    MainState run;
    run.baseDir = state.baseDir;
    RunStartupSequence(run, ports, std::nullopt);
    EXPECT_EQ(topics(), c.topics);
  }
  // Runs the lowest range once more, because the loop compares topics only and not the kind of
  // message.
  ui.messages.clear();
  system.freeMB = 1;
  fs::remove(base("tmp.tmp"));
  start();
  EXPECT_EQ(ui.messages.at(0).kind, MessageKind::Warning);
}

TEST_F(StartupTest, AFailedWriteAtCloseKeepsTheWindowOpen) {
  writeTree("tree.info", {{"К", {}}});
  start();
  fs::remove(base("tree.info"));
  // A folder with something in it cannot be replaced by a file, so saving the tree has to fail.
  fs::create_directories(base("tree.info") / "blocked");
  const CloseResult close = RunCloseSequence(state, ports);
  EXPECT_FALSE(close.closed);
  // A count of one also shows that the start before it went without a message.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, MessageKind::Error);
  EXPECT_TRUE(fs::exists(base("tmp.tmp"))) << "the rest of the close sequence is skipped";
}

TEST_F(StartupTest, RestoreToolbarsAsksFirst) {
  writeTree("tree.info", {{"К", {}}});
  start();
  // Before the first show there is no interface.bak to go back to, so the command does nothing and
  // does not even ask.
  EXPECT_FALSE(CanRestoreToolbars(state));
  RestoreToolbars(state, ports);
  EXPECT_TRUE(ui.messages.empty());

  toolbars.layout = "first";
  RunFirstShow(state, ports);
  toolbars.layout = "second";
  RunFirstShow(state, ports); // interface.bak keeps the first layout
  ASSERT_TRUE(CanRestoreToolbars(state));
  // The answers are used up in order: the first call is cancelled and leaves the toolbars alone,
  // the second is confirmed.
  ui.answers = {MessageResult::Cancel, MessageResult::Ok};
  RestoreToolbars(state, ports);
  EXPECT_TRUE(toolbars.restored.empty());
  RestoreToolbars(state, ports);
  // The layout that comes back is the one from the first show, although the toolbars have since
  // changed to second.
  EXPECT_EQ(toolbars.restored, (std::vector<std::string>{"first"}));
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].kind, MessageKind::Confirmation);
  EXPECT_EQ(ui.messages[0].buttons, MessageButtons::OkCancel);
  EXPECT_EQ(ui.messages[0].helpTopic, 63);
}

TEST_F(StartupTest, SortStateAndPlacementSurviveARestart) {
  writeTree("tree.info", {{"Б", {{"1", {}}, {"2", {}}}}, {"А", {{"3", {}}}}});
  start();
  // A loaded tree is sorted by title at first; this is switched off so that the count alone
  // decides the order.
  state.tree.setSortDirection(ColTitle, SortDirection::None);
  state.tree.setSortDirection(ColCount, SortDirection::Down);
  placement.width = 900;
  ASSERT_TRUE(RunCloseSequence(state, ports).closed);

  MainState next;
  next.baseDir = state.baseDir;
  // Without this the 900 would still be in the shared fake, and the last check would pass even if
  // nothing had been restored.
  placement.width = 0;
  RunStartupSequence(next, ports, std::nullopt);
  EXPECT_EQ(next.tree.sortDirection(ColTitle), SortDirection::None);
  EXPECT_EQ(next.tree.sortDirection(ColCount), SortDirection::Down);
  // Б has two subcategories and А one, so sorting by count downwards puts Б first; by title it
  // would be А, Б.
  EXPECT_EQ(test::titlesOf(next.tree, nullptr), (std::vector<std::string>{"Б", "А"}));
  EXPECT_EQ(placement.width, 900);
}

TEST_F(StartupTest, ALayoutFileOfAnotherFormatIsIgnored) {
  dir.write("base/interface.ini", "[Layout]\nVersion=7\nState=zz\n");
  writeTree("tree.info", {{"К", {}}});
  start();
  // The file exists, so this is no first run, even though its state is not handed to the toolbars.
  EXPECT_FALSE(state.firstRunLayout);
  EXPECT_TRUE(toolbars.restored.empty());
}

} // namespace
} // namespace ql
