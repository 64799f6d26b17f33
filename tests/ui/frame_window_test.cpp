#include "core/catalogue/tree_file.h"
#include "support/life_fakes.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/tree_builder.h"
#include "ui/mainwindow/uQL6Main.h"
#include "ui/widgets/uTreeModel.h"

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace fs = std::filesystem;
using ql::test::ArticleSpec;

namespace {

// A picture of a widget for the eye, when asked for.
void shoot(const QPixmap& picture, const QString& name) {
  const QString folder = qEnvironmentVariable("QUILLORA_SCREENSHOT_DIR");
  if (!folder.isEmpty())
    picture.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// A first run of the window over a small archive: no stored placement.
struct Frame {
  Frame() {
    fs::create_directories(dir / "base");
    dir.write("base/a.html", "<html><title>t</title></html>");
    ql::TreeList tree;
    ql::test::buildTree(tree, {{"Базы", {{"SQL", {ArticleSpec("Запросы", "a.html")}}}}});
    ql::SaveTreeFile(tree, dir / "base" / "tree.info");
    window = std::make_unique<TfmQL6Main>(MainWindowSetup{ui, system, dir / "base", std::nullopt});
    window->show();
    exposed = QTest::qWaitForWindowExposed(window.get());
    window->updateActions();
  }
  ~Frame() { window->close(); }
  QToolBar* navigation() const { return window->findChild<QToolBar*>("tbNavigation"); }
  QToolButton* button(const char* itemName) const {
    auto* item = navigation()->findChild<QAction*>(QString::fromLatin1(itemName));
    return qobject_cast<QToolButton*>(navigation()->widgetForAction(item));
  }
  QMenu* editMenu() const { return window->menuBar()->findChild<QAction*>("miEdit")->menu(); }

  ql::test::TempDir dir;
  ql::test::ScriptedUi ui;
  ql::test::FakeSystem system;
  std::unique_ptr<TfmQL6Main> window;
  bool exposed = false;
};

// The actions of the bar whose buttons are hidden, by name.
QStringList hiddenButtons(QToolBar* bar) {
  QStringList hidden;
  for (QAction* item : bar->actions()) {
    if (item->isSeparator())
      continue;
    QWidget* button = bar->widgetForAction(item);
    if (button == nullptr || !button->isVisible())
      hidden << (item->objectName().isEmpty() ? item->text() : item->objectName());
  }
  return hidden;
}

// The share of nearly black pixels in a rectangle of the picture.
double darkShare(const QImage& image, const QRect& area) {
  int dark = 0;
  int all = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      ++all;
      if (qGray(image.pixel(x, y)) < 48)
        ++dark;
    }
  return all == 0 ? 0.0 : static_cast<double>(dark) / all;
}

} // namespace

class FrameWindowTest : public QObject {
  Q_OBJECT

private slots:
  // Run on a 1280x800 screen: the first-run window fits the screen and its
  // navigation bar shows every button, as it does in the two smaller looks.
  void navigationBarShowsEveryButton() {
    Frame frame;
    QVERIFY(frame.exposed);
    const QRect screen = frame.window->screen()->availableGeometry();
    QVERIFY(screen.contains(frame.window->frameGeometry()));
    QTRY_COMPARE_WITH_TIMEOUT(hiddenButtons(frame.navigation()), QStringList(), 5000);
    shoot(frame.window->grab(), QStringLiteral("frame-first-run"));
    for (const char* style : {"acInterfaceStandard", "acInterfaceFlat"}) {
      frame.window->action(style)->trigger();
      QTRY_COMPARE_WITH_TIMEOUT(hiddenButtons(frame.navigation()), QStringList(), 5000);
      shoot(frame.window->grab(), QStringLiteral("frame-%1").arg(QLatin1String(style)));
    }
  }

  // The title box shows only for one selected node and never covers the
  // items below it.
  void editMenuTitleBoxOnlyWithOneSelected() {
    Frame frame;
    QVERIFY(frame.exposed);
    QMenu* edit = frame.editMenu();
    auto* titleBox = edit->findChild<QLineEdit*>("edCaptionBox");
    QWidget* holder = titleBox->parentWidget();
    QAction* properties = frame.window->action("acArticlesProperties");

    ql::TreeList& tree = frame.window->state().tree;
    ql::TreeNode* category = tree.childOf(nullptr, 0);
    tree.setFocused(category);
    tree.select(category);
    frame.window->findChild<TreeListView*>("tlMain")->pullViewState();
    edit->popup(frame.window->mapToGlobal(QPoint(40, 40)));
    QVERIFY(QTest::qWaitForWindowExposed(edit));
    shoot(edit->grab(), QStringLiteral("edit-menu-one-selected"));
    QTRY_VERIFY_WITH_TIMEOUT(holder->isVisible(), 5000);
    QCOMPARE(titleBox->text(), QStringLiteral("Базы"));
    QVERIFY(!holder->geometry().intersects(edit->actionGeometry(properties)));
    edit->close();

    tree.clearSelection();
    frame.window->findChild<TreeListView*>("tlMain")->pullViewState();
    edit->popup(frame.window->mapToGlobal(QPoint(40, 40)));
    QVERIFY(QTest::qWaitForWindowExposed(edit));
    shoot(edit->grab(), QStringLiteral("edit-menu-nothing-selected"));
    QVERIFY(!edit->findChild<QAction*>("edCaption")->isVisible());
    QVERIFY(!holder->isVisible());
    edit->close();
  }

  // In the flat style the drop-down part of a menu button is drawn like the
  // rest of the bar, not as a dark block.
  void flatStyleDrawsTheDropDownArrows() {
    Frame frame;
    QVERIFY(frame.exposed);
    frame.window->action("acInterfaceFlat")->trigger();
    QToolButton* show = nullptr;
    for (QAction* item : frame.navigation()->actions())
      if (item->objectName() == QLatin1String("miShowArticles"))
        show = qobject_cast<QToolButton*>(frame.navigation()->widgetForAction(item));
    for (QToolButton* button : {frame.button("acBackItem"), frame.button("acForwardItem"), show}) {
      QVERIFY(button != nullptr);
      QTRY_VERIFY_WITH_TIMEOUT(button->isVisible(), 5000);
      // Through the bar, as a transparent button shows the bar below it.
      const QPixmap shown = frame.navigation()->grab(button->geometry());
      shoot(shown, QStringLiteral("flat-") + button->defaultAction()->objectName());
      const QImage picture = shown.toImage();
      // The right third holds the arrow whatever the popup mode.
      const QRect arrow(picture.width() * 2 / 3, 0, picture.width() - picture.width() * 2 / 3,
                        picture.height());
      QVERIFY2(darkShare(picture, arrow) < 0.3, qPrintable(button->defaultAction()->objectName()));
    }
  }

  // Menus name the key "Alt+Enter"; both Enter keys run the command.
  void propertiesShortcutReadsAltEnter() {
    Frame frame;
    QAction* properties = frame.window->action("acArticlesProperties");
    QCOMPARE(properties->shortcut().toString(QKeySequence::NativeText),
             QStringLiteral("Alt+Enter"));
    QCOMPARE(properties->shortcuts(),
             (QList<QKeySequence>{QKeySequence(Qt::AltModifier | Qt::Key_Enter),
                                  QKeySequence(Qt::AltModifier | Qt::Key_Return)}));
  }
};

QTEST_MAIN(FrameWindowTest)
#include "frame_window_test.moc"
