/*
 * Drives the recovery dialog and the main window's undo and redo through real Qt widgets, with
 * scripted answers in place of message boxes. The recovery tests put damaged and sound tree copies
 * in a folder, click buttons and read the session's outcome. The window test clears a saved tree,
 * then undoes and redoes that step, and calls updateActions() before it reads whether an action is
 * enabled.
 */
#include "app/uQL6Main.h"
#include "life_fakes.h"
#include "safety/recovery.h"
#include "safety/uRestoreTree.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/tree_builder.h"
#include "tree/tree_file.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace fs = std::filesystem;

namespace {

// Writes through the program's own SaveTreeFile, so the copy has the format that recovery reads.
void saveOutline(const fs::path& file, const std::vector<ql::test::CategorySpec>& outline) {
  ql::TreeList tree;
  ql::test::buildTree(tree, outline);
  ql::SaveTreeFile(tree, file);
}

// Reads the titles from the view's model, so the checks cover what the window shows. The window
// must hold a QTreeView named tlMain.
QStringList topTitles(TfmQL6Main& window) {
  QStringList titles;
  auto* model = window.findChild<QTreeView*>("tlMain")->model();
  for (int row = 0; row < model->rowCount({}); ++row)
    titles << model->index(row, 0, {}).data().toString();
  return titles;
}

} // namespace

class SafetyWindowTest : public QObject {
  Q_OBJECT

private slots:
  // A failed restore (topic 78) and a successful one (topic 77) both leave the dialog open; OK is
  // what closes it.
  void restoreDialog() {
    ql::test::TempDir dir;
    dir.write("tree.first", "damaged");
    saveOutline(dir / "tree.last", {{"Сеть", {}}});
    ql::MainState state;
    state.baseDir = dir.path();
    ql::test::ScriptedUi ui;
    ql::RestoreTreeSession session(state, ui, ql::RecoveryCandidates(dir.path()));
    ql::TfmRestoreTree dialog(session);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Восстановление дерева статей"));
    // The damaged copy is listed too; its damage is reported when it is restored.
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
    dialog.cbCopies->setCurrentIndex(1);
    dialog.btRestore->click();
    QCOMPARE(ui.messages.back().helpTopic, 77);
    QVERIFY(dialog.isVisible());
    dialog.btOk->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(session.outcome(), ql::RestoreOutcome::Continue);
    // The one category of tree.last has reached the program's state.
    QCOMPARE(state.tree.topCount(), 1);
  }

  void cancelledRecoveryEndsWithoutSaving() {
    ql::test::TempDir dir;
    dir.write("tree.info", "damaged");
    saveOutline(dir / "tree.last", {{"Сеть", {}}});
    ql::MainState state;
    state.baseDir = dir.path();
    ql::test::ScriptedUi ui;
    ql::RestoreTreeSession session(state, ui, ql::RecoveryCandidates(dir.path()));
    ql::TfmRestoreTree dialog(session);
    // exec() blocks until the dialog closes, so the click is queued first and runs inside the
    // dialog's own event loop.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.btCancel->click(); });
    dialog.exec();
    QCOMPARE(session.outcome(), ql::RestoreOutcome::EndProgram);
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

    // Answers are taken from the front: the first message gets Ok, a second would get Cancel, and
    // later ones Ok again.
    ui.answers = {ql::MessageResult::Ok, ql::MessageResult::Cancel};
    window.action("acTreeClear")->trigger();
    QVERIFY(topTitles(window).isEmpty());
    window.updateActions();
    QVERIFY(window.action("acTreeUndo")->isEnabled());
    auto* back = window.findChild<QMenu*>("pmTreeHistoryBack");
    QVERIFY(back != nullptr);
    // Sends the signal Qt emits before a menu opens, so its handlers run without a popup on
    // screen.
    emit back->aboutToShow();
    QCOMPARE(back->actions().size(), 1);
    QCOMPARE(back->actions().at(0)->text(), QStringLiteral("Очистка дерева"));

    window.action("acTreeUndo")->trigger();
    QCOMPARE(topTitles(window), (QStringList{"Базы", "Сеть"}));
    window.updateActions();
    QVERIFY(window.action("acTreeRedo")->isEnabled());
    window.action("acTreeRedo")->trigger();
    QVERIFY(topTitles(window).isEmpty());
    // Checked while the window is still open, before closing can touch the folder.
    QVERIFY(fs::exists(dir / "base" / "tree.auto"));
    window.close();
    QVERIFY(!fs::exists(dir / "base" / "temp")); // the history goes with the run
  }
};

// Supplies main() with the application object. The .moc include below is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(SafetyWindowTest)
#include "safety_window_test.moc"
