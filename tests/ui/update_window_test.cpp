/*
 * Runs the main window's update dialog against a small test site, or with no site answering, and
 * checks the downloaded files, the tree, the result list and the messages. Each test sets up an
 * UpdateArchive, hands its work on the dialog to whenDialogShown and only then triggers the
 * command, because that call returns after the dialog has closed. Downloads go on inside the
 * dialog's event loop, so a timer owned by the dialog watches for their end. What the work sees is
 * carried out in locals and checked afterwards.
 */
#include "core/catalogue/tree_file.h"
#include "core/commands/search/results.h"
#include "core/files/ini_file.h"
#include "core/text/cp1251.h"
#include "net/http_module.h"
#include "support/life_fakes.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/tree_builder.h"
#include "support/update_site.h"
#include "ui/dialogs/uGetNewArticles.h"
#include "ui/mainwindow/uQL6Main.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>

namespace fs = std::filesystem;
using ql::test::ArticleSpec;
using ql::test::UpdateSite;

namespace {

// When the update dialog shows up, runs `work` on it.
void whenDialogShown(std::function<void(ql::TfmGetNewArticles*)> work) {
  // Owned by the application because no dialog exists yet. It must be started before the dialog is
  // opened, as its ticks come from the dialog's event loop.
  auto* poll = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, [poll, work] {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* dialog = dynamic_cast<ql::TfmGetNewArticles*>(window);
          dialog != nullptr && dialog->isVisible()) {
        // Deletion waits for a return to the event loop, so the lambda and its copy of work stay
        // alive during the call below.
        poll->deleteLater();
        work(dialog);
        return;
      }
  });
  poll->start(10);
}

// A picture of the dialog for the eye, when asked for.
void shoot(QWidget* dialog, const QString& name) {
  const QString folder = qEnvironmentVariable("QUILLORA_SCREENSHOT_DIR");
  if (!folder.isEmpty())
    dialog->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

struct UpdateArchive {
  explicit UpdateArchive(const std::string& siteUrl, int cancelWaitMs = 0,
                         bool holdsArchiveLock = false) {
    fs::create_directories(base());
    ql::TreeList tree;
    ql::test::buildTree(tree,
                        {{"Алгоритмы", {{"Сортировка", {ArticleSpec("Старая", "old.html")}}}}});
    ql::SaveTreeFile(tree, base() / "tree.info");
    dir.write("base/old.html", "<html>old</html>");
    ql::IniFile form;
    form.set("Update", "SiteUrl", siteUrl);
    form.setInt("Update", "CancelWaitMs", cancelWaitMs);
    form.save(base() / "form.ini");
    // Made last: tree.info and form.ini have to be on disk before the window starts on this
    // folder.
    window = std::make_unique<TfmQL6Main>(
        MainWindowSetup{ui, system, base(), std::nullopt, holdsArchiveLock});
    window->show();
    exposed = QTest::qWaitForWindowExposed(window.get());
    window->updateActions();
  }
  ~UpdateArchive() { window->close(); }
  fs::path base() const { return dir / "base"; }
  ql::MainState& state() { return window->state(); }
  bool said(const char* text) const {
    for (const auto& message : ui.messages)
      if (message.text == text)
        return true;
    return false;
  }
  // Returns only after the dialog has closed. A failed check here leaves only this method, with
  // the dialog never opened.
  void openDialog() {
    QAction* get = window->action("acGetNewArticles");
    QCOMPARE(get->shortcut(), QKeySequence(Qt::Key_F12));
    QVERIFY(get->isEnabled());
    get->trigger();
  }

  ql::test::TempDir dir;
  ql::test::ScriptedUi ui;
  ql::test::FakeSystem system;
  // Declared last and so destroyed first, while the folder, ui and system it was given still
  // exist.
  std::unique_ptr<TfmQL6Main> window;
  bool exposed = false;
};

} // namespace

class UpdateWindowTest : public QObject {
  Q_OBJECT

private slots:
  // Two of the new articles go into the category the archive already has, the third brings a
  // category of its own, so both ways of placing an article are covered.
  void onlineRunAddsTheNewArticlesMarkedNew() {
    UpdateSite site;
    site.addDemo("quicksort.html", "Алгоритмы", "Сортировка", "Быстрая сортировка");
    site.addDemo("binary_search_tree.html", "Алгоритмы", "Деревья", "Дерево поиска");
    site.addDemo("crc32.html", "Сеть", "Контроль", "CRC32");
    // Slow enough for the step-3 picture, well within the time-outs.
    site.publish("location /base/ { limit_rate 200k; }");
    UpdateArchive archive(site.url());
    QVERIFY(archive.exposed);
    // Something in the result list: the dialog clears it when it opens.
    ql::search::AppendResult(*archive.state().tree.top(0)->child(0)->child(0),
                             archive.state().found);
    bool shotTaken = false;
    bool sawFinish = false;
    QString countText, statusText, cancelText;
    whenDialogShown([&](ql::TfmGetNewArticles* dialog) {
      QCOMPARE(dialog->windowTitle(), QStringLiteral("Сервис обновления"));
      QCOMPARE(dialog->size(), QSize(520, 271));
      QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
      QCOMPARE(dialog->pcMain->currentIndex(), 0);
      QVERIFY(!dialog->imDownload->isVisible());
      QVERIFY(!dialog->cbUseProxy->isChecked());
      QVERIFY(dialog->edProxy->isReadOnly());
      QVERIFY(!dialog->lbTwoPoints->isEnabled());
      QVERIFY(archive.state().found.empty());
      // Everything below runs inside the dialog's own event loop.
      auto* watch = new QTimer(dialog);
      // dialog and watch are captured by value because they belong to the outer lambda, which has
      // returned by the time the timer ticks; the references are to locals of the test, which is
      // still waiting in openDialog.
      QObject::connect(watch, &QTimer::timeout, dialog, [&, dialog, watch] {
        // Step 3: the arrow beside lb4 while the articles' files come in.
        if (!shotTaken && dialog->running() && dialog->imDownload->isVisible() &&
            dialog->imDownload->y() > dialog->lb3->y() + dialog->lb3->height()) {
          shoot(dialog, QStringLiteral("update_step3"));
          shotTaken = true;
        }
        if (archive.said("Все новые статьи были загружены!")) {
          watch->stop();
          sawFinish = true;
          countText = dialog->lb_n_from_m->text();
          statusText = dialog->lbStatus->text();
          cancelText = dialog->btCancel->text();
          QTest::mouseClick(dialog->btCancel, Qt::LeftButton);
        }
      });
      watch->start(5);
      // Gives up rather than hang when the run never ends.
      QTimer::singleShot(60000, dialog, [dialog] { dialog->reject(); });
      // The click returns with the run only started, so the caption and the disabled button
      // checked next are those of a run in progress.
      QTest::mouseClick(dialog->btOk, Qt::LeftButton);
      QCOMPARE(dialog->btCancel->text(), QStringLiteral("О&тмена"));
      QVERIFY(!dialog->btOk->isEnabled());
    });
    archive.openDialog();
    QVERIFY(sawFinish);
    QCOMPARE(cancelText, QStringLiteral("За&крыть"));
    QCOMPARE(countText, QStringLiteral("3 из 3"));
    QCOMPARE(statusText, QStringLiteral("Успешная загрузка"));
    QCOMPARE(archive.state().found.topCount(), 3);
    int marked = 0;
    for (int i = 0; i < archive.state().found.topCount(); ++i)
      marked += archive.state().found.top(i)->value(ql::ColState) == "2";
    QCOMPARE(marked, 3);
    const ql::TreeNode* added = archive.state().tree.top(1)->child(0)->child(0);
    QCOMPARE(added->value(ql::ColFileName), std::string("crc32.html"));
    QCOMPARE(added->value(ql::ColState), std::string("2"));
    QVERIFY(shotTaken);
    // The tree: the new articles marked new in their places, and tree.auto.
    ql::TreeList autosave;
    QVERIFY(ql::LoadTreeFile(autosave, archive.base() / "tree.auto").ok);
    QCOMPARE(ql::test::titlesOf(autosave, nullptr),
             (std::vector<std::string>{"Алгоритмы", "Сеть"}));
    QVERIFY(fs::exists(archive.base() / "images/bst.png"));
    QVERIFY(fs::exists(archive.base() / "Proxy.ini"));
  }

  void cancelDuringStep1LetsTheListsFinishAndStopsAtStep2() {
    UpdateSite site;
    site.add({"a.html", "К", "П", "Статья", "<html>a</html>\r\n", {}});
    // Lists that take a while to come.
    for (int i = 0; i < 3000; ++i)
      site.addLinkedLine("a.html|images/padding_" + std::to_string(i) + ".gif");
    // The 3000 padding lines come to 88,890 characters without line ends: 26 fixed ones in each
    // and 10,890 digits. At 40k a second they take over two seconds, so Cancel falls well inside
    // step 1.
    site.publish("location /new/ { limit_rate 40k; }");
    UpdateArchive archive(site.url());
    QString captionAtOnce;
    bool stopped = false;
    whenDialogShown([&](ql::TfmGetNewArticles* dialog) {
      QTest::mouseClick(dialog->btOk, Qt::LeftButton);
      // Sent in the same handler as the start. The caption changes at once, yet the run goes on
      // until the lists are in, so the watch waits for running() to turn false.
      QTest::mouseClick(dialog->btCancel, Qt::LeftButton);
      captionAtOnce = dialog->btCancel->text();
      auto* watch = new QTimer(dialog);
      QObject::connect(watch, &QTimer::timeout, dialog, [&, dialog, watch] {
        if (dialog->running())
          return;
        watch->stop();
        // A stopped run gives the controls back and leaves lb3 in the highlight colour, the sign
        // of the step it had reached.
        stopped = dialog->btOk->isEnabled() && dialog->cbUseProxy->isEnabled() &&
                  dialog->lb3->palette().color(QPalette::WindowText) ==
                      dialog->palette().color(QPalette::Highlight);
        dialog->reject();
      });
      watch->start(5);
      QTimer::singleShot(60000, dialog, [dialog] { dialog->reject(); });
    });
    archive.openDialog();
    QCOMPARE(captionAtOnce, QStringLiteral("За&крыть"));
    QVERIFY(stopped);
    QVERIFY(archive.ui.messages.empty());
    QVERIFY(fs::exists(archive.base() / "new_articles.txt"));
    // Far more than could have come by the time of the click, so the list was read on after
    // Cancel.
    QVERIFY(fs::file_size(archive.base() / "articles_files.txt") > 40000);
    QVERIFY(!fs::exists(archive.base() / "a.html"));
    QVERIFY(archive.state().found.empty());
  }

  void onlineRunFirstRemovesWhatAKilledDownloadLeft() {
    // Nothing answers: the run ends at once, after its clean-up.
    UpdateArchive archive("http://127.0.0.1:9", 0, true);
    // What goes is a dot, the name of a file the update writes, another dot and six characters:
    // .all.zip.a1B2c3 is removed, while .all.zip.a1B2c3d, with seven, stays.
    const std::vector<std::string> leftovers = {
        "base/.new_articles.txt.Ab12Cd", "base/.quicksort.html.x9Y8z7",
        "base/images/.bst.png.Qw12Er", "base/archives/.all.zip.a1B2c3"};
    // A user's files that only look alike: another target in BaseDir, other
    // endings, no leading dot.
    const std::vector<std::string> kept = {"base/.notes.txt.Ab12Cd", "base/images/.bst.png.old",
                                           "base/images/bst.png.Qw12Er",
                                           "base/archives/.all.zip.a1B2c3d"};
    // Written after the window is up, so it is the update and not the program's start that has to
    // remove them.
    for (const auto& name : leftovers)
      archive.dir.write(name, "half");
    for (const auto& name : kept)
      archive.dir.write(name, "mine");
    whenDialogShown([&](ql::TfmGetNewArticles* dialog) {
      auto* watch = new QTimer(dialog);
      QObject::connect(watch, &QTimer::timeout, dialog, [&, dialog, watch] {
        if (dialog->running())
          return;
        watch->stop();
        dialog->reject();
      });
      // The click comes before the watch starts, or a tick could find running() still false and
      // close the dialog before the run began.
      QTest::mouseClick(dialog->btOk, Qt::LeftButton);
      watch->start(5);
      QTimer::singleShot(60000, dialog, [dialog] { dialog->reject(); });
    });
    archive.openDialog();
    QVERIFY(archive.said("Не получилось загрузить информацию о наличии новых статей!"));
    for (const auto& name : leftovers)
      QVERIFY2(!fs::exists(archive.dir / name), name.c_str());
    for (const auto& name : kept)
      QCOMPARE(ql::test::readBytes(archive.dir / name), std::string("mine"));
  }

  void proxyBoxFollowsTheTickAndIsSavedAsTyped() {
    UpdateArchive archive("http://127.0.0.1:9");
    archive.dir.write("base/Proxy.ini", "[Proxy]\r\nHost=proxy.local\r\nPort=abc\r\nUse=TRUE\r\n");
    // Read-only on purpose: the settings must still be saved over it when the dialog closes, as
    // the last comparison shows.
    fs::permissions(archive.base() / "Proxy.ini", fs::perms::owner_read);
    bool editable = false, greyed = false;
    whenDialogShown([&](ql::TfmGetNewArticles* dialog) {
      // TRUE in capitals counts as ticked, and a port that is not a number is shown as it stands.
      editable = dialog->cbUseProxy->isChecked() && !dialog->edProxy->isReadOnly() &&
                 dialog->lbTwoPoints->isEnabled() && dialog->edProxy->text() == "proxy.local" &&
                 dialog->edProxyPort->text() == "abc";
      dialog->edProxyPort->setText(QStringLiteral("3128"));
      dialog->cbUseProxy->click();
      // Clearing the tick locks the fields but keeps their text, so port 3128 is saved together
      // with Use=false.
      greyed = dialog->edProxy->isReadOnly() && dialog->edProxyPort->isReadOnly() &&
               !dialog->lbTwoPoints->isEnabled() && dialog->edProxyPort->text() == "3128";
      QTest::mouseClick(dialog->btCancel, Qt::LeftButton);
    });
    archive.openDialog();
    QVERIFY(editable);
    QVERIFY(greyed);
    QCOMPARE(ql::test::readBytes(archive.base() / "Proxy.ini"),
             std::string("[Proxy]\r\nHost=proxy.local\r\nPort=3128\r\nUse=false\r\n"));
  }

  void onlineRunWithoutTheDownloadModuleSaysSoAndStaysUsable() {
    UpdateArchive archive("http://127.0.0.1:9");
    QVERIFY(archive.exposed);
    const fs::path missing = archive.dir / "lib" / ql::net::kHttpModuleFile;
    // The setting is not tied to this window, so it is put back below; until then the only place
    // named holds no module.
    ql::net::SetHttpModulePlaces({missing});
    bool clicked = false;
    whenDialogShown([&](ql::TfmGetNewArticles* dialog) {
      QTest::mouseClick(dialog->btOk, Qt::LeftButton);
      clicked = true;
      // The refusal is complete when the click returns: no run is going and the controls are in
      // use again.
      QVERIFY(!dialog->running());
      QVERIFY(dialog->btOk->isEnabled());
      QVERIFY(dialog->cbUseProxy->isEnabled());
      QVERIFY(dialog->pcMain->tabBar()->isEnabled());
      dialog->reject();
    });
    archive.openDialog();
    QTRY_VERIFY(clicked);
    ql::net::SetHttpModulePlaces({});
    QCOMPARE(archive.ui.messages.size(), std::size_t{1});
    const std::string& text = archive.ui.messages.front().text;
    QVERIFY2(text.starts_with("Не найден модуль загрузки quillora-http.so"), text.c_str());
    QVERIFY2(text.find(missing.string()) != std::string::npos, text.c_str());
  }

  void notOpenedFromReadOnlyMedia() {
    UpdateArchive archive("http://127.0.0.1:9");
    archive.system.hardDisk = false;
    bool opened = false;
    whenDialogShown([&](ql::TfmGetNewArticles* dialog) {
      opened = true;
      dialog->reject();
    });
    archive.window->action("acGetNewArticles")->trigger();
    QTest::qWait(50);
    QVERIFY(!opened);
    // Using the dialog leaves this file behind, as the first test shows, so its absence is a
    // second sign that the dialog never came up.
    QVERIFY(!fs::exists(archive.base() / "Proxy.ini"));
  }

  void importFromFolderAddsTheListedFilesThatAreThere() {
    UpdateArchive archive("http://127.0.0.1:9");
    for (const char* file : {"x.html", "y.html"})
      archive.dir.write(std::string("base/") + file, "<html>x</html>");
    // Three files are listed but z.html is not there. The counter counts lines handled and ends at
    // 3 of 3, while the message counts only the 2 articles added.
    archive.dir.write("base/new_articles.txt",
                      ql::text::win("x.html|Новая|Раздел|Икс|\r\ny.html|Новая|Раздел|Игрек|\r\n"
                                    "z.html|Новая|Раздел|Зет|\r\n"));
    QString counter;
    whenDialogShown([&](ql::TfmGetNewArticles* dialog) {
      // The page is chosen first, as the same btOk starts either a download or an import. The
      // import is over when the click returns, so the counter can be read at once.
      dialog->pcMain->setCurrentIndex(1);
      QTest::mouseClick(dialog->btOk, Qt::LeftButton);
      counter = dialog->lb_n_from_m2->text();
      QTest::mouseClick(dialog->btCancel, Qt::LeftButton);
    });
    archive.openDialog();
    QCOMPARE(counter, QStringLiteral("3 из 3"));
    QCOMPARE(archive.ui.messages.size(), 1u);
    QCOMPARE(archive.ui.messages[0].text,
             std::string("Найдено и добавлено в архив новых статей: 2"));
    QCOMPARE(archive.ui.messages[0].helpTopic, 88);
    QCOMPARE(archive.state().found.topCount(), 2);
  }
};

QTEST_MAIN(UpdateWindowTest)
#include "update_window_test.moc"
