/*
 * Drives the main window and its modal search dialog with simulated keys, clicks and actions over
 * a copy of the demo archive, then checks the result list, the page shown, the browser and the
 * messages. Each test makes a DemoArchive and then a Window on its folder, so the window is gone
 * before the folder. The work on the dialog is a script queued before the dialog opens, because
 * the call that opens it returns only after it closes. The RecordingUi in Window lets a test act
 * in the middle of a running search.
 */
#include "core/catalogue/tree_file.h"
#include "core/catalogue/tree_ops.h"
#include "core/files/atomic_file.h"
#include "core/text/cp1251.h"
#include "support/life_fakes.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "ui/dialogs/uSearch.h"
#include "ui/mainwindow/uQL6Main.h"
#include "ui/qt/qt_ui.h"
#include "ui/widgets/uTreeModel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>
#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The real progress window and event processing; messages are recorded,
// and a hook can act on the n-th event processing of a run.
class RecordingUi : public ql::QtUi {
public:
  std::vector<int> topics;
  int events = 0;
  // Gets the number of the current call, starting at 1 after events is set to 0. Whatever it
  // captures must outlive it, or it must be reset first.
  std::function<void(int)> onEvents;

  ql::MessageResult message(ql::MessageKind, const std::string&, ql::MessageButtons,
                            int helpTopic) override {
    topics.push_back(helpTopic);
    return ql::MessageResult::Ok;
  }
  void processEvents() override {
    ++events;
    if (onEvents)
      onEvents(events);
    QtUi::processEvents();
  }
};

QWidget* progressWindow() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == QLatin1String("fmProgress") && top->isVisible())
      return top;
  return nullptr;
}

// Esc as the window system delivers it, so a modal window in the way
// would swallow it.
void pressEscInProgressWindow() {
  if (QWidget* progress = progressWindow())
    QTest::keyClick(progress->windowHandle(), Qt::Key_Escape);
}

// The demo archive with its outline imported, in a scratch folder.
struct DemoArchive {
  // The outline is imported into a throwaway state, so a Window made later on this folder learns
  // of it only through the tree.info written here.
  DemoArchive() {
    fs::copy(QUILLORA_DEMO_BASE, base, fs::copy_options::recursive);
    ql::MainState state;
    state.baseDir = base;
    ql::test::ScriptedUi quiet;
    ql::ImportMenuList(state, quiet);
    ql::SaveTreeFile(state.tree, base / "tree.info");
  }
  ql::test::TempDir dir;
  fs::path base = dir / "base";
};

struct Window {
  explicit Window(const fs::path& base)
      : window(std::make_unique<TfmQL6Main>(MainWindowSetup{ui, system, base, std::nullopt})) {
    ui.setParent(window.get());
  }
  // Closed first, as the program does, so the views are gone before the
  // lists they show.
  ~Window() { window->close(); }
  template <typename T> T* find(const char* name) const { return window->findChild<T*>(name); }
  QTreeView* tlSearch() const { return find<QTreeView>("tlSearch"); }
  bool searchPageShown() const {
    return find<QStackedWidget>("nbMain")->currentWidget()->objectName() == "pgSearch";
  }
  QStringList foundTitles() const {
    QStringList titles;
    auto* model = tlSearch()->model();
    for (int row = 0; row < model->rowCount({}); ++row)
      titles << model->index(row, 0, {}).data().toString();
    return titles;
  }
  QString foundCount() const { return find<QLabel>("pnFoundCount")->text(); }
  int leftWidth() const { return find<QSplitter>("Splitter")->sizes().value(0); }
  void doubleClickFound(int row) const {
    // visualRect answers in viewport coordinates, which is why the mouse events go to the viewport
    // and not to the view itself.
    const QRect cell = tlSearch()->visualRect(tlSearch()->model()->index(row, 0));
    QTest::mouseClick(tlSearch()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(tlSearch()->viewport(), Qt::LeftButton, {}, cell.center());
  }
  // Runs `script` on the search dialog once it is up, then closes it.
  void withSearchDialog(const std::function<void(ql::TfmSearch&)>& script, bool byKey = true) {
    // The timer is set before the dialog opens and fires inside the dialog's own event loop. The
    // script is copied into the lambda, but the locals it captures by reference stay valid because
    // this method returns only after the dialog has closed.
    QTimer::singleShot(0, window.get(), [script] {
      auto* dialog = qobject_cast<ql::TfmSearch*>(QApplication::activeModalWidget());
      if (dialog == nullptr)
        return;
      script(*dialog);
      // A failed check in the script returns from the script alone, so this click still comes and
      // the modal dialog cannot block the test.
      dialog->btCancel->click();
    });
    if (byKey) {
      QApplication::setActiveWindow(window.get());
      QTest::keyClick(window.get(), Qt::Key_F3);
    } else
      window->action("acSearch")->trigger();
  }
  void show() {
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Xvfb has no window manager to activate the window for its short cuts.
    QApplication::setActiveWindow(window.get());
  }

  // Declared before window, because members are built in this order and the constructor hands
  // system and ui to the new window. They are also destroyed after it.
  ql::test::FakeSystem system;
  RecordingUi ui;
  std::unique_ptr<TfmQL6Main> window;
};

// Types a phrase and picks the options of a full-text search.
void fullText(ql::TfmSearch& dialog, const QString& phrase) {
  dialog.edSearch->setEditText(phrase);
  // A click toggles the box, so it is made only on a ticked one; in a dialog that opens with the
  // box already clear it would switch captions back on.
  if (dialog.cbSearchInCaptions->isChecked())
    dialog.cbSearchInCaptions->click();
}

// The first article in tree order with this file name, or null. The walk is not cut short, so the
// null test keeps a later match from replacing the first.
ql::TreeNode* articleWithFile(ql::TreeList& tree, std::string_view file) {
  ql::TreeNode* found = nullptr;
  tree.forEachNode([&](ql::TreeNode* node) {
    if (found == nullptr && node->level() == ql::kArticleLevel &&
        node->value(ql::ColFileName) == file)
      found = node;
  });
  return found;
}

// Indexes the view holds (current, selected, under the point) whose node
// is not in the list; their nodes are freed memory.
int staleIndexes(const QTreeView& view, const ql::TreeList& list, QPoint point) {
  // Addresses of the rows alive now. Pointers held by the view are only looked up here and never
  // followed, since what they point to may be freed.
  std::set<const void*> nodes;
  list.forEachNode([&](const ql::TreeNode* node) { nodes.insert(node); });
  // A selected row may give an index for each column, and the same row may be current and under
  // the point too, so the result counts indexes and not rows. Callers only ask whether it is 0.
  QModelIndexList held = view.selectionModel()->selectedIndexes();
  held << view.currentIndex() << view.indexAt(point);
  return static_cast<int>(std::count_if(held.begin(), held.end(), [&](const QModelIndex& index) {
    return index.isValid() && !nodes.contains(index.internalPointer());
  }));
}

QString pageHtml(QWebEngineView* view) {
  QString html;
  bool done = false;
  // The page answers later through the callback, so done tells an answer, even an empty one, from
  // none yet. After 10 seconds without one the caller gets an empty string.
  view->page()->toHtml([&](const QString& text) {
    html = text;
    done = true;
  });
  if (!QTest::qWaitFor([&] { return done; }, 10000))
    return {};
  return html;
}

} // namespace

class SearchWindowTest : public QObject {
  Q_OBJECT

private slots:
  void dialogControlsAndModes() {
    DemoArchive demo;
    Window run(demo.base);
    run.show();
    bool checked = false;
    bool pageShownWithDialog = false;
    run.withSearchDialog([&](ql::TfmSearch& d) {
      pageShownWithDialog = run.searchPageShown();
      QCOMPARE(d.windowTitle(), QStringLiteral("Поиск статей"));
      QCOMPARE(d.pcSearch->tabText(0), QStringLiteral("Критерии поиска"));
      QCOMPARE(d.pcSearch->tabText(1), QStringLiteral("Дополнительно"));
      // Focus in an editable combo box may be reported for the box or for the line edit inside it,
      // so both count.
      QVERIFY(d.focusWidget() == d.edSearch || d.focusWidget() == d.edSearch->lineEdit());
      QVERIFY(d.rbExact->isChecked());
      QVERIFY(!d.rbAllWords->isEnabled() && !d.rbAnyWord->isEnabled());
      QVERIFY(d.cbSearchInCaptions->isChecked() && d.cbSearchSameWords->isChecked());
      QVERIFY(!d.cbWholeWords->isChecked());
      QVERIFY(!d.cbCaseSensitive->isChecked() && !d.cbCaseSensitive->isEnabled());
      QVERIFY(!d.cbSearchInFounded->isEnabled()); // the list is empty
      QCOMPARE(d.clbStates->count(), 4);
      QCOMPARE(d.clbStates->item(3)->text(), QStringLiteral("Непрочитанных"));
      QCOMPARE(d.clbCats->count(), run.window->state().tree.topCount());
      for (QListWidget* list : {d.clbStates, d.clbCats})
        for (int i = 0; i < list->count(); ++i)
          QCOMPARE(list->item(i)->checkState(), Qt::Checked);
      QVERIFY(d.btOk->isDefault());
      QCOMPARE(d.btCancel->text(), QStringLiteral("&Закрыть"));
      QCOMPARE(d.btHelp->property("helpTopic").toInt(), 12);

      // Two words: the remembered mode, all words at first.
      d.edSearch->setEditText(QStringLiteral("базы данных"));
      QVERIFY(d.rbAllWords->isEnabled() && d.rbAllWords->isChecked());
      d.rbAnyWord->click();
      // One word leaves only the exact mode, but the pick of any word is kept: the three-word
      // phrase below brings it back instead of the starting choice of all words.
      d.edSearch->setEditText(QStringLiteral("базы"));
      QVERIFY(d.rbExact->isChecked() && !d.rbAnyWord->isEnabled());
      d.edSearch->setEditText(QStringLiteral("базы и таблицы"));
      QVERIFY(d.rbAnyWord->isChecked());
      // The case option counts only without similar words.
      d.cbSearchSameWords->click();
      QVERIFY(d.cbCaseSensitive->isEnabled());
      d.cbSearchSameWords->click();
      QVERIFY(!d.cbCaseSensitive->isEnabled());
      checked = true;
    });
    QVERIFY(checked);
    QVERIFY(pageShownWithDialog);
  }

  // Two searches that open their results differently: the full-text one leads to a marked copy,
  // _temp_.html in the archive folder, the one for titles to the article's own file.
  void fullTextSearchOpensTheHighlightedCopy() {
    DemoArchive demo;
    Window run(demo.base);
    run.show();
    // No row count can be -1, so a script that never ran fails the comparison with 3.
    int found = -1;
    run.withSearchDialog([&](ql::TfmSearch& d) {
      fullText(d, QStringLiteral("сортировки массивов"));
      QVERIFY(d.rbAllWords->isChecked());
      d.btOk->click();
      found = run.foundTitles().size();
      QVERIFY(d.cbSearchInFounded->isEnabled()); // there are results to search in
    });
    QCOMPARE(found, 3);
    QVERIFY(run.searchPageShown());
    QCOMPARE(run.foundCount(), QStringLiteral("Найдено статей: 3"));
    QVERIFY(run.foundTitles().contains(QStringLiteral("Быстрая сортировка")));
    QVERIFY(run.ui.topics.empty());

    const int row =
        static_cast<int>(run.foundTitles().indexOf(QStringLiteral("Быстрая сортировка")));
    run.doubleClickFound(row);
    const fs::path tempPage = demo.base / "_temp_.html";
    // Checked without waiting: the copy is written while the double click is handled, and only the
    // browser's load comes later.
    QVERIFY(fs::exists(tempPage));
    const std::string copy = ql::text::toUtf8(ql::files::readWholeFile(tempPage).value_or(""));
    QVERIFY(copy.find("<span style=\"background-color: Yellow\"><font color=maroon>") !=
            std::string::npos);
    auto* browser = run.find<QWebEngineView>("WebBrowser");
    // The address can change before the page's text is in, so the two are waited for one after the
    // other.
    QTRY_COMPARE_WITH_TIMEOUT(browser->url().fileName(), QStringLiteral("_temp_.html"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(pageHtml(browser).contains(QStringLiteral("background-color: Yellow")),
                             15000);
    QCOMPARE(run.window->state().viewer.tempPageTitle, ql::text::win("Быстрая сортировка"));

    const QString shot = qEnvironmentVariable("QUILLORA_SEARCH_SCREENSHOT");
    if (!shot.isEmpty()) {
      QTest::qWait(1500);
      run.window->grab().save(shot);
    }

    // Enter on a result of a titles-only search opens the article itself.
    bool remembered = false;
    run.withSearchDialog([&](ql::TfmSearch& d) {
      remembered = d.edSearch->findText(QStringLiteral("сортировки массивов")) >= 0;
      d.edSearch->setEditText(QStringLiteral("сортировка"));
      d.btOk->click();
    });
    QVERIFY(remembered); // the phrases of this run come back
    QVERIFY(!run.window->state().search.highlight.enabled);
    run.tlSearch()->setFocus();
    // Enter acts on the current row. The check below fits more than one article, as quicksort.html
    // ends in sort.html too, but _temp_.html does not, so a highlighted copy would fail it.
    run.tlSearch()->setCurrentIndex(run.tlSearch()->model()->index(0, 0));
    QTest::keyClick(run.tlSearch(), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(browser->url().fileName().endsWith(QStringLiteral("sort.html")),
                             10000);
  }

  // The second run frees the first run's rows while it processes events;
  // the mouse moving over the list then must find no freed row.
  void secondSearchWhileAResultIsSelected() {
    DemoArchive demo;
    Window run(demo.base);
    run.show();
    run.withSearchDialog([&](ql::TfmSearch& d) {
      fullText(d, QStringLiteral("сортировки массивов"));
      d.btOk->click();
    });
    QCOMPARE(run.foundTitles().size(), 3);
    QTreeView* list = run.tlSearch();
    list->setCurrentIndex(list->model()->index(1, 0));
    QCOMPARE(run.window->state().found.selectedCount(), 1);
    const QPoint title = list->visualRect(list->model()->index(1, ql::ColTitle)).center();
    const QPoint file = list->visualRect(list->model()->index(1, ql::ColFileName)).center();

    int stale = 0;
    run.ui.events = 0;
    run.ui.onEvents = [&](int) {
      for (const QPoint& at : {title, file}) {
        QTest::mouseMove(list->viewport(), at);
        stale += staleIndexes(*list, run.window->state().found, at);
      }
    };
    run.withSearchDialog([&](ql::TfmSearch& d) {
      fullText(d, QStringLiteral("html")); // every page holds it
      d.btOk->click();
    });
    // The hook refers to locals of this test and moves the mouse, so it must not run in the checks
    // that follow.
    run.ui.onEvents = nullptr;
    // Without this a stale count of 0 could simply mean that the hook hardly ran.
    QVERIFY(run.ui.events > 3);
    QCOMPARE(stale, 0);
    QCOMPARE(run.foundTitles().size(), ql::CountTree(run.window->state().tree).articles);
    // The list shows the new rows and takes the mouse again.
    QTest::mouseMove(list->viewport(), title);
    QCOMPARE(staleIndexes(*list, run.window->state().found, title), 0);
    QCOMPARE(list->indexAt(title).data().toString(), run.foundTitles().value(1));
  }

  void escInTheProgressWindowCancelsTheSearch() {
    DemoArchive demo;
    Window run(demo.base);
    run.show();
    bool dialogDisabled = false;
    run.ui.onEvents = [&](int n) {
      for (auto* dialog : run.window->findChildren<ql::TfmSearch*>())
        dialogDisabled = dialogDisabled || !dialog->isEnabled();
      // Events are processed once before each article is tested, as the totals below show: at call
      // 3 two articles are in the list, Esc comes, and the run ends with 2 found after 3 calls.
      if (n == 3)
        pressEscInProgressWindow();
    };
    int found = -1;
    bool enabledAfter = false;
    run.withSearchDialog(
        [&](ql::TfmSearch& d) {
          // Every page holds "html": without Esc each article is found.
          fullText(d, QStringLiteral("html"));
          d.btOk->click();
          found = run.foundTitles().size();
          enabledAfter = d.isEnabled();
        },
        false);
    QCOMPARE(found, 2); // the third article was never tested
    QCOMPARE(run.ui.events, 3);
    QVERIFY(dialogDisabled);
    QVERIFY(enabledAfter);
    QCOMPARE(progressWindow(), nullptr);
    QCOMPARE(run.foundCount(), QStringLiteral("Найдено статей: 2"));

    // A filter honours Esc the same way.
    run.ui.events = 0;
    // The hook is still set and the count starts again at 0, so Esc comes at the third call here
    // too. Had the count gone on from 3, n == 3 would never come again.
    run.window->action("acPointer")->trigger();
    QCOMPARE(run.foundTitles().size(), 2);
  }

  void filtersFillTheResultPage() {
    DemoArchive demo;
    Window run(demo.base);
    run.show();
    ql::MainState& state = run.window->state();
    // Two favourites, marked with the command.
    state.tree.clearSelection();
    // The nodes are selected in the tree list itself, then pullViewState brings the view into line
    // and updateActions refreshes the commands before one is triggered.
    for (const char* file : {"quicksort.html", "sql_join.html"})
      state.tree.select(articleWithFile(state.tree, file));
    run.find<TreeListView>("tlMain")->pullViewState();
    run.window->updateActions();
    run.window->action("acCheckFavorite")->trigger();
    QCOMPARE(articleWithFile(state.tree, "sql_join.html")->value(ql::ColState), "1");
    articleWithFile(state.tree, "crc32.html")->setValue(ql::ColLook, "yes");
    fs::create_directories(demo.base / "notes");
    // The unnamed stream is closed at the end of the statement, so the file is complete on disk
    // before a filter looks for notes.
    std::ofstream(demo.base / "notes" / "heap_sort.txt") << "note";
    const int articles = ql::CountTree(state.tree).articles;

    struct Case {
      const char* action;
      int count;
    };
    // Opposite filters add up to the total: 1 article with a note and articles - 1 without. The 2
    // favourites no longer count as unread, which leaves articles - 2; nothing is marked new, so
    // acShowNew gives the empty case.
    const Case cases[] = {
        {"acShowFavorite", 2},     {"acShowNonReaded", articles - 2},
        {"acArticlesWithNote", 1}, {"acArticlesWithoutNote", articles - 1},
        {"acArticlesLooked", 1},   {"acArticlesNotLooked", articles - 1},
        {"acPointer", articles},   {"acShowNew", 0},
    };
    for (const Case& c : cases) {
      // Back to the tree first, so that the page check below proves the filter itself switched
      // pages.
      run.window->action("acTreeList")->trigger();
      run.window->updateActions();
      QVERIFY2(run.window->action(c.action)->isEnabled(), c.action);
      run.ui.topics.clear();
      run.window->action(c.action)->trigger();
      QVERIFY2(run.foundTitles().size() == c.count, c.action);
      QVERIFY2(run.searchPageShown(), c.action); // shown even when empty
      QCOMPARE(run.foundCount(), QStringLiteral("Найдено статей: %1").arg(c.count));
      // An empty result gives exactly one message, with topic 64; a filter that finds something
      // stays silent.
      QCOMPARE(run.ui.topics, c.count == 0 ? std::vector<int>{64} : std::vector<int>{});
    }
    QVERIFY(!state.search.highlight.enabled);

    // Page switching: the buttons, and the hidden panel coming back.
    run.window->action("acShowFavorite")->trigger();
    run.window->updateActions();
    // Off because the result page is already in front. Hiding the panel turns it on again, though
    // the page has not changed.
    QVERIFY(!run.window->action("acShowFoundedArticles")->isEnabled());
    run.find<QToolButton>("sbBack")->click();
    QVERIFY(!run.searchPageShown());
    run.window->updateActions();
    run.find<QToolButton>("sbGoToFounded")->click();
    QVERIFY(run.searchPageShown());
    run.find<QToolButton>("sbHideMenuPanel")->click();
    QCOMPARE(run.leftWidth(), 1);
    run.window->updateActions();
    QVERIFY(run.window->action("acShowFoundedArticles")->isEnabled());
    QVERIFY(run.window->action("acTreeList")->isEnabled());
    run.window->action("acShowFoundedArticles")->trigger();
    QCOMPARE(run.leftWidth(), 270);

    // A random article: every article listed, the page left as it was.
    run.window->action("acTreeList")->trigger();
    auto* browser = run.find<QWebEngineView>("WebBrowser");
    // The article's load must end here: once done it selects its result,
    // which would land in the lists built below.
    int articleLoaded = 0;
    const auto loads =
        QObject::connect(browser->page(), &QWebEnginePage::loadingChanged, browser,
                         [&articleLoaded](const QWebEngineLoadingInfo& info) {
                           // Any status but the start counts, so a failed load ends the wait too
                           // instead of running into the time-out.
                           if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus &&
                               info.url().fileName().endsWith(QStringLiteral(".html")))
                             ++articleLoaded;
                         });
    run.window->action("acRandArticle")->trigger();
    QCOMPARE(run.foundTitles().size(), articles);
    QVERIFY(!run.searchPageShown());
    QTRY_VERIFY_WITH_TIMEOUT(articleLoaded > 0, 10000);
    // The slot writes to a local that is destroyed before the window, so it is cut off before the
    // window can report another load.
    QObject::disconnect(loads);
    QVERIFY(browser->url().fileName().endsWith(QStringLiteral(".html")));

    // Ctrl+A on release selects every result; the context menu holds the
    // list commands.
    run.window->action("acShowFavorite")->trigger();
    // The press alone must select nothing; the 2 results are selected on the release.
    QTest::keyPress(run.tlSearch(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(state.found.selectedCount(), 0);
    QTest::keyRelease(run.tlSearch(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(state.found.selectedCount(), 2);
    auto* menu = run.find<QMenu>("pmSearch");
    QVERIFY(menu != nullptr);
    emit menu->aboutToShow();
    QStringList enabled;
    for (QAction* item : menu->actions())
      if (!item->isSeparator() && item->isVisible() && item->isEnabled())
        enabled << item->text();
    QVERIFY(enabled.contains(QStringLiteral("&Указатель")));
    QVERIFY(enabled.contains(QStringLiteral("&Показать статьи")));
    QVERIFY(enabled.contains(QStringLiteral("&Показать дерево статей")));
    QVERIFY(enabled.contains(QStringLiteral("&Все статьи списком")));
    // The number in brackets is that of the selected results, 2 after Ctrl+A.
    QVERIFY(enabled.contains(QStringLiteral("&Отметить статьи [2] как")));
  }
};

QTEST_MAIN(SearchWindowTest)
#include "search_window_test.moc"
