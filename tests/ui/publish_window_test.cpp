/*
 * Publishes the demo archive's new articles through the hidden panel of the main window and checks
 * the site folder, the tree and the page that result. Site lays out the archive, its tree and
 * form.ini on disk before it makes the window. The test then toggles the panel by key, counts the
 * key presses that still reach the tree view, and clicks the button.
 */
#include "core/catalogue/menu_list.h"
#include "core/catalogue/tree_file.h"
#include "core/catalogue/tree_ops.h"
#include "support/life_fakes.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "ui/mainwindow/uQL6Main.h"

#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QWebEngineView>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Counts the presses of F12 that reach a control.
class KeyCounter : public QObject {
public:
  int presses = 0;

protected:
  // Returning false lets the event go on to the control, so counting changes nothing in what the
  // control does. The type is checked before the cast, and releases are not counted.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress &&
        static_cast<const QKeyEvent*>(event)->key() == Qt::Key_F12)
      ++presses;
    return false;
  }
};

// The main window over the demo archive, with a site workspace set in
// form.ini; the shipped baseline lies beside this program.
struct Site {
  Site() {
    base = dir / "base";
    fs::copy(QUILLORA_DEMO_BASE, base, fs::copy_options::recursive);
    ql::TreeList tree;
    ql::ImportMenuList(tree, base, base / "menu.list", ui);
    ql::SaveTreeFile(tree, base / "tree.info");
    fs::create_directories(dir / "site/new/new");
    // The root is written as the full path inside the temporary folder, so what is published lands
    // there and goes with it.
    dir.write("base/form.ini", "[Publish]\nSiteRoot=" + (dir / "site").string() + "\n");
    window = std::make_unique<TfmQL6Main>(MainWindowSetup{ui, system, base, std::nullopt});
    window->show();
  }
  QWidget* panel() const { return window->findChild<QWidget*>("pnAdmin"); }
  QPushButton* button() const { return window->findChild<QPushButton*>("btGetNewArticles"); }

  // The window is declared last and so destroyed first, while the folder, the ui and the system it
  // was made with still exist.
  ql::test::TempDir dir;
  fs::path base;
  ql::test::ScriptedUi ui;
  ql::test::FakeSystem system;
  std::unique_ptr<TfmQL6Main> window;
};

} // namespace

class PublishWindowTest : public QObject {
  Q_OBJECT

private slots:
  // Shift+Alt+F12 reaches the window before the tree has it, with or
  // without Ctrl; the button publishes the demo archive's unpublished
  // articles and shows the new-articles page.
  void shiftAltF12ShowsThePanelAndTheButtonPublishes() {
    Site site;
    QVERIFY(QTest::qWaitForWindowExposed(site.window.get()));
    QVERIFY(site.panel() != nullptr);
    QVERIFY(site.panel()->isHidden());
    auto* tree = site.window->findChild<QTreeView*>("tlMain");
    KeyCounter counter;
    tree->installEventFilter(&counter);
    tree->setFocus();

    // The panel is toggled: this press shows it, the next one, with Ctrl added, hides it, and
    // Shift+F12 without Alt leaves it hidden.
    QTest::keyClick(tree, Qt::Key_F12, Qt::ShiftModifier | Qt::AltModifier);
    QVERIFY(site.panel()->isVisible());
    QCOMPARE(site.panel()->geometry(), QRect(24, 137, 433, 96));
    QTest::keyClick(tree, Qt::Key_F12, Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
    QVERIFY(site.panel()->isHidden());
    QTest::keyClick(tree, Qt::Key_F12, Qt::ShiftModifier);
    QVERIFY(site.panel()->isHidden());
    // Of the three presses sent to the tree only the one without Alt arrived; the window took the
    // other two first.
    QCOMPARE(counter.presses, 1);
    tree->removeEventFilter(&counter);

    // The panel was left hidden above, and the button must be visible to take a real mouse click.
    QTest::keyClick(tree, Qt::Key_F12, Qt::ShiftModifier | Qt::AltModifier);
    QCOMPARE(site.button()->text(), QStringLiteral("Новые статьи"));
    QTest::mouseClick(site.button(), Qt::LeftButton);
    // Checked without a wait: the publishing is over by the time the click returns. The 3 is
    // matched by the count of marked articles below.
    QCOMPARE(site.button()->text(), QStringLiteral("Новые статьи [3]"));
    QVERIFY(site.ui.messages.empty());
    const auto* bar = site.window->findChild<QProgressBar*>("pbAdmin");
    QCOMPARE(bar->value(), bar->maximum());
    const fs::path upload = site.dir / "site/new/base_for_upl";
    // Pictures and archives keep their subfolders next to the articles in the upload folder.
    for (const char* file : {"quicksort.html", "crc32.html", "tree_traversal.html",
                             "images/quicksort.png", "images/bst.png", "archives/crc32.zip"})
      QVERIFY2(fs::exists(upload / file), file);
    int marked = 0;
    site.window->state().tree.forEachNode([&](ql::TreeNode* node) {
      // The condition adds 1 for an article whose state is "2" and 0 for any other node.
      marked += node->level() == ql::kArticleLevel && node->value(ql::ColState) == "2";
    });
    QCOMPARE(marked, 3);
    QVERIFY(fs::exists(site.base / "tree.auto"));

    auto* web = site.window->findChild<QWebEngineView*>("WebBrowser");
    // The web view loads on its own time, so its address is polled for up to 15 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(
        web->url().toLocalFile() ==
            QString::fromStdString((site.base / "_new_articles_.html").string()),
        15000);
  }
};

QTEST_MAIN(PublishWindowTest)
#include "publish_window_test.moc"
