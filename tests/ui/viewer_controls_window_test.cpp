#include "core/text/cp1251.h"
#include "reader_window.h"
#include "ui/mainwindow/viewer_pane.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QStyle>
#include <QTest>

namespace fs = std::filesystem;
using ql::test::kLoad;
using ql::test::Reader;

namespace {

QImage imageOf(const QIcon& icon, QIcon::State state) {
  return icon.pixmap(QSize(16, 16), QIcon::Normal, state).toImage();
}

// Where a key of the user goes: the open popup, else the focused widget.
QWidget* keyTarget(QWidget* fallback) {
  if (QWidget* popup = QApplication::activePopupWidget())
    return popup;
  return fallback;
}

} // namespace

class ViewerControlsWindowTest : public QObject {
  Q_OBJECT

private slots:
  void enterGoesToTheTypedAddress() {
    Reader reader;
    auto* box = reader.window->findChild<QComboBox*>("cbURLs");
    QTRY_COMPARE_WITH_TIMEOUT(box->currentText(), QStringLiteral("about:blank"), kLoad);
    reader.open("quicksort.html");
    QVERIFY(reader.shows("quicksort.html"));
    reader.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(reader.window.get()));
    QLineEdit* edit = box->lineEdit();
    edit->setFocus(Qt::OtherFocusReason);
    edit->clear();
    // Typing opens the list of earlier addresses; Enter goes to the text.
    QTest::keyClicks(edit, QString::fromStdString((reader.base / "merge_sort.html").string()));
    QAbstractItemView* popup = box->completer()->popup();
    QTRY_VERIFY_WITH_TIMEOUT(popup->isVisible(), kLoad);
    QVERIFY(!popup->currentIndex().isValid());
    QTest::keyClick(keyTarget(edit), Qt::Key_Return);
    QVERIFY(reader.shows("merge_sort.html"));
    QVERIFY(!popup->isVisible());

    // The rows of the list hold a line of text with its descenders.
    for (QAbstractItemView* list : {popup, box->view()}) {
      QVERIFY(list->model()->rowCount() > 0);
      const QStyleOptionViewItem option;
      const int row = list->itemDelegate()->sizeHint(option, list->model()->index(0, 0)).height();
      QVERIFY2(row >= list->fontMetrics().height() + 4, qPrintable(QString::number(row)));
    }
    reader.window->close();
  }

  void aRefusedAddressStillShowsInTheBox() {
    // The box follows a navigation when it starts; one that the archive
    // refuses never starts, and the box shows the address all the same.
    Reader reader;
    auto* box = reader.window->findChild<QComboBox*>("cbURLs");
    QTRY_COMPARE_WITH_TIMEOUT(box->currentText(), QStringLiteral("about:blank"), kLoad);
    reader.dir.write("outside/page.html", "<html><body>outside</body></html>");
    const std::string outside = (reader.dir / "outside" / "page.html").string();
    reader.window->findChild<ViewerPane*>("pnMain")->openAddress(outside);
    QTRY_COMPARE_WITH_TIMEOUT(box->currentText(), QString::fromStdString(outside), kLoad);
    QCOMPARE(reader.window->state().viewer.history.entries.size(), 1u);
    reader.window->close();
  }

  void escClosesTheFindBarAndANewPageClearsTheCount() {
    Reader reader;
    reader.open("quicksort.html");
    QVERIFY(reader.shows("quicksort.html"));
    reader.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(reader.window.get()));
    reader.window->action("acSearchInArticlesText")->trigger();
    auto* find = reader.window->findChild<QLineEdit*>("edFind");
    auto* bar = reader.window->findChild<QWidget*>("pnFind");
    auto* result = reader.window->findChild<QLabel*>("lbFindResult");
    QVERIFY(bar->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(find->hasFocus(), kLoad);
    find->insert(QStringLiteral("опорный"));
    QTest::keyClick(find, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(result->text().startsWith(QStringLiteral("1 из ")), kLoad);
    // Esc in the box closes the bar and leaves the page alone.
    QTest::keyClick(find, Qt::Key_Escape);
    QVERIFY(!bar->isVisible());

    reader.window->action("acSearchInArticlesText")->trigger();
    QVERIFY(bar->isVisible());
    QTest::keyClick(find, Qt::Key_Return);
    // The engine may go on from the match found before the bar closed.
    QTRY_VERIFY2_WITH_TIMEOUT(result->text().contains(QStringLiteral(" из ")),
                              qPrintable(result->text()), kLoad);
    reader.open("merge_sort.html");
    QVERIFY(reader.shows("merge_sort.html"));
    QCOMPARE(result->text(), QString());
    reader.window->close();
  }

  void pageSourceShowsTheFile() {
    struct Case {
      const char* name;
      std::string bytes;
      QString shown;
    };
    const Case cases[] = {
        {"plain.html",
         ql::text::win("<html><head><title>Без кодировки</title></head>\r\n"
                       "<body><!-- заметка --><p>Текст</p></body></html>\r\n"),
         QStringLiteral("<html><head><title>Без кодировки</title></head>\r\n"
                        "<body><!-- заметка --><p>Текст</p></body></html>\r\n")},
        {"utf8.html",
         "<html><head><meta charset=\"utf-8\"><title>Юникод</title></head><body>Текст</body>"
         "</html>",
         QStringLiteral("<html><head><meta charset=\"utf-8\"><title>Юникод</title></head>"
                        "<body>Текст</body></html>")},
    };
    Reader reader;
    QTRY_COMPARE_WITH_TIMEOUT(reader.window->findChild<QComboBox*>("cbURLs")->currentText(),
                              QStringLiteral("about:blank"), kLoad);
    for (const Case& page : cases) {
      reader.dir.write(std::string("base/") + page.name, page.bytes);
      reader.go(reader.base / page.name);
      QTRY_VERIFY_WITH_TIMEOUT(
          reader.web()->url().fileName() == page.name && !reader.web()->page()->isLoading(), kLoad);
      reader.window->action("acSource")->trigger();
      QWidget* window = nullptr;
      QTRY_VERIFY_WITH_TIMEOUT((window = reader.window->findChild<QWidget*>("fmPageSource")),
                               kLoad);
      auto* source = window->findChild<QPlainTextEdit*>("seSource");
      // The editor keeps "\r\n" as one paragraph break.
      QString expected = page.shown;
      expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
      QCOMPARE(source->toPlainText(), expected);
      delete window;
    }
    reader.window->close();
  }

  void printWithoutAPrinterSaysSo() {
    if (!QPrinterInfo::availablePrinters().isEmpty())
      QSKIP("this machine has a printer");
    Reader reader;
    reader.open("quicksort.html");
    QVERIFY(reader.shows("quicksort.html"));
    reader.window->action("acPrint")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(reader.ui.messages.size(), 1u, kLoad);
    QCOMPARE(reader.ui.messages[0].kind, ql::MessageKind::Warning);
    QVERIFY(reader.ui.messages[0].text.find("принтер") != std::string::npos);
    reader.window->close();
  }

  void printAndPinButtonsShowWhatTheyDo() {
    Reader reader;
    QStyle* style = reader.window->style();
    const QIcon print = reader.window->action("acPrint")->icon();
    QVERIFY(!print.isNull());
    QVERIFY(imageOf(print, QIcon::Off) !=
            imageOf(style->standardIcon(QStyle::SP_FileIcon), QIcon::Off));
    // The pin: off and on look different, and neither is the tick.
    const QIcon pin = reader.window->action("acNoteLockPanel")->icon();
    const QImage tick = imageOf(style->standardIcon(QStyle::SP_DialogApplyButton), QIcon::Off);
    QVERIFY(imageOf(pin, QIcon::Off) != imageOf(pin, QIcon::On));
    QVERIFY(imageOf(pin, QIcon::Off) != tick);
    QVERIFY(imageOf(pin, QIcon::On) != tick);
    const QString shot = qEnvironmentVariable("QUILLORA_SCREENSHOT");
    if (!shot.isEmpty())
      reader.window->grab().save(shot);
    reader.window->close();
  }
};

QTEST_MAIN(ViewerControlsWindowTest)
#include "viewer_controls_window_test.moc"
