/*
 * Edits a small article tree through the real main window: by menu actions, dialogs, keys, mouse
 * clicks and drag and drop. A slot builds an Archive, which saves a tree file and opens the window
 * on it, then acts and compares the titles and columns of the tree in memory. Dialogs block the
 * action that opens them, so their handler has to be registered with whenShown before the action
 * is triggered. Many slots end with undo and check that the former tree is back. Message boxes are
 * replaced by a scripted object that records texts and help topics.
 */
#include "core/catalogue/tree_file.h"
#include "core/text/cp1251.h"
#include "support/life_fakes.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/tree_builder.h"
#include "ui/mainwindow/uQL6Main.h"
#include "ui/widgets/uTreeModel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <functional>

namespace fs = std::filesystem;
using ql::test::ArticleSpec;

namespace {

// When a top-level window of that name shows up, runs `work` on it.
void whenShown(const char* name, std::function<void(QWidget*)> work) {
  // Polling works because a modal dialog runs its own event loop, in which this timer keeps firing
  // while the caller is blocked. The name is kept as a bare pointer, so pass a literal, and
  // whatever `work` captures by reference must still exist when the window appears.
  auto* poll = new QTimer(qApp);
  // Shared, because the slot has to keep counting after this function has returned.
  auto tries = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, [poll, tries, name, work] {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->objectName() == QLatin1String(name) && window->isVisible()) {
        // The timer is given up before `work` runs. The return afterwards matters as well: `work`
        // may close windows, and the list being walked was taken before that.
        poll->deleteLater();
        work(window);
        return;
      }
    // Gives up on the 201st miss, which at 20 ms a try is about four seconds. It leaves a warning
    // only, so callers that must know whether their handler ran keep a flag.
    if (++*tries > 200) {
      poll->deleteLater();
      qWarning("window %s never showed", name);
    }
  });
  poll->start(20);
}

// A picture of the dialog for the eye, when asked for.
void shoot(QWidget* dialog, const QString& name) {
  const QString folder = qEnvironmentVariable("QUILLORA_SCREENSHOT_DIR");
  if (!folder.isEmpty())
    dialog->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Never returns nullptr: a missing control ends the whole test program with its name, so callers
// use the result without a check.
template <typename Widget> Widget* child(QWidget* dialog, const char* name) {
  auto* widget = dialog->findChild<Widget*>(QString::fromLatin1(name));
  if (widget == nullptr)
    qFatal("no control %s", name);
  return widget;
}

// An archive with two categories and three articles, in the window.
struct Archive {
  // The page files and tree.info must be on disk before the window is built on that folder.
  // new.html belongs to no article of the outline and is there for the test that adds one.
  explicit Archive(const std::vector<ql::test::CategorySpec>& outline) {
    fs::create_directories(dir / "base");
    for (const char* file : {"a.html", "b.html", "c.html", "new.html"})
      dir.write(std::string("base/") + file, "<html><title>t</title></html>");
    ql::TreeList tree;
    ql::test::buildTree(tree, outline);
    ql::SaveTreeFile(tree, dir / "base" / "tree.info");
    window = std::make_unique<TfmQL6Main>(MainWindowSetup{ui, system, dir / "base", std::nullopt});
    window->show();
    window->activateWindow();
    // Remembered rather than checked here, since a constructor cannot fail a test. The slot that
    // relies on a keyboard shortcut verifies it.
    active = QTest::qWaitForWindowActive(window.get());
    window->updateActions();
  }
  ql::MainState& state() { return window->state(); }
  ~Archive() { window->close(); }
  ql::TreeList& tree() { return window->state().tree; }
  QTreeView* tlMain() { return window->findChild<QTreeView*>("tlMain"); }
  // The node at a path of titles, or nullptr.
  ql::TreeNode* node(std::initializer_list<const char*> path) {
    // nullptr stands for the root, so the walk starts among the categories, and an empty path
    // gives nullptr. Titles in the tree are Windows-1251, so the UTF-8 literals are converted
    // before they are compared.
    ql::TreeNode* at = nullptr;
    for (const char* title : path) {
      ql::TreeNode* found = nullptr;
      for (int i = 0; i < tree().childCountOf(at); ++i)
        if (tree().childOf(at, i)->value(ql::ColTitle) == ql::text::win(title))
          found = tree().childOf(at, i);
      if (found == nullptr)
        return nullptr;
      at = found;
    }
    return at;
  }
  // Needs at least one node; the first one also gets the focus. The selection is made in the tree,
  // and after that the view and the actions are brought up to date with it, in this order.
  void select(std::initializer_list<ql::TreeNode*> nodes) {
    tree().clearSelection();
    tree().setFocused(*nodes.begin());
    for (ql::TreeNode* picked : nodes)
      tree().select(picked);
    window->findChild<TreeListView*>("tlMain")->pullViewState();
    window->updateActions();
  }
  // Qt ignores a trigger on a disabled action, so the check turns a silent nothing into a failure
  // with the action's name. When the action opens a modal dialog, the call returns after that
  // dialog has closed.
  void trigger(const char* name) {
    window->updateActions();
    QVERIFY2(window->action(name)->isEnabled(), name);
    window->action(name)->trigger();
  }
  void undo() { trigger("acTreeUndo"); }
  // Without a path it lists the categories, otherwise the children of the node at that path, in
  // tree order.
  QStringList titles(std::initializer_list<const char*> path = {}) {
    QStringList list;
    for (const std::string& title :
         ql::test::titlesOf(tree(), path.size() == 0 ? nullptr : node(path)))
      list << QString::fromStdString(title);
    return list;
  }

  // The window is built with references to the folder and the two fakes. Members are destroyed in
  // reverse order, so it has to stay declared after them.
  ql::test::TempDir dir;
  ql::test::ScriptedUi ui;
  ql::test::FakeSystem system;
  std::unique_ptr<TfmQL6Main> window;
  bool active = false;
};

// Titles are in sorted order already, so a test can tell where a new or moved node should land.
// SQL holds two articles, the first with state 3, HTTP holds one, and TCP is empty.
const std::vector<ql::test::CategorySpec> kOutline = {
    {"Базы", {{"SQL", {ArticleSpec("Запросы", "b.html", "3"), ArticleSpec("Индексы", "a.html")}}}},
    {"Сеть", {{"HTTP", {ArticleSpec("Заголовки", "c.html")}}, {"TCP", {}}}},
};

using Titles = QStringList;

} // namespace

// Each slot makes its own Archive, so no edit carries over and the slots can run singly or in
// another order.
class EditWindowTest : public QObject {
  Q_OBJECT

private slots:
  // Adds a category, a subcategory in it and an article in that, where each step starts from the
  // node the one before left selected. Three undos then take them away again.
  void addThroughTheDialogsAndUndo() {
    Archive archive(kOutline);
    archive.select({archive.node({"Базы"})});

    // The category, after one refusal that keeps the dialog open.
    bool checked = false;
    // The checks inside return from the lambda alone when they fail, so `checked` is set on its
    // last line and tested after the trigger to prove that it ran to the end.
    whenShown("fmAddCat", [&](QWidget* dialog) {
      QCOMPARE(dialog->windowTitle(), QStringLiteral("Добавление"));
      QCOMPARE(dialog->size(), QSize(399, 207));
      QVERIFY(child<QRadioButton>(dialog, "rbAddCat")->isChecked());
      QCOMPARE(child<QComboBox>(dialog, "cbCats")->currentText(), QStringLiteral("Базы"));
      QVERIFY(child<QLineEdit>(dialog, "edSubCatName")->isReadOnly());
      QCOMPARE(child<QPushButton>(dialog, "btHelp")->property("helpTopic").toInt(), 8);
      // A name of blanks counts as empty. The refusal must leave the dialog open so that the name
      // can be corrected in place.
      child<QLineEdit>(dialog, "edCatName")->setText(QStringLiteral("  "));
      child<QPushButton>(dialog, "btOk")->click();
      QCOMPARE(archive.ui.messages.back().text, std::string("Введите название категории!"));
      QCOMPARE(archive.ui.messages.back().helpTopic, 68);
      QVERIFY(dialog->isVisible());
      child<QLineEdit>(dialog, "edCatName")->setText(QStringLiteral("Графика"));
      shoot(dialog, "fmAddCat");
      child<QPushButton>(dialog, "btOk")->click();
      checked = true;
    });
    archive.trigger("acAddCategory");
    QVERIFY(checked);
    // The new category is sorted in between the two old ones, not appended. It is also selected,
    // which is why the next dialog proposes it as the parent.
    QCOMPARE(archive.titles(), (Titles{"Базы", "Графика", "Сеть"}));
    QCOMPARE(archive.tree().selected(0), archive.node({"Графика"}));

    // A subcategory of it: the radio button switches the editable boxes.
    checked = false;
    whenShown("fmAddCat", [&](QWidget* dialog) {
      QCOMPARE(child<QComboBox>(dialog, "cbCats")->currentText(), QStringLiteral("Графика"));
      // The radio button decides which name box can be edited: the category box becomes read-only
      // and the subcategory box opens.
      child<QRadioButton>(dialog, "rbAddSubCat")->click();
      QVERIFY(child<QLineEdit>(dialog, "edCatName")->isReadOnly());
      QVERIFY(!child<QLineEdit>(dialog, "edSubCatName")->isReadOnly());
      QVERIFY(!child<QGroupBox>(dialog, "gbAddCat")->isEnabled());
      child<QLineEdit>(dialog, "edSubCatName")->setText(QStringLiteral("Растры"));
      shoot(dialog, "fmAddCat-subcategory");
      child<QPushButton>(dialog, "btOk")->click();
      checked = true;
    });
    archive.trigger("acAddCategory");
    QVERIFY(checked);
    QCOMPARE(archive.titles({"Графика"}), Titles{"Растры"});
    QCOMPARE(archive.node({"Графика"})->value(ql::ColCount), std::string("1"));

    // An article in it; the dialog preselects the new subcategory.
    checked = false;
    whenShown("fmAddArticle", [&](QWidget* dialog) {
      QCOMPARE(dialog->windowTitle(), QStringLiteral("Добавление статьи"));
      QCOMPARE(dialog->size(), QSize(454, 256));
      auto* pages = child<QTabWidget>(dialog, "pcMain");
      QCOMPARE(pages->currentIndex(), 0);
      QVERIFY(child<QRadioButton>(dialog, "rbNew")->isChecked());
      QCOMPARE(child<QComboBox>(dialog, "cbCats")->currentText(), QStringLiteral("Графика"));
      QCOMPARE(child<QListWidget>(dialog, "lbSubCats")->currentItem()->text(),
               QStringLiteral("Растры"));
      child<QLineEdit>(dialog, "edName")->setText(QStringLiteral("Палитры"));
      child<QLineEdit>(dialog, "edFileName")->setText(QStringLiteral("missing.html"));
      child<QPushButton>(dialog, "btOk")->click();
      QCOMPARE(archive.ui.messages.back().helpTopic, 51); // not in BaseDir
      QVERIFY(dialog->isVisible());
      // After the refusal the focus is on the box that has to be corrected.
      QCOMPARE(dialog->focusWidget(), child<QLineEdit>(dialog, "edFileName"));
      child<QLineEdit>(dialog, "edFileName")->setText(QStringLiteral("new.html"));
      // This choice is what ends up as state 1 in the new article's column.
      child<QRadioButton>(dialog, "rbFav")->click();
      shoot(dialog, "fmAddArticle");
      pages->setCurrentIndex(1);
      shoot(dialog, "fmAddArticle-category");
      pages->setCurrentIndex(2);
      shoot(dialog, "fmAddArticle-important");
      child<QPushButton>(dialog, "btOk")->click();
      checked = true;
    });
    archive.trigger("acAddArticle");
    QVERIFY(checked);
    ql::TreeNode* added = archive.node({"Графика", "Растры", "Палитры"});
    QVERIFY(added != nullptr);
    QCOMPARE(added->value(ql::ColFileName), std::string("new.html"));
    QCOMPARE(added->value(ql::ColState), std::string("1"));

    // Undo runs backwards: article, subcategory, category. The parent is still there after the
    // first two steps, so its list of children can be checked for being empty.
    archive.undo();
    QVERIFY(archive.titles({"Графика", "Растры"}).empty());
    archive.undo();
    QVERIFY(archive.titles({"Графика"}).empty());
    archive.undo();
    QCOMPARE(archive.titles(), (Titles{"Базы", "Сеть"}));
  }

  // With no category there is nothing to put a subcategory into, so the dialog drops that half and
  // shrinks, though not so far that the group or the buttons are cut off.
  void addCategoryToAnEmptyTree() {
    Archive archive({});
    whenShown("fmAddCat", [&](QWidget* dialog) {
      QVERIFY(!child<QRadioButton>(dialog, "rbAddCat")->isVisible());
      QVERIFY(!child<QGroupBox>(dialog, "gbAddSubCat")->isVisible());
      auto* group = child<QGroupBox>(dialog, "gbAddCat");
      QCOMPARE(group->title(), QStringLiteral("Добавить новую категорию"));
      // Only the category group and the buttons remain.
      QVERIFY(dialog->height() < 207);
      QVERIFY(dialog->height() >= group->geometry().bottom());
      QVERIFY(dialog->height() >= child<QPushButton>(dialog, "btHelp")->geometry().bottom());
      child<QLineEdit>(dialog, "edCatName")->setText(QStringLiteral("Сеть"));
      shoot(dialog, "fmAddCat-empty-tree");
      child<QPushButton>(dialog, "btOk")->click();
    });
    archive.trigger("acAddCategory");
    QCOMPARE(archive.titles(), Titles{"Сеть"});
    archive.window->updateActions();
    QVERIFY(!archive.window->action("acAddArticle")->isEnabled()); // no subcategory yet
  }

  // Renames a subcategory from the keyboard, then tries a title that is taken, and undoes the one
  // rename that went through.
  void renameWithF2AndUndo() {
    Archive archive(kOutline);
    archive.select({archive.node({"Сеть", "HTTP"})});
    whenShown("InputBox", [&](QWidget* box) {
      auto* input = qobject_cast<QInputDialog*>(box);
      QCOMPARE(input->windowTitle(), QStringLiteral("Изменить заголовок"));
      QCOMPARE(input->labelText(), QStringLiteral("Заголовок подкатегории"));
      QCOMPARE(input->textValue(), QStringLiteral("HTTP"));
      shoot(input, "InputBox");
      // The blanks around the title are trimmed. The renamed node is also sorted anew: HTTP stood
      // before TCP, while Веб comes after it, and its article moves along.
      input->setTextValue(QStringLiteral("  Веб  "));
      input->accept();
    });
    QTest::keyClick(archive.tlMain(), Qt::Key_F2);
    QCOMPARE(archive.titles({"Сеть"}), (Titles{"TCP", "Веб"}));
    QCOMPARE(archive.titles({"Сеть", "Веб"}), Titles{"Заголовки"});

    // A taken title is refused with its message; nothing changes.
    archive.select({archive.node({"Сеть", "Веб"})});
    whenShown("InputBox", [](QWidget* box) {
      // The title clashes with SQL, which differs in letter case and lies under another category,
      // so neither makes a title free.
      qobject_cast<QInputDialog*>(box)->setTextValue(QStringLiteral("sql"));
      qobject_cast<QInputDialog*>(box)->accept();
    });
    QTest::keyClick(archive.tlMain(), Qt::Key_F2);
    QCOMPARE(archive.ui.messages.back().helpTopic, 33);
    QCOMPARE(archive.titles({"Сеть"}), (Titles{"TCP", "Веб"}));

    // A single undo brings HTTP back, which shows that the refused rename left no step of its own.
    archive.undo();
    QCOMPARE(archive.titles({"Сеть"}), (Titles{"HTTP", "TCP"}));
  }

  void titleBoxRenamesOnEnter() {
    Archive archive(kOutline);
    archive.select({archive.node({"Базы", "SQL", "Запросы"})});
    auto* menu = archive.window->findChild<QMenu*>("pmTreeList");
    QVERIFY(menu != nullptr);
    // The box is filled when the menu is about to show. Emitting the signal does this without
    // opening the menu, which would wait for the user.
    emit menu->aboutToShow();
    auto* box = menu->findChild<QLineEdit*>("edCaptionBox");
    QVERIFY(menu->findChild<QAction*>("edCaption")->isVisible());
    QCOMPARE(box->text(), QStringLiteral("Запросы"));
    box->setText(QStringLiteral(" Выборки "));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(archive.titles({"Базы", "SQL"}), (Titles{"Выборки", "Индексы"}));
    // The box itself must show the trimmed title too, as the tree does.
    QCOMPARE(box->text(), QStringLiteral("Выборки"));

    // Two nodes selected: no title box.
    archive.select({archive.node({"Базы"}), archive.node({"Сеть"})});
    emit menu->aboutToShow();
    QVERIFY(!menu->findChild<QAction*>("edCaption")->isVisible());
  }

  void deleteAsksAndUndoBringsBack() {
    Archive archive(kOutline);
    archive.select(
        {archive.node({"Базы", "SQL", "Индексы"}), archive.node({"Базы", "SQL", "Запросы"})});
    archive.window->updateActions();
    QCOMPARE(archive.window->action("acDelArticleOrCat")->text(),
             QStringLiteral("&Удалить статьи [2]"));
    // One answer is scripted, so the first attempt is cancelled and both articles stay. The second
    // attempt finds the list used up, and the deletion goes ahead.
    archive.ui.answers = {ql::MessageResult::Cancel};
    archive.trigger("acDelArticleOrCat");
    QCOMPARE(archive.titles({"Базы", "SQL"}).size(), 2);
    archive.trigger("acDelArticleOrCat");
    QCOMPARE(archive.ui.messages.back().text, std::string("Удалить выделенные узлы [2] дерева?"));
    QVERIFY(archive.titles({"Базы", "SQL"}).empty());
    QCOMPARE(archive.node({"Базы", "SQL"})->value(ql::ColCount), std::string("0"));
    // Both articles went in one step, so one undo restores them in their old order.
    archive.undo();
    QCOMPARE(archive.titles({"Базы", "SQL"}), (Titles{"Запросы", "Индексы"}));
  }

  void moveThroughTheDialog() {
    Archive archive(kOutline);
    archive.select({archive.node({"Базы", "SQL", "Индексы"})});
    whenShown("fmMove", [&](QWidget* dialog) {
      QCOMPARE(dialog->windowTitle(), QStringLiteral("Перемещение"));
      QCOMPARE(dialog->size(), QSize(392, 136));
      auto* categories = child<QComboBox>(dialog, "cbCats");
      QCOMPARE(categories->currentText(), QStringLiteral("Базы"));
      QCOMPARE(child<QComboBox>(dialog, "cbSubCats")->currentText(), QStringLiteral("SQL"));
      // Choosing another category refills the second box with its subcategories and picks the
      // first: for Сеть these are HTTP and TCP.
      categories->setCurrentIndex(categories->findText(QStringLiteral("Сеть")));
      QCOMPARE(child<QComboBox>(dialog, "cbSubCats")->currentText(), QStringLiteral("HTTP"));
      QCOMPARE(child<QComboBox>(dialog, "cbSubCats")->count(), 2);
      shoot(dialog, "fmMove");
      child<QPushButton>(dialog, "btOk")->click();
    });
    archive.trigger("acMove");
    QCOMPARE(archive.titles({"Сеть", "HTTP"}), (Titles{"Заголовки", "Индексы"}));
    // The count of the subcategory left behind follows the move, here from 2 down to 1.
    QCOMPARE(archive.node({"Базы", "SQL"})->value(ql::ColCount), std::string("1"));

    // A subcategory: the dialog has no subcategory line.
    archive.select({archive.node({"Сеть", "TCP"})});
    // A subcategory moves into a category, so the second box is hidden and the dialog is 111 high
    // instead of 136.
    whenShown("fmMove", [&](QWidget* dialog) {
      QVERIFY(!child<QComboBox>(dialog, "cbSubCats")->isVisible());
      QCOMPARE(dialog->height(), 111);
      auto* categories = child<QComboBox>(dialog, "cbCats");
      categories->setCurrentIndex(categories->findText(QStringLiteral("Базы")));
      shoot(dialog, "fmMove-subcategory");
      child<QPushButton>(dialog, "btOk")->click();
    });
    archive.trigger("acMove");
    QCOMPARE(archive.titles({"Базы"}), (Titles{"SQL", "TCP"}));
    archive.undo();
    QCOMPARE(archive.titles({"Сеть"}), (Titles{"HTTP", "TCP"}));
  }

  void dragAnArticleOntoAnotherSubcategory() {
    Archive archive(kOutline);
    QTreeView* view = archive.tlMain();
    // A node under a collapsed parent has no rectangle in the view, so the tree is opened before
    // positions are taken.
    view->expandAll();
    ql::TreeNode* article = archive.node({"Базы", "SQL", "Индексы"});
    // A mark in a column the move does not touch, read again after the drop.
    article->setValue(ql::ColLook, "yes");
    archive.select({article});
    auto* model = view->model();
    // Finds the row of each title among the children of the one before. The break is needed
    // because `at` has just become the child, and the loop would go on with its rows.
    auto rect = [&](std::initializer_list<const char*> path) {
      QModelIndex at;
      for (const char* title : path)
        for (int row = 0; row < model->rowCount(at); ++row)
          if (model->index(row, 0, at).data().toString() == QString::fromUtf8(title)) {
            at = model->index(row, 0, at);
            break;
          }
      return view->visualRect(at);
    };
    const QPoint from = rect({"Базы", "SQL", "Индексы"}).center();
    const QPoint wrong = rect({"Сеть"}).center();
    const QPoint onto = rect({"Сеть", "HTTP"}).center();
    auto* status = archive.window->findChild<QLabel*>("pnStatusLarge");
    // The events a drag of the selection delivers; a drag from outside the
    // view carries no source and is never accepted.
    QMimeData nodes;
    // The data is empty on purpose. The type alone says that nodes are dragged; which ones is
    // taken from the tree's selection made above.
    nodes.setData(QStringLiteral("application/x-quillora-tree-nodes"), QByteArray());
    // Events go to the viewport, where a tree view receives drags, and sendEvent returns after
    // they are handled, so the accepted flag can be read at once.
    auto send = [&](QEvent::Type type, QPoint at) {
      QDragMoveEvent event(at, Qt::MoveAction, &nodes, Qt::LeftButton, Qt::NoModifier, type);
      QApplication::sendEvent(view->viewport(), &event);
      return event.isAccepted();
    };
    QVERIFY(send(QEvent::DragEnter, from));
    QVERIFY(!send(QEvent::DragMove, wrong));
    QCOMPARE(status->text(), QStringLiteral("Сюда переместить нельзя!"));
    QVERIFY(archive.window->findChild<QLabel*>("pnStatusIcon")->isVisible());
    QVERIFY(!send(QEvent::DragMove, onto)); // allowed, but not from this view
    QCOMPARE(status->text(), QStringLiteral("Переместить в \"HTTP\""));
    // The drop is sent directly, so it arrives even though the move before it was not accepted.
    QDropEvent drop(onto, Qt::MoveAction, &nodes, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &drop);
    QCOMPARE(archive.titles({"Сеть", "HTTP"}), (Titles{"Заголовки", "Индексы"}));
    QCOMPARE(article->value(ql::ColLook), std::string("yes")); // a drag keeps every column
    QCOMPARE(archive.node({"Сеть", "HTTP"})->value(ql::ColCount), std::string("2"));
    QCOMPARE(archive.node({"Базы", "SQL"})->value(ql::ColCount), std::string("1"));
    // The moved article does not stay selected.
    QCOMPARE(archive.tree().selectedCount(), 0);
    archive.undo();
    QCOMPARE(archive.titles({"Базы", "SQL"}), (Titles{"Запросы", "Индексы"}));
  }

  // Marks two articles at once by shortcut. They start with different states, none and 3, so undo
  // has to give each its own value back.
  void ctrl1MarksTheSelectedArticles() {
    Archive archive(kOutline);
    ql::TreeNode* first = archive.node({"Базы", "SQL", "Индексы"});
    ql::TreeNode* second = archive.node({"Базы", "SQL", "Запросы"});
    archive.select({first, second});
    auto* edit = archive.window->menuBar()->findChild<QAction*>("miEdit")->menu();
    // The texts and the visibility in the sub-menu are set when the Edit menu is about to show, so
    // the signal comes before the checks, here and again after the selection changes.
    emit edit->aboutToShow();
    auto* marks = archive.window->findChild<QAction*>("miCheckArticleAs");
    QVERIFY(marks->isVisible());
    QCOMPARE(marks->menu()->title(), QStringLiteral("&Отметить статьи [2] как"));
    QCOMPARE(archive.window->action("acCheckFavorite")->text(), QStringLiteral("&избранные"));
    QVERIFY(!archive.window->action("acCheckReaded")->isChecked());

    // A shortcut reaches its action only in an active window. Without this check a desktop that
    // refuses activation would look like a broken shortcut.
    QVERIFY(archive.active);
    QTest::keyClick(archive.tlMain(), Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(first->value(ql::ColState), std::string("1"));
    QCOMPARE(second->value(ql::ColState), std::string("1"));
    QVERIFY(archive.window->action("acCheckFavorite")->isChecked());

    archive.undo();
    // The articles are looked up again by title, so the check does not depend on the old pointers
    // outliving the undo.
    QCOMPARE(archive.node({"Базы", "SQL", "Индексы"})->value(ql::ColState), std::string());
    QCOMPARE(archive.node({"Базы", "SQL", "Запросы"})->value(ql::ColState), std::string("3"));

    // With a category first the sub-menu is hidden.
    archive.select({archive.node({"Базы"})});
    emit edit->aboutToShow();
    QVERIFY(!marks->isVisible());
  }

  // Drops files on the main window. One article file from the archive folder opens the add dialog
  // with its name filled in; the other cases are refused with a message of their own.
  void filesDroppedOnTheWindow() {
    struct Case {
      const char* name;
      std::vector<std::string> files; // below the test folder
      int helpTopic;                  // of the refusal; 0 opens the dialog
    };
    const Case cases[] = {
        {"one article file", {"base/a.html"}, 0},
        {"two files", {"base/a.html", "base/b.html"}, 53},
        {"another type", {"base/notes.txt"}, 52},
        {"outside the archive", {"elsewhere/a.html"}, 51},
    };
    for (const Case& c : cases) {
      // A new archive for each case starts with an empty list of messages, so the one found below
      // belongs to this drop.
      Archive archive(kOutline);
      // Both extra files exist on disk, so the refusals are about the type and the folder and not
      // about a missing file.
      archive.dir.write("base/notes.txt", "x");
      archive.dir.write("elsewhere/a.html", "x");
      QList<QUrl> urls;
      for (const std::string& file : c.files)
        urls << QUrl::fromLocalFile(QString::fromStdString((archive.dir / file).string()));
      auto* data = new QMimeData;
      data->setUrls(urls);
      QString preset;
      if (c.helpTopic == 0)
        whenShown("fmAddArticle", [&](QWidget* dialog) {
          // The name is read before the dialog is cancelled, while its controls still exist.
          preset = child<QLineEdit>(dialog, "edFileName")->text();
          child<QPushButton>(dialog, "btCancel")->click();
        });
      // Drop events go to the widget that accepted the drag's entry.
      QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(archive.window.get(), &enter);
      QVERIFY(enter.isAccepted());
      QDropEvent drop(QPointF(200, 200), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(archive.window.get(), &drop);
      if (c.helpTopic == 0) {
        // The outcome may come after sendEvent has returned. QTRY keeps the event loop turning
        // meanwhile, which the polling timer needs to find the dialog.
        QTRY_COMPARE(preset, QStringLiteral("a.html"));
        QVERIFY2(archive.ui.messages.empty(), c.name);
      } else {
        QTRY_VERIFY2(!archive.ui.messages.empty(), c.name);
        QCOMPARE(archive.ui.messages.back().helpTopic, c.helpTopic);
      }
      // The events merely point to this data, so it is released after the outcome has been seen.
      delete data;
    }
  }

  // The counter shows from two nodes on. A plain click selects one and leaves the text empty, a
  // Ctrl click adds the second, and another plain click goes back to one and clears it.
  void selectionCounterInTheStatusBar() {
    Archive archive(kOutline);
    auto* status = archive.window->findChild<QLabel*>("pnStatusLarge");
    QTreeView* view = archive.tlMain();
    const QRect first = view->visualRect(view->model()->index(0, 0));
    const QRect second = view->visualRect(view->model()->index(1, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, first.center());
    QCOMPARE(status->text(), QString());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, second.center());
    QCOMPARE(archive.tree().selectedCount(), 2);
    QCOMPARE(status->text(), QStringLiteral("Выбрано: 2"));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, first.center());
    QCOMPARE(status->text(), QString());
  }
};

// The macro builds a QApplication, which the widgets need.
QTEST_MAIN(EditWindowTest)
#include "edit_window_test.moc"
