/*
 * Drives the generated pages of the main window over a copy of the demo archive, which each test
 * sets up anew through its own Reader. A test triggers an action, a menu entry or a key, waits
 * until the caption or the page shows the result, and then reads the page by script. The
 * statistics test works from inside modal dialogs: whenShown arms a timer before the dialog opens,
 * and the timer runs the test's steps while the call that opened the dialog has not yet returned.
 */
#include "core/catalogue/tree_ops.h"
#include "core/pages/index_page.h"
#include "core/text/cp1251.h"
#include "reader_window.h"
#include "ui/dialogs/uStatIncludes.h"
#include "ui/dialogs/uTreeStatistic.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <functional>

namespace fs = std::filesystem;
using ql::test::Reader;

namespace {

// With QUILLORA_SCREENSHOT_DIR set, the whole screen as the user sees it.
void screenshot(const char* name) {
  const QString folder = qEnvironmentVariable("QUILLORA_SCREENSHOT_DIR");
  if (!folder.isEmpty())
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') +
                                                         QLatin1String(name) + ".png");
}

// The caption alone is not enough: a script run next needs the finished document, so the load must
// be over as well. False when both have not held together within kLoad.
bool captionIs(Reader& run, const QString& caption) {
  return QTest::qWaitFor(
      [&] { return run.caption() == caption && !run.web()->page()->isLoading(); }, ql::test::kLoad);
}

// Runs `script` on the modal dialog of type T once it is up; the dialog's
// own making may process events before it is shown.
template <typename T> void whenShown(QObject* context, const std::function<void(T&)>& script) {
  // A polling timer, because the dialog does not exist yet when the caller arms it, and the call
  // that opens it returns only once the dialog is closed.
  auto* poll = new QTimer(context);
  // The script is captured by copy, as this function returns long before the timer fires. With
  // context as parent and receiver, neither timer nor connection outlives it.
  QObject::connect(poll, &QTimer::timeout, context, [poll, script] {
    // The cast gives null both for no modal widget and for a dialog of another type, so the poll
    // goes on until a T is the active one.
    auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible())
      return;
    // Stopped before the script runs: the script may process events itself, and a timer still
    // running would start it a second time on the same dialog.
    poll->stop();
    poll->deleteLater();
    script(*dialog);
  });
  poll->start(20);
}

// Counts the top-level rows through the model of the view, so it tells what the search list shows
// rather than what the state holds.
int foundCount(Reader& run) {
  return run.window->findChild<QTreeView*>("tlSearch")->model()->rowCount({});
}

} // namespace

class PagesWindowTest : public QObject {
  Q_OBJECT

private slots:
  void allArticlesFromTheMenu() {
    Reader run;
    run.window->updateActions();
    QAction* all = run.window->action("acAllArticlesList");
    QVERIFY(all->isEnabled());
    all->trigger();
    QVERIFY(captionIs(run, QStringLiteral("Quillora 6 - Все статьи")));
    QVERIFY(fs::exists(run.base / "_all_articles_.html"));
    // The comparison is made in the page, so the answer is a boolean that arrives as the text
    // "true". 48 is also the article total the statistics dialog shows.
    QCOMPARE(run.evaluate("document.querySelectorAll('a[href$=\".html\"]').length >= 48"),
             QStringLiteral("true"));
    // A category of the chooser menu opens its page.
    QMenu* chooser = nullptr;
    // The name sits on the menu's action, not on the menu itself, so a search by object name for a
    // QMenu would not find it.
    for (QMenu* menu : run.window->findChildren<QMenu*>())
      if (menu->menuAction()->objectName() == QLatin1String("miChooseCat"))
        chooser = menu;
    QVERIFY(chooser != nullptr);
    // Emitted by hand in place of opening the menu, so that entries made on showing are there
    // before they are read.
    emit chooser->aboutToShow();
    QAction* entry = nullptr;
    for (QAction* item : chooser->actions())
      if (item->text() == QStringLiteral("Базы данных"))
        entry = item;
    QVERIFY(entry != nullptr && entry->isEnabled());
    entry->trigger();
    QVERIFY(captionIs(run, QStringLiteral("Quillora 6 - Базы данных")));
  }

  void f9ShowsTheAuthorsAndTheRatingDraws() {
    Reader run;
    run.window->updateActions();
    // Qt matches a window's shortcuts only while that window is active, so without this the F9
    // press could go unanswered.
    QApplication::setActiveWindow(run.window.get());
    QTest::keyClick(run.window.get(), Qt::Key_F9);
    QVERIFY(captionIs(run, QStringLiteral("Quillora 6 - Все авторы")));
    QCOMPARE(run.evaluate("document.querySelectorAll('ul[type=cirlce]').length > 3"),
             QStringLiteral("true"));
    run.window->action("acAuthorsRating")->trigger();
    // Both pages share one file, whose row is the authors list.
    QVERIFY(QTest::qWaitFor(
        [&] { return run.evaluate("document.title") == QStringLiteral("Рейтинг авторов"); },
        ql::test::kLoad));
    // An image that failed to load still counts in document.images but has a naturalWidth of 0, so
    // the test asks for eight that were really decoded.
    QVERIFY(QTest::qWaitFor(
        [&] {
          return run.evaluate("Array.from(document.images).filter(i => "
                              "i.src.endsWith('bottom_line.jpg') && i.naturalWidth > 0).length") ==
                 QStringLiteral("8");
        },
        ql::test::kLoad));
    QTest::qWait(300);
    screenshot("authors_rating");
  }

  void statisticsDialogRunsTheFiltersWhileOpen() {
    Reader run;
    ql::MainState& state = run.window->state();
    // Two articles are marked before the dialog opens; they give the "00002" and the two found
    // rows checked at the end.
    run.article("quicksort.html")->setValue(ql::ColState, "2");
    run.article("sql_join.html")->setValue(ql::ColState, "2");
    run.window->updateActions();
    QString newValue;
    int foundAfterClick = -1;
    bool stillOpen = false;
    QStringList subcategories;
    // Armed before the trigger below. The locals captured by reference stay alive, as this
    // function goes on only after the dialog has closed.
    whenShown<TfmTreeStatistic>(run.window.get(), [&](TfmTreeStatistic& dialog) {
      newValue = dialog.valueLabel("lbArticlesNewValue")->text();
      QCOMPARE(dialog.valueLabel("lbArticlesTotalValue")->text(), QStringLiteral("00048"));
      auto* caption = dialog.findChild<QLabel*>("lbArticlesNew");
      QTest::mouseClick(caption, Qt::LeftButton);
      // Taken inside the script, since a count made after closing could not show that the filter
      // runs while the dialog is open.
      foundAfterClick = foundCount(run);
      stillOpen = dialog.isVisible();
      QTest::qWait(200);
      screenshot("statistics");
      // The inner dialog needs the same order: its script is armed first, then btIncludes opens it
      // and returns once btOk has closed it.
      whenShown<TfmStatIncludes>(&dialog, [&](TfmStatIncludes& includes) {
        includes.rbSubCats->click();
        QCOMPARE(includes.tlCats->headerItem()->text(0), QStringLiteral("Подкатегории"));
        for (int i = 0; i < includes.tlCats->topLevelItemCount(); ++i)
          subcategories << includes.tlCats->topLevelItem(i)->text(0);
        includes.tlCats->setCurrentItem(includes.tlCats->topLevelItem(0));
        includes.btShow->click();
        includes.btOk->click();
      });
      dialog.btIncludes->click();
      dialog.btOk->click();
    });
    QVERIFY(run.window->action("acTreeStat")->isEnabled());
    run.window->action("acTreeStat")->trigger();
    QCOMPARE(newValue, QStringLiteral("00002"));
    QCOMPARE(foundAfterClick, 2);
    QVERIFY(stillOpen);
    QCOMPARE(state.found.topCount(), 2);
    QCOMPARE(subcategories.size(), 14);
    // QString's own comparison goes by code unit, not by the rules of a locale.
    QVERIFY(std::is_sorted(subcategories.begin(), subcategories.end()));
    // The first subcategory's page, under its category.
    const std::string parent = ql::pages::FindParentCategory(
        state.tree, ql::text::win(subcategories.front().toStdString()));
    QVERIFY(captionIs(run, QStringLiteral("Quillora 6 - ") +
                               QString::fromStdString(ql::text::toUtf8(parent))));
  }
};

QTEST_MAIN(PagesWindowTest)
#include "pages_window_test.moc"
