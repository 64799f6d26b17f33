#include "core/desktop/browser_buttons.h"
#include "core/forms/info_texts.h"
#include "core/ports/program_folder.h"
#include "net/http_module.h"
#include "support/life_fakes.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "ui/dialogs/uHelp.h"
#include "ui/dialogs/uInfoDialogs.h"
#include "ui/dialogs/uIntegration.h"
#include "ui/dialogs/uSplash.h"
#include "ui/qt/qt_desktop.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

namespace fs = std::filesystem;

namespace {

// Pictures of the windows for a look, when QUILLORA_SCREENSHOT_DIR is set.
void keepPicture(QWidget* window, const char* name) {
  // An unset variable and an empty one read the same here, so both turn the pictures off. With the
  // folder /tmp/p and the name "help" the file is /tmp/p/help.png.
  const QString folder = qEnvironmentVariable("QUILLORA_SCREENSHOT_DIR");
  if (!folder.isEmpty())
    window->grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// Keeps the addresses in the order they were asked for instead of opening them, so a test can
// compare the list and no browser or mail program starts.
class RecordingShell : public ql::Shell {
public:
  std::vector<std::string> opened;
  void openAddress(const std::string& address) override { opened.push_back(address); }
};

} // namespace

class DesktopWindowTest : public QObject {
  Q_OBJECT

private slots:
  // Ticks two boxes in the modal dialog, confirms it and checks the result through the same
  // entries object the dialog wrote to.
  void integrationDialogWritesTheLaunchers() {
    ql::test::TempDir dir;
    ql::MainState state;
    state.baseDir = dir / "base";
    dir.write("base/images/mail.ico",
              ql::test::readBytes(fs::path(QUILLORA_DEMO_BASE) / "images/mail.ico"));
    // The data folder lies inside the temporary one, so the launchers and icons do not end up
    // among those of the user running the test.
    ql::desktop::XdgDesktopEntries entries(dir / "data", &ql::ConvertIconToPng);
    ql::test::ScriptedUi ui;
    // The dialog blocks its caller, so the clicks must be queued before it opens. The zero timer
    // fires once the dialog's own event loop runs, and by then it is the active modal widget.
    QTimer::singleShot(0, [] {
      auto* dialog = dynamic_cast<TfmIntegration*>(QApplication::activeModalWidget());
      QVERIFY(dialog != nullptr);
      QCOMPARE(dialog->windowTitle(), QStringLiteral("Интеграция программы"));
      dialog->findChild<QCheckBox*>("cbSite")->setChecked(true);
      dialog->findChild<QCheckBox*>("cbMail")->setChecked(true);
      keepPicture(dialog, "integration");
      QTest::mouseClick(dialog->findChild<QPushButton*>("btOk"), Qt::LeftButton);
    });
    ql::RunIntegrationDialog(state, entries, ui, nullptr);
    // The call returns after btOk has closed the dialog. By then one message with help topic 37
    // has been recorded and the mail button reads as installed, state 1.
    QCOMPARE(ui.messages.size(), std::size_t{1});
    QCOMPARE(ui.messages[0].helpTopic, 37);
    QCOMPARE(ql::desktop::ButtonState(entries, state.baseDir, ql::desktop::BrowserButton::Mail), 1);
    // The icon of a real .ico file goes into the hicolor theme.
    entries.installIcon("quillora-test", fs::path(QUILLORA_DEMO_BASE) / "images/tree.ico");
    QVERIFY(QImage(QString::fromStdString(
                       (dir / "data/icons/hicolor/48x48/mimetypes/quillora-test.png").string()))
                .width() == 48);
  }

  void informationDialogs() {
    TfmAdvices advices;
    advices.show();
    QVERIFY(QTest::qWaitForWindowExposed(&advices));
    // Starting from tip 0 makes both ends of the list testable: back from 0 wraps to 18, the last
    // tip, and forward from 18 wraps to 0 again.
    advices.showTip(0);
    QTest::mouseClick(advices.findChild<QPushButton*>("btPrior"), Qt::LeftButton);
    QCOMPARE(advices.tipIndex(), 18);
    QCOMPARE(advices.findChild<QLabel*>("lbCaption")->text(),
             QStringLiteral("Очистить список урлов"));
    QTest::mouseClick(advices.findChild<QPushButton*>("btNext"), Qt::LeftButton);
    QCOMPARE(advices.tipIndex(), 0);
    keepPicture(&advices, "advices");

    // One class serves two windows. The flag true shows the hot keys memo and hides the one with
    // the news, and the text must equal the joined lines of the core list.
    TfmNewInVersion hotKeys(true);
    hotKeys.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hotKeys));
    QCOMPARE(hotKeys.windowTitle(), QStringLiteral("Горячие клавиши"));
    auto* memo = hotKeys.findChild<QPlainTextEdit*>("meHotKeys");
    QVERIFY(memo->isVisible());
    QVERIFY(!hotKeys.findChild<QPlainTextEdit*>("meNewInVersion")->isVisible());
    QCOMPARE(memo->toPlainText(), QString::fromStdString(ql::JoinLines(ql::HotKeyLines())));
    keepPicture(&hotKeys, "hotkeys");
    TfmNewInVersion news(false);
    news.show();
    QVERIFY(QTest::qWaitForWindowExposed(&news));
    keepPicture(&news, "newinversion");

    // Declared ahead of the contact and about windows, which are both handed this shell, so it
    // outlives them.
    RecordingShell shell;
    TfmBecameAuthor contact(ql::ContactTopic::ErrorReport, shell);
    contact.show();
    QVERIFY(QTest::qWaitForWindowExposed(&contact));
    QCOMPARE(contact.windowTitle(), QStringLiteral("Написать о найденной ошибке"));
    QVERIFY(contact.findChild<QLabel*>("lbWriteAboutError")->isVisible());
    QVERIFY(!contact.findChild<QLabel*>("lbBecameAuthor")->isVisible());
    // The signal is emitted by hand, which spares the test from finding the link's position inside
    // the label. The handler runs before emit returns, so the address can be compared on the next
    // line.
    emit contact.findChild<QLabel*>("lbEmail")->linkActivated("mailto:quillora@example.org");
    QCOMPARE(shell.opened, std::vector<std::string>{"mailto:quillora@example.org"});
    keepPicture(&contact, "contact");

    TfmBeta beta;
    beta.show();
    QVERIFY(QTest::qWaitForWindowExposed(&beta));
    QCOMPARE(beta.findChild<QTableWidget*>("sgBeta")->rowCount(), 8);
    QCOMPARE(beta.findChild<QLabel*>("lbTotal")->text(), QStringLiteral("Всего: 8"));
    keepPicture(&beta, "beta");

    ql::test::FakeSystem system;
    // The same window is shown without and with the photo. A new one is built for each round,
    // since the click on btOK hides it at the end.
    for (const bool photo : {false, true}) {
      TfmSplash about(system);
      about.showAsAbout(photo, shell);
      about.show();
      QVERIFY(QTest::qWaitForWindowExposed(&about));
      QVERIFY(about.findChild<QPushButton*>("btOK")->isVisible());
      QCOMPARE(about.findChild<QLabel*>("pnPhoto")->isVisible(), photo);
      // The expected text takes its separator from the default locale, so 524288 reads as 524,288
      // KB where that is a comma, and the check holds under other locales too.
      QCOMPARE(about.findChild<QLabel*>("lbMem")->text(),
               QStringLiteral("524") + QLocale().groupSeparator() + QStringLiteral("288 KB"));
      keepPicture(&about, photo ? "about-photo" : "about");
      QTest::mouseClick(about.findChild<QPushButton*>("btOK"), Qt::LeftButton);
      QVERIFY(!about.isVisible());
    }
  }

  void helpWindowOpensEveryTopic() {
    // Help pages are read from the source tree, so this slot needs no installed program. The
    // folder has to be set before the first topic is asked for.
    ql::SetHelpFolder(fs::path(QUILLORA_SOURCE_DIR) / "help");
    TfmHelp* help = ql::ShowHelpTopic(37);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    // A topic number becomes a page and an anchor in it: 37 leads to integration.html with the
    // fragment t37.
    QCOMPARE(help->browser()->source().fileName(), QStringLiteral("integration.html"));
    QCOMPARE(help->browser()->source().fragment(), QStringLiteral("t37"));
    QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("site.ico")));
    keepPicture(help, "help");
    // Asking for another topic must reuse the open window, hence the comparison of pointers. Topic
    // 0 brings up the general help page.
    QVERIFY(ql::ShowHelpTopic(0) == help);
    QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("Справка Quillora")));
    // Closed here so that the visible help window found further down must have been opened by the
    // button.
    help->close();
    // A help button in a dialog opens its topic.
    ql::InstallHelpButtons(*qApp);
    TfmNewInVersion news(false);
    news.show();
    QVERIFY(QTest::qWaitForWindowExposed(&news));
    QTest::mouseClick(news.findChild<QPushButton*>("btHelp"), Qt::LeftButton);
    // The click hands back no pointer, so the help window is searched for among the top-level
    // ones. A hidden TfmHelp does not count.
    const QList<QWidget*> tops = QApplication::topLevelWidgets();
    TfmHelp* shown = nullptr;
    for (QWidget* top : tops)
      if (auto* candidate = dynamic_cast<TfmHelp*>(top); candidate && candidate->isVisible())
        shown = candidate;
    QVERIFY(shown != nullptr);
    QCOMPARE(shown->browser()->source().fragment(), QStringLiteral("t17"));
  }

  void installedProgramStartsOnACopiedArchive() {
    ql::test::TempDir dir;
    const QString prefix = QString::fromStdString((dir / "prefix").string());
    QProcess install;
    // Installs the build into a prefix inside the temporary folder, so nothing reaches the system
    // folders. The program has to be built already, and cmake must be on the search path.
    install.start(QStringLiteral("cmake"),
                  {QStringLiteral("--install"), QStringLiteral(QUILLORA_BUILD_DIR),
                   QStringLiteral("--prefix"), prefix});
    QVERIFY(install.waitForFinished(60000));
    QCOMPARE(install.exitCode(), 0);
    QVERIFY(fs::exists(dir / "prefix/share/quillora/help/index.html"));
    QVERIFY(fs::exists(dir / "prefix/share/applications/org.example.Quillora.desktop"));
    QVERIFY(fs::exists(dir / "prefix/share/icons/hicolor/48x48/apps/quillora.png"));
    // The help folder is worked out from the folder of the program: prefix/bin leads to
    // prefix/share/quillora/help.
    QCOMPARE(ql::HelpFolder(dir / "prefix/bin"), dir / "prefix/share/quillora/help");
    // The installed program finds its download module in the prefix.
    const auto places =
        ql::net::HttpModulePlaces(dir / "prefix/bin", fs::path(QUILLORA_LIBRARY_DIR) / "quillora");
    QVERIFY(fs::exists(places.back()));
    // With the first place missing, a client that loads proves that the loader goes on to a later
    // place in the list.
    QVERIFY(!fs::exists(places.front()));
    QVERIFY(ql::net::LoadHttpClient(places) != nullptr);
    // The program runs on a copy, so whatever it writes to its archive leaves the installed one as
    // it was.
    fs::copy(dir / "prefix/share/quillora/base", dir / "archive", fs::copy_options::recursive);

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Makes the program leave on its own after its window has shown. Nothing here closes it, so
    // without this the wait below would run out.
    env.insert(QStringLiteral("QUILLORA_EXIT_AFTER_SHOW"), QStringLiteral("200"));
    env.insert(QStringLiteral("QUILLORA_RESTART_LOG"),
               QString::fromStdString((dir / "restart.log").string()));
    // Sends the launcher files to the temporary folder, where the check at the end reads them.
    env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString((dir / "data").string()));
    program.setProcessEnvironment(env);
    program.start(prefix + QStringLiteral("/bin/quillora"),
                  {QStringLiteral("--base"), QString::fromStdString((dir / "archive").string())});
    QVERIFY(program.waitForFinished(90000));
    QVERIFY2(program.readAllStandardOutput().contains("shown"), "the window was not shown");
    QCOMPARE(program.exitCode(), 0);
    // The start tied the tree files to the installed program.
    const std::string launcher =
        ql::test::readBytes(dir / "data/applications/quillora-tree-files.desktop");
    QVERIFY(launcher.find(prefix.toStdString() + "/bin/quillora") != std::string::npos);
  }
};

int main(int argc, char** argv) {
  // Qt wants this attribute set before the application object exists, which is why the test has
  // its own main instead of the QTEST_MAIN macro.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  DesktopWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "desktop_window_test.moc"
