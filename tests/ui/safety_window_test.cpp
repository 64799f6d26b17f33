/*
 * Checks that a tree can be brought back: by the recovery dialog when the stored tree is damaged,
 * and by undo and redo in the main window after the tree is cleared. Each test writes its own
 * small outlines to a temporary folder first, since the recovery session and the window take their
 * trees from there. Results are read from the dialog, the session's outcome, the titles in the
 * view and the files left on disk.
 */
#include "core/catalogue/tree_file.h"
#include "core/commands/history/recovery.h"
#include "core/history/snapshot_files.h"
#include "core/ports/clock.h"
#include "support/life_fakes.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/tree_builder.h"
#include "ui/dialogs/uRestoreTree.h"
#include "ui/mainwindow/uQL6Main.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace fs = std::filesystem;

namespace {

void saveOutline(const fs::path& file, const std::vector<ql::test::CategorySpec>& outline) {
  ql::TreeList tree;
  ql::test::buildTree(tree, outline);
  ql::SaveTreeFile(tree, file);
}

// Read through the model of the view, so a view that missed a change of the tree fails the test
// too.
QStringList topTitles(TfmQL6Main& window) {
  QStringList titles;
  auto* model = window.findChild<QTreeView*>("tlMain")->model();
  for (int row = 0; row < model->rowCount({}); ++row)
    titles << model->index(row, 0, {}).data().toString();
  return titles;
}

// A recovery over an archive whose current tree is damaged and whose
// other copy is tree.last.
struct Recovery {
  // The files are written from the initialiser list, not from the body: by the time the body runs,
  // session has already been made from the list of copies.
  explicit Recovery(const char* damaged) : written(prepare(dir, damaged)) {
    state.baseDir = dir.path();
  }
  // Static and given the folder, because it runs while the object is still being built. The result
  // is there only to initialise a member.
  static bool prepare(const ql::test::TempDir& dir, const char* damaged) {
    dir.write(damaged, "damaged");
    saveOutline(dir / "tree.last", {{"Сеть", {}}});
    return true;
  }
  ql::test::TempDir dir;
  // Its place matters: members are initialised in the order of declaration, so it must stay after
  // dir, which it writes to, and before session, which looks for the copies.
  bool written;
  ql::MainState state;
  ql::test::ScriptedUi ui;
  ql::RestoreTreeSession session{state, ui, ql::RecoveryCandidates(dir.path())};
};

} // namespace

class SafetyWindowTest : public QObject {
  Q_OBJECT

private slots:
  void restoreDialog() {
    Recovery recovery("tree.first");
    // The names bind to the members in their declared order, so a member added to Recovery must be
    // added here as well.
    auto& [dir, written, state, ui, session] = recovery;
    ql::TfmRestoreTree dialog(session);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Восстановление дерева статей"));
    // The two copies are the damaged tree.first and the good tree.last; the first is listed on top
    // and preselected.
    QCOMPARE(dialog.cbCopies->count(), 2);
    QCOMPARE(dialog.cbCopies->itemText(0), QStringLiteral("Первоначальный вид дерева"));
    QCOMPARE(dialog.cbCopies->currentIndex(), 0);
    QVERIFY(dialog.btOk->isDefault());
    QCOMPARE(dialog.btHelp->property("helpTopic").toInt(), 19);
    QCOMPARE(dialog.btRestore->text(), QStringLiteral("&Восстановить"));

    dialog.btRestore->click(); // the damaged first copy
    QCOMPARE(ui.messages.back().helpTopic, 78);
    QVERIFY(dialog.isVisible());
    dialog.cbCopies->hidePopup();
    // The second entry is tree.last, which can be read. The help topic of the message tells the
    // two cases apart: 78 for the damaged copy, 77 for this one.
    dialog.cbCopies->setCurrentIndex(1);
    dialog.btRestore->click();
    QCOMPARE(ui.messages.back().helpTopic, 77);
    QVERIFY(dialog.isVisible());
    dialog.btOk->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(session.outcome(), ql::RestoreOutcome::Continue);
    // The one category is the one saved in tree.last.
    QCOMPARE(state.tree.topCount(), 1);
  }

  void cancelledRecoveryEndsWithoutSaving() {
    Recovery recovery("tree.info");
    ql::TfmRestoreTree dialog(recovery.session);
    // Queued before exec(), which blocks; a zero timer fires as soon as the dialog's own event
    // loop runs.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.btCancel->click(); });
    dialog.exec();
    QCOMPARE(recovery.session.outcome(), ql::RestoreOutcome::EndProgram);
  }

  void clearUndoRedoInTheWindow() {
    ql::test::TempDir dir;
    fs::create_directories(dir / "base");
    saveOutline(dir / "base" / "tree.info", {{"Базы", {}}, {"Сеть", {}}});
    ql::test::ScriptedUi ui;
    ql::test::FakeSystem system;
    TfmQL6Main window({ui, system, dir / "base", std::nullopt});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.updateActions();
    QVERIFY(!window.action("acTreeUndo")->isEnabled());
    QVERIFY(window.action("acTreeClear")->isEnabled());

    // Set before the trigger, as the command asks its questions before trigger() returns.
    ui.answers = {ql::MessageResult::Ok, ql::MessageResult::Cancel};
    window.action("acTreeClear")->trigger();
    QVERIFY(topTitles(window).isEmpty());
    window.updateActions();
    QVERIFY(window.action("acTreeUndo")->isEnabled());
    auto* back = window.findChild<QMenu*>("pmTreeHistoryBack");
    QVERIFY(back != nullptr);
    // Stands in for opening the menu, so that its entries are up to date when they are counted;
    // one command has run, so one step is expected.
    emit back->aboutToShow();
    QCOMPARE(back->actions().size(), 1);
    QCOMPARE(back->actions().at(0)->text(), QStringLiteral("Очистка дерева"));

    window.action("acTreeUndo")->trigger();
    // Both the titles and their order have to come back.
    QCOMPARE(topTitles(window), (QStringList{"Базы", "Сеть"}));
    window.updateActions();
    QVERIFY(window.action("acTreeRedo")->isEnabled());
    window.action("acTreeRedo")->trigger();
    QVERIFY(topTitles(window).isEmpty());
    QVERIFY(fs::exists(dir / "base" / "tree.auto"));
    // The history folder is looked for only after closing, while tree.auto is checked with the
    // window still open.
    window.close();
    QVERIFY(!fs::exists(dir / "base" / "temp")); // the history goes with the run
  }

  // The start's crash copies are written once the window has been drawn; a
  // command that comes first still finds the first step holding the tree as
  // loaded.
  void anEditBeforeTheStartCopiesKeepsTheLoadedTree() {
    ql::test::TempDir dir;
    fs::create_directories(dir / "base");
    saveOutline(dir / "base" / "tree.info", {{"Базы", {}}, {"Сеть", {}}});
    // An archive opened before today: the start itself serialises nothing.
    for (const std::string& name :
         {std::string("tree.first"), ql::DailyCopyName(ql::SystemClock().today())})
      saveOutline(dir / "base" / name, {{"Раньше", {}}});
    ql::test::ScriptedUi ui;
    ql::test::FakeSystem system;
    TfmQL6Main window({ui, system, dir / "base", std::nullopt});
    window.show(); // no event runs before the edit: nothing has been drawn
    // No step is on disk yet, so the undo below depends on what the clear command itself stores
    // first.
    QVERIFY(!fs::exists(dir / "base" / "temp" / "1.tmp"));
    ui.answers = {ql::MessageResult::Ok, ql::MessageResult::Cancel};
    window.action("acTreeClear")->trigger();
    QVERIFY(topTitles(window).isEmpty());
    window.action("acTreeUndo")->trigger();
    // These titles stand only in tree.info; the older copies hold "Раньше", so an undo that took
    // one of them would show here.
    QCOMPARE(topTitles(window), (QStringList{"Базы", "Сеть"}));
    // The test never wrote this file itself, so it comes from the window's run.
    QVERIFY(fs::exists(dir / "base" / "tree.last"));
    window.close();
  }
};

QTEST_MAIN(SafetyWindowTest)
#include "safety_window_test.moc"
