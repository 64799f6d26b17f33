/*
 * Drives the main window, and the Qt dialogs beside it, from QTest and checks what they show and
 * which files they leave behind. Most tests make a temporary base directory, put a tree or the
 * demo archive into it if they need one, and build a Run, which joins a window to a scripted Ui
 * that gives the answers and keeps the messages. State passes between runs through the files in
 * the base directory, so several tests build two Runs over one directory, one after the other. The
 * other tests work directly on QtUi, SingleInstance, the translations or the splash.
 */
#include "core/catalogue/tree_file.h"
#include "core/commands/life/startup.h"
#include "support/life_fakes.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/tree_builder.h"
#include "ui/dialogs/uSplash.h"
#include "ui/mainwindow/uQL6Main.h"
#include "ui/qt/qt_single_instance.h"
#include "ui/qt/qt_translations.h"
#include "ui/qt/qt_ui.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLocalServer>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <fstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;
using ql::test::FakeSystem;
using ql::test::ScriptedUi;

namespace {

// Looks the window up by object name among the application's top-level widgets. The result is null
// when none of them has that name.
QWidget* progressWindowOf() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == QLatin1String("fmProgress"))
      return top;
  return nullptr;
}

// A frame and more after the events were last processed: the next ask for
// them processes them.
void showNextFrame(ql::QtUi& ui) {
  // 50 ms is just over three frames of 16 ms, so the call below cannot fall within the frame of
  // the last one. A plain sleep is needed: QTest::qWait would process events itself, and the
  // checks would no longer show what ui.processEvents does.
  QThread::msleep(50);
  ui.processEvents();
}

// A running main window over a scripted Ui.
struct Run {
  // The answers are in place before the window is built, because building it can already ask a
  // question: in treeFileParameter the confirmation is in ui.messages as soon as the constructor
  // returns.
  Run(const fs::path& base, const FakeSystem& system,
      std::optional<std::string> parameter = std::nullopt,
      std::deque<ql::MessageResult> answers = {})
      : window(nullptr) {
    ui.answers = std::move(answers);
    window = std::make_unique<TfmQL6Main>(MainWindowSetup{ui, system, base, std::move(parameter)});
  }
  QTreeView* tlMain() const { return window->findChild<QTreeView*>("tlMain"); }
  // The name must belong to a label of the window, as the search result is used without a test for
  // null.
  QString label(const char* name) const { return window->findChild<QLabel*>(name)->text(); }
  // Reads the titles through the view's model and not from the tree, so they come in the order the
  // user sees, after sorting.
  QStringList topTitles() const {
    QStringList titles;
    auto* model = tlMain()->model();
    for (int row = 0; row < model->rowCount({}); ++row)
      titles << model->index(row, 0, {}).data().toString();
    return titles;
  }
  void showAndClose() {
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->close();
  }

  // Members are destroyed in reverse order, so the window goes first, while the Ui it was given
  // still exists. Keep ui declared above window.
  ScriptedUi ui;
  std::unique_ptr<TfmQL6Main> window;
};

// A run writes into its base directory, for example tree.info and interface.bak, so tests work on
// a copy and the demo archive stays as it was.
fs::path copyDemo(const ql::test::TempDir& dir) {
  const fs::path base = dir / "base";
  fs::copy(QUILLORA_DEMO_BASE, base, fs::copy_options::recursive);
  return base;
}

} // namespace

// QTest finds the private slots through the meta-object and calls them in the order of their
// declaration. A failed QVERIFY or QCOMPARE returns from the slot at once, and the locals then
// clean up after it.
class WindowTest : public QObject {
  Q_OBJECT

private slots:
  // The demo archive has no tree.info, so the first run builds its tree from the list, saves it
  // and closes. The second run over the same directory finds the saved tree and reports no import.
  void importRunThenNormalRun() {
    ql::test::TempDir dir;
    const fs::path base = copyDemo(dir);
    FakeSystem system;
    {
      Run import(base, system);
      QVERIFY(import.window->state().importedFromList);
      import.window->show();
      QTRY_VERIFY_WITH_TIMEOUT(!import.window->isVisible(), 5000); // closes at its first show
      QVERIFY(import.window->closeResult().treeSaved);
      // The fake records each start, so one entry in starts shows that the restart was asked for
      // exactly once.
      ql::test::FakeRestart restart;
      QVERIFY(
          ql::RestartAfterImport(import.window->state(), import.window->closeResult(), restart));
      QCOMPARE(restart.starts.size(), 1u);
      QVERIFY(fs::exists(base / "tree.info"));
      QVERIFY(fs::exists(base / "interface.bak"));
    }
    // The import run was destroyed at the end of its block, so this run begins with nothing but
    // what that one left on disk.
    Run normal(base, system);
    normal.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(normal.window.get()));
    QVERIFY(!normal.window->state().importedFromList);
    // tmp.tmp is there while a run is open; the check after the close shows that closing removes
    // it.
    QVERIFY(fs::exists(base / "tmp.tmp"));
    // The list is kept twice: shown holds the window's order, while sorted is put in order here by
    // the text that ql::text::win gives, not by QString's own comparison. An empty list would
    // match itself, so it is ruled out first.
    QStringList sorted = normal.topTitles();
    QVERIFY(!sorted.isEmpty());
    const QStringList shown = sorted;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
      return ql::text::win(a.toStdString()) < ql::text::win(b.toStdString());
    });
    QCOMPARE(shown, sorted);
    // The labels are compared with a fresh count of the loaded tree, not with fixed numbers, so
    // the demo archive can grow. The check for more than 0 articles keeps an empty tree from
    // passing as "0 equals 0".
    const auto counts = ql::CountTree(normal.window->state().tree);
    QCOMPARE(normal.label("pnCatsCount"), QStringLiteral("Категорий: %1").arg(counts.categories));
    QCOMPARE(normal.label("pnSubCatsCount"),
             QStringLiteral("Подкатегорий: %1").arg(counts.subCategories));
    QCOMPARE(normal.label("pnArticlesCount"),
             QStringLiteral("Статей в архиве: %1").arg(counts.articles));
    QVERIFY(counts.articles > 0);
    normal.window->close();
    QVERIFY(!fs::exists(base / "tmp.tmp"));
    QVERIFY(normal.ui.messages.empty());
  }

  // The two files hold trees with different titles, so the one title shown tells which file was
  // loaded: x.tree after Ok, tree.info after Cancel.
  void treeFileParameter() {
    ql::test::TempDir dir;
    fs::create_directories(dir / "base");
    // std::pair deduces const char* for both literals, so the second pair, given only in braces,
    // converts to the same type although its strings have other lengths.
    for (const auto& [file, title] : {std::pair{"tree.info", "Основное"}, {"x.tree", "Копия"}}) {
      ql::TreeList tree;
      ql::test::buildTree(tree, {{title, {}}});
      ql::SaveTreeFile(tree, dir / "base" / file);
    }
    FakeSystem system;
    Run confirmed(dir / "base", system, "x.tree", {ql::MessageResult::Ok});
    QCOMPARE(confirmed.ui.messages.at(0).helpTopic, 25);
    QCOMPARE(confirmed.topTitles(), QStringList{QStringLiteral("Копия")});
    fs::remove(dir / "base" / "tmp.tmp"); // as if the first run had closed
    Run refused(dir / "base", system, "x.tree", {ql::MessageResult::Cancel});
    QCOMPARE(refused.topTitles(), QStringList{QStringLiteral("Основное")});
  }

  // Only the fake system says that the base is not on a hard disk; the directory itself can still
  // be written. The missing files therefore show that the window held back, not that a write
  // failed.
  void readOnlyMedia() {
    ql::test::TempDir dir;
    const fs::path base = copyDemo(dir);
    FakeSystem system;
    system.hardDisk = false;
    Run run(base, system);
    run.window->show();
    // The imported list is shown, as nothing could load it after a restart.
    QVERIFY(QTest::qWaitForWindowExposed(run.window.get()));
    // An import run normally closes at its first show, so the window gets 200 ms in which to do
    // that before it is checked to be still open.
    QTest::qWait(200);
    QVERIFY(run.window->isVisible());
    QCOMPARE(run.tlMain()->model()->rowCount(), 6);
    QCOMPARE(run.ui.messages.size(), 1u);
    QCOMPARE(run.ui.messages[0].kind, ql::MessageKind::Information);
    run.window->close();
    QVERIFY(!fs::exists(base / "tmp.tmp"));
    QVERIFY(!fs::exists(base / "notes"));
    QVERIFY(!fs::exists(base / "temp"));
    QVERIFY(!fs::exists(base / "interface.bak"));
    QVERIFY(!fs::exists(base / "tree.info"));
    // The count goes from 1 to 2 across the close, so the warning with topic 36 comes from
    // closing, and the information message from starting.
    QCOMPARE(run.ui.messages.size(), 2u);
    QCOMPARE(run.ui.messages[1].helpTopic, 36);
    QCOMPARE(run.ui.messages[1].kind, ql::MessageKind::Warning);
    ql::test::FakeRestart restart;
    // There is no restart although the tree came from the list: it was not saved, so a new run
    // would only import it again.
    QVERIFY(!ql::RestartAfterImport(run.window->state(), run.window->closeResult(), restart));
  }

  // The stored look is on the bars when the window shows: its sheet, icon
  // size and captions, each look with a sheet of its own.
  void storedLookOnTheBars() {
    // stored is the number written to form.ini as BarManager.Style; a negative one means that the
    // file is removed instead. The other fields are what the bars must then show.
    struct Case {
      int stored;
      ql::BarStyle look;
      QSize iconSize;
      Qt::ToolButtonStyle buttons;
    };
    const Case cases[] = {
        {0, ql::BarStyle::Standard, QSize(16, 16), Qt::ToolButtonIconOnly},
        {1, ql::BarStyle::Enhanced, QSize(20, 20), Qt::ToolButtonTextBesideIcon},
        {2, ql::BarStyle::Flat, QSize(16, 16), Qt::ToolButtonIconOnly},
        {-1, ql::BarStyle::Standard, QSize(16, 16), Qt::ToolButtonIconOnly}, // no form.ini
    };
    // Collects the sheets over all the cases, so that each look can be compared with those before
    // it.
    QStringList sheets;
    FakeSystem system;
    for (const Case& c : cases) {
      ql::test::TempDir dir;
      fs::create_directories(dir / "base");
      {
        // This run is needed for the case without form.ini too. A base opened for the first time
        // picks its look by the screen, as layoutSurvivesRestart shows, whereas one with a stored
        // layout and no form.ini must fall back to Standard.
        Run first(dir / "base", system); // writes the bars' layout
        first.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(first.window.get()));
        first.window->close();
      }
      // The stream is a temporary that closes at the end of its statement, so the file is complete
      // before the next run reads it. Opening it drops the old content, which leaves the style as
      // the only stored property.
      if (c.stored < 0)
        fs::remove(dir / "base" / "form.ini");
      else
        std::ofstream(dir / "base" / "form.ini")
            << "[Properties]\nBarManager.Style=" << c.stored << "\n";
      Run run(dir / "base", system);
      run.window->show();
      QVERIFY(QTest::qWaitForWindowExposed(run.window.get()));
      QCOMPARE(run.window->barStyle(), c.look);
      const auto* bar = run.window->findChild<QToolBar*>("tbNavigation");
      QVERIFY(!bar->styleSheet().isEmpty());
      // For 0, 1 and 2 both sides must be false: the sheet is new. For -1 both must be true, as
      // the fallback repeats the sheet already collected for Standard.
      QVERIFY(sheets.contains(bar->styleSheet()) == (c.stored < 0));
      sheets << bar->styleSheet();
      QCOMPARE(bar->iconSize(), c.iconSize);
      QCOMPARE(bar->toolButtonStyle(), c.buttons);
      QCOMPARE(run.window->findChild<QToolBar*>("tbAddress")->styleSheet(), bar->styleSheet());
      run.window->close();
    }
  }

  // The first run changes the look, a bar's visibility and the splitter, and closing stores them.
  // The second run must show all three, and can then still go back to the layout from before the
  // changes.
  void layoutSurvivesRestart() {
    ql::test::TempDir dir;
    fs::create_directories(dir / "base");
    FakeSystem system;
    {
      Run first(dir / "base", system);
      first.window->show();
      QVERIFY(QTest::qWaitForWindowExposed(first.window.get()));
      // First run: the enhanced bar is wider than this screen, so flat.
      QCOMPARE(first.window->barStyle(), ql::BarStyle::Flat);
      first.window->action("acInterfaceStandard")->trigger();
      first.window->findChild<QToolBar*>("tbAddress")->hide();
      first.window->findChild<QSplitter*>("Splitter")->setSizes({200, 550});
      first.window->close();
    }
    Run second(dir / "base", system);
    second.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(second.window.get()));
    QCOMPARE(second.window->barStyle(), ql::BarStyle::Standard);
    QVERIFY(second.window->action("acInterfaceStandard")->isChecked());
    QVERIFY(!second.window->action("acInterfaceFlat")->isChecked());
    QVERIFY(!second.window->findChild<QToolBar*>("tbAddress")->isVisible());
    QCOMPARE(second.window->findChild<QSplitter*>("Splitter")->sizes().value(0), 200);

    // The first layout comes back after the confirmation.
    second.window->updateActions();
    QAction* restore = second.window->action("acRestoreToolbars");
    QVERIFY(restore->isEnabled());
    // The answer must be queued before the trigger, because the question is asked and answered
    // inside that call.
    second.ui.answers = {ql::MessageResult::Ok};
    restore->trigger();
    QCOMPARE(second.ui.messages.back().helpTopic, 63);
    // tbAddress was hidden in the first run and stayed so after the restart; only the restored
    // layout can have made it visible.
    QVERIFY(second.window->findChild<QToolBar*>("tbAddress")->isVisible());
    second.window->close();
  }

  void sortByHeader() {
    ql::test::TempDir dir;
    fs::create_directories(dir / "base");
    ql::TreeList tree;
    // The titles are saved out of order, so the first check below proves that the window sorted
    // them.
    ql::test::buildTree(tree, {{"b", {{"x", {}}}}, {"A", {{"y", {}}, {"z", {}}}}, {"Я", {}}});
    ql::SaveTreeFile(tree, dir / "base" / "tree.info");
    FakeSystem system;
    Run run(dir / "base", system);
    run.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(run.window.get()));
    QCOMPARE(run.topTitles(), (QStringList{"A", "b", "Я"}));
    QHeaderView* header = run.tlMain()->header();
    // The point lies a few pixels inside the section, since a header can take a press on a
    // section's edge as the start of a resize.
    const QPoint title(header->sectionViewportPosition(ql::ColTitle) + 10, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    QCOMPARE(run.topTitles(), (QStringList{"Я", "b", "A"}));
    const QPoint count(header->sectionViewportPosition(ql::ColCount) + 5, header->height() / 2);
    // The shown order is the same before and after this click, so it cannot prove that the click
    // worked. The direction of the count column does, going to Up here and back to None with Ctrl
    // held.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, count);
    QCOMPARE(run.topTitles(), (QStringList{"Я", "b", "A"}));
    QCOMPARE(run.window->state().tree.sortDirection(ql::ColCount), ql::SortDirection::Up);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::ControlModifier, count);
    QCOMPARE(run.window->state().tree.sortDirection(ql::ColCount), ql::SortDirection::None);
    run.window->action("acSortName")->trigger();
    QCOMPARE(run.topTitles(), (QStringList{"A", "b", "Я"}));
    run.window->action("acSortOrder")->trigger();
    QCOMPARE(run.topTitles(), (QStringList{"Я", "b", "A"}));
    run.window->action("acExpand")->trigger();
    // The order is now Я, b, A, so row 2 is A, which has the children y and z and can therefore be
    // expanded.
    QVERIFY(run.tlMain()->isExpanded(run.tlMain()->model()->index(2, 0, {})));
    run.window->close();
  }

  void secondInstance() {
    // The process id keeps test programs that run at the same time apart, while all the instances
    // in this test compete for one name.
    const QString name =
        QStringLiteral("quillora-window-test-%1").arg(QCoreApplication::applicationPid());
    {
      ql::SingleInstance first(name);
      QVERIFY(first.claim());
      int raised = 0;
      // The claim that fails below makes the first instance call this. The request travels through
      // the event loop, so the count is awaited and not compared at once.
      first.onRaiseRequest([&raised] { ++raised; });
      ql::SingleInstance second(name);
      QVERIFY(!second.claim());
      QTRY_COMPARE(raised, 1);
      // The import run lets go before it starts the program again, while
      // it is still alive.
      first.release();
      ql::SingleInstance restarted(name);
      QVERIFY(restarted.claim());
    }
    // A socket left behind by a crashed run: bound, never listened on.
    const QByteArray path = (QDir::tempPath() + QLatin1Char('/') + name).toLocal8Bit();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The braces above filled address with zeros, so copying at most one byte less than the array
    // holds leaves the path terminated.
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    // Closing a bound Unix socket does not remove its file, which is just the state a crash
    // leaves. The claim below must succeed in spite of that file.
    QVERIFY(QFile::exists(QString::fromLocal8Bit(path)));
    ql::SingleInstance afterCrash(name);
    QVERIFY(afterCrash.claim());
  }

  void qtTextsInRussian() {
    // The translator is installed before the button box is made, as the standard buttons take
    // their texts when they are created.
    QVERIFY(ql::InstallQtTranslations(*QCoreApplication::instance()));
    QDialogButtonBox buttons(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
    QCOMPARE(buttons.button(QDialogButtonBox::Open)->text(), QStringLiteral("Открыть"));
  }

  void messageBox() {
    ql::QtUi ui;
    QString text;
    int topic = 0;
    bool hasCancel = false;
    // ui.message does not return until the box is answered, so the timer is set beforehand and
    // fires inside the box's own event loop. The lambda copies what it reads into locals, which
    // are compared once the box is gone.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      QVERIFY(box != nullptr);
      text = box->findChild<QLabel*>("lbMessage")->text();
      topic = box->findChild<QPushButton*>("btHelp")->property("helpTopic").toInt();
      hasCancel = box->findChild<QPushButton*>("btCancel") != nullptr;
      box->findChild<QPushButton*>("btHelp")->click(); // keeps the box open
      QVERIFY(box->isVisible());
      box->findChild<QPushButton*>("btCancel")->click();
    });
    const auto answer = ui.message(ql::MessageKind::Confirmation, "Первая\n\rвторая \"x\"?",
                                   ql::MessageButtons::OkCancel, 25);
    QCOMPARE(answer, ql::MessageResult::Cancel);
    // The "\n\r" of the message has become a single line break, and the quotation marks are kept
    // as they were.
    QCOMPARE(text, QStringLiteral("Первая\nвторая \"x\"?"));
    QCOMPARE(topic, 25);
    QVERIFY(hasCancel);
  }

  void progressWindow() {
    ql::QtUi ui;
    ui.progressOpen("Поиск");
    ui.progressOuter(3, 10);
    ui.progressText("1 из 10", "Базы данных");
    QWidget* window = progressWindowOf();
    QVERIFY(window != nullptr);
    QCOMPARE(window->size(), QSize(366, 114));
    // What the run set shows when its events are processed a frame later.
    showNextFrame(ui);
    QCOMPARE(window->findChild<QProgressBar*>("Progress1")->maximum(), 10);
    QCOMPARE(window->findChild<QProgressBar*>("Progress1")->value(), 3);
    // progressInner was not called, so 100 is the range the second bar starts with.
    QCOMPARE(window->findChild<QProgressBar*>("Progress2")->maximum(), 100);
    QCOMPARE(window->findChild<QLabel*>("lbStatus")->text(), QStringLiteral("1 из 10"));
    QCOMPARE(window->findChild<QLabel*>("lbText")->text(), QStringLiteral("Базы данных"));
    QVERIFY(!ui.cancelRequested());
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(ui.cancelRequested());
    ui.progressClose();
    // Closing clears the request made with Escape; otherwise the next run would look cancelled
    // from its start.
    QVERIFY(!ui.cancelRequested());
  }

  // A run asks for events before each of its items: they are processed at
  // most once a frame, and the bars then show the run's latest position.
  void runEventsAreProcessedOnceAFrame() {
    ql::QtUi ui;
    ui.progressOpen("Поиск");
    int processed = 0;
    QTimer everyTime; // fires each time events are processed
    QObject::connect(&everyTime, &QTimer::timeout, [&] { ++processed; });
    everyTime.start(0);
    QElapsedTimer clock;
    clock.start();
    constexpr int kItems = 20000;
    for (int i = 1; i <= kItems; ++i) {
      ui.progressInner(i, kItems);
      ui.processEvents();
    }
    // The division drops the part of a frame and the 1 puts it back: a loop of 100 ms gives 6 + 1
    // = 7 frames, so up to 21 rounds pass. Handling events on every call would give thousands.
    const qint64 frames = clock.elapsed() / 16 + 1;
    // A coarse clock may count a frame a tick early.
    QVERIFY2(processed <= 3 * frames,
             qPrintable(QStringLiteral("%1 times in %2 frames").arg(processed).arg(frames)));
    // The last positions may have been set within a frame whose events were already processed, so
    // one more frame must pass before the bar is read.
    showNextFrame(ui);
    QCOMPARE(progressWindowOf()->findChild<QProgressBar*>("Progress2")->value(), kItems);
    ui.progressClose();
  }

  void hotKeysAndShortcuts() {
    ql::test::TempDir dir;
    fs::create_directories(dir / "base");
    FakeSystem system;
    Run run(dir / "base", system);
    run.window->show();
    run.window->activateWindow();
    // Short cuts and hasFocus work only in an active window, so waiting for the window to be
    // exposed would not be enough.
    QVERIFY(QTest::qWaitForWindowActive(run.window.get()));
    QWidget* admin = run.window->findChild<QWidget*>("pnAdmin");
    QVERIFY(!admin->isVisible());
    QTest::keyClick(run.window.get(), Qt::Key_F12, Qt::ShiftModifier | Qt::AltModifier);
    QVERIFY(admin->isVisible());
    QTest::keyClick(run.window.get(), Qt::Key_F6, Qt::ControlModifier);
    QTRY_VERIFY(run.window->findChild<QComboBox*>("cbURLs")->hasFocus());

    // A disabled command ignores its short cut.
    int added = 0;
    QAction* addArticle = run.window->action("acAddArticle");
    QVERIFY(!addArticle->isEnabled());
    connect(addArticle, &QAction::triggered, [&added] { ++added; });
    QTest::keyClick(run.window.get(), Qt::Key_Insert);
    QCOMPARE(added, 0);
    // Every command of the map is there with a hint, but the one that has none.
    QCOMPARE(run.window->actions().size(), 74);
    // Comparing the two conditions catches both faults: a command without a hint, and
    // acRestoreToolbars with one.
    for (QAction* action : run.window->actions())
      QVERIFY2(action->statusTip().isEmpty() == (action->objectName() == "acRestoreToolbars"),
               qPrintable(action->objectName()));
    // Plain F12 belongs to this command, while F12 with Shift and Alt opened pnAdmin above, so the
    // modifiers must keep the two apart.
    QCOMPARE(run.window->action("acGetNewArticles")->shortcut(), QKeySequence(Qt::Key_F12));
    run.window->close();
  }

  // Destroying an open window frees the trees and their views in an order
  // that never lets a view touch a freed tree.
  void destroyedWithoutClosing() {
    ql::test::TempDir dir;
    fs::create_directories(dir / "base");
    ql::TreeList tree;
    ql::test::buildTree(tree, {{"Сеть", {{"Сокеты", {{"Первая", "a.html"}}}}}});
    ql::SaveTreeFile(tree, dir / "base" / "tree.info");
    FakeSystem system;
    Run run(dir / "base", system);
    run.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(run.window.get()));
    // Expanding makes the view show nodes below the top level, so it has more than the first row
    // to let go of when it is destroyed.
    run.window->action("acExpand")->trigger();
    run.window.reset();
    QVERIFY(!run.window);
  }

  void splashWindow() {
    FakeSystem system;
    TfmSplash splash(system);
    splash.show();
    QVERIFY(splash.pictureShown());
    QCOMPARE(splash.size(), QSize(375, 212));
    QCOMPARE(splash.findChild<QLabel*>("lbWin")->text(), QStringLiteral("Debian GNU/Linux 12"));
    // The hidden photo frame belongs to the window, or it outlives it.
    QVERIFY(splash.findChild<QLabel*>("pnPhoto") != nullptr);
    QVERIFY(splash.findChild<QLabel*>("lbMem")->text().endsWith(QStringLiteral(" KB")));
    // Every text is shown whole.
    for (const QLabel* label : splash.findChildren<QLabel*>()) {
      // Hidden labels and those without text have nothing that could be cut off.
      if (!label->isVisible() || label->text().isEmpty())
        continue;
      // A wrapped label is measured by the height its text takes at the label's present width. One
      // without wrapping must fit in height and, by the check further down, in width as well.
      const int needed = label->wordWrap() ? label->heightForWidth(label->width())
                                           : label->minimumSizeHint().height();
      QVERIFY2(needed <= label->height(), qPrintable(label->text()));
      if (!label->wordWrap())
        QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->text()));
    }
    QVERIFY(!splash.findChild<QPushButton*>("btOK")->isVisible());
    splash.close();
    QVERIFY(splash.isVisible()); // closes only when allowed
    splash.allowClose();
    splash.close();
    QVERIFY(!splash.isVisible());
  }
};

int main(int argc, char** argv) {
  // Qt takes this attribute into account only if it is set before the application object is built.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  WindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
