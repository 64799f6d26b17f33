/*
 * Reads articles in the main window's web view over a copy of the demo archive, and checks the
 * history, the notes, the warnings, the font size and the find bar. Each test builds a Reader,
 * which saves a finished tree.info before the window starts, and then acts through the window's
 * own commands and widgets. Pages load and scripts answer later than the call that starts them, so
 * the tests wait: shows for the caption and the end of loading, evaluate for a script's result.
 */
#include "app/uQL6Main.h"
#include "life_fakes.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "text/cp1251.h"
#include "tree/menu_list.h"
#include "tree/tree_file.h"
#include "tree/tree_ops.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QTest>
#include <QTreeView>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace fs = std::filesystem;

namespace {

// The longest wait for a page, in milliseconds. A wait ends as soon as its condition holds, so
// only a failing test takes this long.
constexpr int kLoad = 15000;

// The main window over a copy of the demo archive with its tree.
struct Reader {
  // The local tree serves only to write tree.info; the window then loads its own from that file.
  // The order matters, as a window that finds no saved tree imports the list itself and closes at
  // its first show.
  Reader() {
    base = dir / "base";
    fs::copy(QUILLORA_DEMO_BASE, base, fs::copy_options::recursive);
    ql::TreeList tree;
    ql::ImportMenuList(tree, base, base / "menu.list", ui);
    ql::SaveTreeFile(tree, base / "tree.info");
    window = std::make_unique<TfmQL6Main>(MainWindowSetup{ui, system, base, std::nullopt});
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  }

  // The walk visits every node, so the test for null keeps the first match. Null is returned when
  // no article has that file name; the node belongs to the window's tree.
  ql::TreeNode* article(const char* file) {
    ql::TreeNode* found = nullptr;
    window->state().tree.forEachNode([&](ql::TreeNode* node) {
      if (found == nullptr && node->level() == ql::kArticleLevel &&
          node->value(ql::ColFileName) == file)
        found = node;
    });
    return found;
  }
  QString title(const char* file) {
    return QString::fromStdString(ql::text::toUtf8(article(file)->value(ql::ColTitle)));
  }
  // Double click on the article in tlMain.
  void open(const char* file) {
    // The signal carries the view's current index, so the tree's selection must have moved it to
    // the article first. Clearing beforehand leaves the article as the only one selected.
    ql::TreeList& tree = window->state().tree;
    tree.clearSelection();
    tree.select(article(file));
    auto* view = window->findChild<QTreeView*>("tlMain");
    emit view->doubleClicked(view->currentIndex());
  }
  QString caption() const { return window->windowTitle(); }
  QWebEngineView* web() const { return window->findChild<QWebEngineView*>("WebBrowser"); }
  // runJavaScript returns at once and hands the value to the callback later. After 5 seconds
  // without it the text "<no answer>" is returned, which cannot be taken for an empty result.
  QString evaluate(const QString& script) {
    QString result;
    bool done = false;
    web()->page()->runJavaScript(script, [&](const QVariant& value) {
      result = value.toString();
      done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 5000))
      return QStringLiteral("<no answer>");
    return result;
  }
  // Both conditions are needed: the caption tells which article is open, and isLoading whether its
  // page is complete enough for scripts.
  bool shows(const char* file) {
    return QTest::qWaitFor(
        [&] {
          return caption() == QStringLiteral("Quillora 6 - ") + title(file) &&
                 !web()->page()->isLoading();
        },
        kLoad);
  }

  // The window is declared last and so destroyed first, before the Ui, the system and the
  // directory it works with.
  ql::test::TempDir dir;
  fs::path base;
  ql::test::ScriptedUi ui;
  ql::test::FakeSystem system;
  std::unique_ptr<TfmQL6Main> window;
};

} // namespace

class ViewerWindowTest : public QObject {
  Q_OBJECT

private slots:
  void openArticleFromTheTree() {
    Reader reader;
    fs::create_directories(reader.base / "notes");
    // The note has the article's name with .txt in the notes directory. It is written in the
    // ql::text::win form with "\r\n", and seNote must show it as Unicode with plain line breaks.
    reader.dir.write("base/notes/quicksort.txt", ql::text::win("Разбиение Хоара\r\nсм. стр. 2"));
    QTRY_COMPARE_WITH_TIMEOUT(reader.window->findChild<QComboBox*>("cbURLs")->currentText(),
                              QStringLiteral("about:blank"), kLoad);
    reader.open("quicksort.html");
    QVERIFY(reader.shows("quicksort.html"));
    ql::TreeNode* article = reader.article("quicksort.html");
    QCOMPARE(article->value(ql::ColLook), std::string("yes"));
    QCOMPARE(reader.window->state().tree.selectedCount(), 1);
    QCOMPARE(reader.window->state().tree.selected(0), article);
    auto* note = reader.window->findChild<QPlainTextEdit*>("seNote");
    QCOMPARE(note->toPlainText(), QStringLiteral("Разбиение Хоара\nсм. стр. 2"));
    QVERIFY(reader.window->findChild<QSplitter*>("SplitterNote")->sizes().value(1) > 50);
    QCOMPARE(reader.evaluate("document.title"), reader.title("quicksort.html"));
    QCOMPARE(reader.evaluate("document.body.style.borderStyle"), QStringLiteral("none"));
    QVERIFY(reader.window->action("acNoteDelete")->isEnabled());
    // With this variable set to a file name the test also saves a picture of the window; the half
    // second gives the page time to be painted.
    const QString shot = qEnvironmentVariable("QUILLORA_SCREENSHOT");
    if (!shot.isEmpty()) {
      QTest::qWait(500);
      reader.window->grab().save(shot);
    }
    reader.window->close();
  }

  void backAndForwardThroughThreePages() {
    Reader reader;
    // Waiting for the start page makes about:blank entry 0 each time, on which the counts at the
    // end depend.
    QTRY_COMPARE_WITH_TIMEOUT(reader.window->state().viewer.history.entries.size(), 1u, kLoad);
    QCOMPARE(reader.window->state().viewer.history.entries[0], std::string("about:blank"));
    for (const char* file : {"quicksort.html", "merge_sort.html", "heap_sort.html"}) {
      reader.open(file);
      QVERIFY(reader.shows(file));
    }
    QAction* back = reader.window->action("acBack");
    QAction* forward = reader.window->action("acForward");
    reader.window->updateActions();
    QVERIFY(back->isEnabled());
    QVERIFY(!forward->isEnabled());
    back->trigger();
    QVERIFY(reader.shows("merge_sort.html"));
    back->trigger();
    QVERIFY(reader.shows("quicksort.html"));
    reader.window->updateActions();
    QVERIFY(forward->isEnabled());
    forward->trigger();
    QVERIFY(reader.shows("merge_sort.html"));
    const auto& history = reader.window->state().viewer.history;
    QCOMPARE(history.entries.size(), 4u); // about:blank first
    // The entries are about:blank, quicksort, merge_sort and heap_sort, with the index at 3. Two
    // steps back lead to 1 and one forward to 2; moving through the history drops no entry.
    QCOMPARE(history.index, 2);
    reader.window->close();
  }

  void missingFileShowsTheWarning() {
    Reader reader;
    // The file is removed after the tree was loaded, so the article can still be chosen although
    // its page is gone.
    fs::remove(reader.base / "crc32.html");
    reader.open("crc32.html");
    QCOMPARE(reader.ui.messages.size(), 1u);
    QCOMPARE(reader.ui.messages[0].helpTopic, 31);
    QVERIFY(reader.ui.messages[0].text.find("http://quillora.example.org/base/crc32.html") !=
            std::string::npos);
    reader.window->close();
  }

  void fontSizeUpRewritesTheSheet() {
    Reader reader;
    reader.open("quicksort.html");
    QVERIFY(reader.shows("quicksort.html"));
    const QString size = "getComputedStyle(document.querySelector('p')).fontSize";
    QCOMPARE(reader.evaluate(size), QStringLiteral("13px"));
    reader.window->updateActions();
    QVERIFY(reader.window->action("acFontSizeUp")->isEnabled());
    reader.window->action("acFontSizeUp")->trigger();
    // The sheet on disk has changed by the time trigger returns, but the page takes it up later,
    // so the computed size is asked for again until it is 14px.
    QVERIFY(ql::test::readBytes(reader.base / "css.css").find("font-size: 14px;") !=
            std::string::npos);
    QTRY_COMPARE_WITH_TIMEOUT(reader.evaluate(size), QStringLiteral("14px"), kLoad);
    QCOMPARE(reader.caption(), QStringLiteral("Quillora 6 - ") + reader.title("quicksort.html"));
    reader.window->close();
  }

  void findBarFindsAWord() {
    Reader reader;
    reader.open("quicksort.html");
    QVERIFY(reader.shows("quicksort.html"));
    reader.window->action("acSearchInArticlesText")->trigger();
    auto* find = reader.window->findChild<QLineEdit*>("edFind");
    QVERIFY(find->isVisible());
    find->setText(QStringLiteral("опорный"));
    emit find->returnPressed();
    auto* result = reader.window->findChild<QLabel*>("lbFindResult");
    // Only the start of the text is compared, so the number of hits in the article is left open.
    QTRY_VERIFY_WITH_TIMEOUT(result->text().startsWith(QStringLiteral("1 из ")), kLoad);
    find->setText(QStringLiteral("несуществующееслово"));
    emit find->returnPressed();
    QTRY_COMPARE_WITH_TIMEOUT(result->text(), QStringLiteral("Не найдено"), kLoad);
    reader.window->close();
  }
};

QTEST_MAIN(ViewerWindowTest)
#include "viewer_window_test.moc"
