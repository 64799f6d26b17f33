#include "core/catalogue/menu_list.h"
#include "core/catalogue/tree_file.h"
#include "core/catalogue/tree_ops.h"
#include "core/text/cp1251.h"
#include "core/viewer/location.h"
#include "reader_window.h"
#include "support/life_fakes.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "ui/mainwindow/uQL6Main.h"
#include "ui/qt/qt_browser.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTreeView>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace fs = std::filesystem;
using ql::test::kLoad;
using ql::test::Reader;

namespace {

// A page that tries to read a secret beside the archive, directly and through
// links inside it, and the archive's own list; each attempt's answer is
// written into #out.
constexpr const char* kProbePage = R"(<html><head><title>Probe</title></head><body>
<img id="pic" src="images/quicksort.png"><pre id="out"></pre><script>
var outside = 'OUTSIDE';
function put(name, text) { document.getElementById('out').textContent += name + '=' + text + '\n'; }
function xhr(name, url) { return new Promise(function(done) {
  var r = new XMLHttpRequest();
  r.onload = function() { put(name, r.responseText); done(); };
  r.onerror = function() { put(name, 'refused'); done(); };
  try { r.open('GET', url); r.send(); } catch (e) { put(name, 'refused'); done(); } }); }
function get(name, url) { return fetch(url).then(function(r) { return r.text(); })
  .then(function(t) { put(name, t); }, function() { put(name, 'refused'); }); }
function frame(name, url) { return new Promise(function(done) {
  var f = document.createElement('iframe');
  f.onload = function() { var t = 'refused';
    try { t = f.contentDocument.body.textContent || 'refused'; } catch (e) {} put(name, t); done(); };
  f.src = url; document.body.appendChild(f); }); }
var pic = document.getElementById('pic');
var shown = pic.complete ? Promise.resolve() : new Promise(function(done) { pic.onload = done; pic.onerror = done; });
Promise.all([xhr('xhr', outside + 'secret.txt'), xhr('xhr-link', 'link.txt'),
  get('fetch', outside + 'secret.txt'), get('fetch-link', 'link.txt'),
  get('fetch-folder-link', 'linkdir/secret.txt'), get('fetch-list', 'menu.list'),
  frame('frame', outside + 'secret.html'), frame('frame-link', 'link.txt'),
  frame('frame-folder-link', 'linkdir/secret.html'), shown])
  .then(function() { document.documentElement.dataset.done = '1'; });
</script></body></html>)";

constexpr const char* kMailPage = R"(<html><head><title>Mail</title></head><body>
<a id="mail" href="mailto:author@example.org?subject=Hello"
   style="position:absolute;left:0;top:0;width:300px;height:150px">mail</a><script>
requestAnimationFrame(function() { requestAnimationFrame(function() {
  document.documentElement.dataset.painted = '1'; }); });
</script></body></html>)";

// Stands for the mail program: what the shell was asked to open.
class MailCatcher : public QObject {
  Q_OBJECT
public:
  Q_INVOKABLE void open(const QUrl& url) { opened << url; }
  QList<QUrl> opened;
};

} // namespace

class ViewerWindowTest : public QObject {
  Q_OBJECT

private slots:
  void openArticleFromTheTree() {
    Reader reader;
    fs::create_directories(reader.base / "notes");
    reader.dir.write("base/notes/quicksort.txt", ql::text::win("Разбиение Хоара\r\nсм. стр. 2"));
    QTRY_COMPARE_WITH_TIMEOUT(reader.window->findChild<QComboBox*>("cbURLs")->currentText(),
                              QStringLiteral("about:blank"), kLoad);
    reader.open("quicksort.html");
    QVERIFY(reader.shows("quicksort.html"));
    // The widgets wait for the end of the load; then they all show it.
    auto* box = reader.window->findChild<QComboBox*>("cbURLs");
    const QString location =
        ql::LocationToQString(ql::ArticleLocation(reader.base, "quicksort.html"));
    QCOMPARE(box->currentText(), location);
    QCOMPARE(box->itemText(0), location);
    QVERIFY(!reader.window->findChild<QProgressBar*>("pnProgress")->isVisible());
    QVERIFY(reader.window->findChild<QLabel*>("pnArticlesCount")->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(reader.window->action("acBack")->isEnabled(), kLoad);
    ql::TreeNode* article = reader.article("quicksort.html");
    QCOMPARE(article->value(ql::ColLook), std::string("yes"));
    QCOMPARE(reader.window->state().tree.selectedCount(), 1);
    QCOMPARE(reader.window->state().tree.selected(0), article);
    auto* note = reader.window->findChild<QPlainTextEdit*>("seNote");
    QCOMPARE(note->toPlainText(), QStringLiteral("Разбиение Хоара\nсм. стр. 2"));
    QVERIFY(reader.window->findChild<QSplitter*>("SplitterNote")->sizes().value(1) > 50);
    QCOMPARE(reader.evaluate("document.title"), reader.title("quicksort.html"));
    QVERIFY(reader.window->action("acNoteDelete")->isEnabled());
    const QString shot = qEnvironmentVariable("QUILLORA_SCREENSHOT");
    if (!shot.isEmpty()) {
      QTest::qWait(500);
      reader.window->grab().save(shot);
    }
    reader.window->close();
  }

  void backAndForwardThroughThreePages() {
    Reader reader;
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
    QCOMPARE(history.index, 2);
    reader.window->close();
  }

  void bodyBorderIsOffWithPageScriptsOnAndOff_data() {
    QTest::addColumn<bool>("pageScripts");
    QTest::newRow("scripts on") << true;
    QTest::newRow("scripts off") << false;
  }

  void bodyBorderIsOffWithPageScriptsOnAndOff() {
    QFETCH(bool, pageScripts);
    Reader reader;
    reader.web()->page()->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled,
                                                   pageScripts);
    for (const char* file : {"quicksort.html", "merge_sort.html"}) {
      reader.open(file);
      QVERIFY(reader.shows(file));
      // Read in the program's world, which runs either way.
      QString border;
      reader.web()->page()->runJavaScript(
          QStringLiteral("document.body.style.borderStyle"), QWebEngineScript::ApplicationWorld,
          [&](const QVariant& value) { border = value.toString(); });
      QTRY_COMPARE_WITH_TIMEOUT(border, QStringLiteral("none"), kLoad);
    }
    reader.window->close();
  }

  void aSlowPageShowsItsAddressBeforeItEnds() {
    // A web server of the test's own that answers when told.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> clients;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
      while (QTcpSocket* client = server.nextPendingConnection())
        clients << client;
    });
    Reader reader;
    auto* box = reader.window->findChild<QComboBox*>("cbURLs");
    // The blank page's load has ended: its end would reopen it over a new address.
    QTRY_COMPARE_WITH_TIMEOUT(reader.window->state().viewer.currentUrl, std::string("about:blank"),
                              kLoad);
    QAction* back = reader.window->action("acBack");
    reader.window->updateActions();
    QVERIFY(!back->isEnabled());
    const QString slow = QStringLiteral("http://127.0.0.1:%1/slow.html").arg(server.serverPort());
    reader.go(slow.toStdString());
    QTRY_COMPARE_WITH_TIMEOUT(box->itemText(0), slow, kLoad);
    QTRY_VERIFY_WITH_TIMEOUT(back->isEnabled(), kLoad);
    QTRY_VERIFY_WITH_TIMEOUT(!clients.isEmpty(), kLoad);
    QVERIFY(reader.web()->page()->isLoading());

    const QByteArray page = "<html><head><title>Slow</title></head><body>slow</body></html>";
    for (QTcpSocket* client : clients) {
      client->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n"
                    "Content-Length: " +
                    QByteArray::number(page.size()) + "\r\n\r\n" + page);
      client->disconnectFromHost();
    }
    QTRY_COMPARE_WITH_TIMEOUT(reader.window->state().viewer.currentUrl, slow.toStdString(), kLoad);
    QCOMPARE(reader.web()->title(), QStringLiteral("Slow"));
    QCOMPARE(box->currentText(), slow);
    QCOMPARE(box->itemText(0), slow);
    reader.window->close();
  }

  void missingFileShowsTheWarning() {
    Reader reader;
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
    QTRY_VERIFY_WITH_TIMEOUT(result->text().startsWith(QStringLiteral("1 из ")), kLoad);
    find->setText(QStringLiteral("несуществующееслово"));
    emit find->returnPressed();
    QTRY_COMPARE_WITH_TIMEOUT(result->text(), QStringLiteral("Не найдено"), kLoad);
    reader.window->close();
  }

  void craftedPageReadsNothingOutsideTheArchive() {
    Reader reader;
    const fs::path outside = reader.dir / "outside";
    reader.dir.write("outside/secret.txt", "TOPSECRET");
    reader.dir.write("outside/secret.html", "<html><body>TOPSECRET</body></html>");
    fs::create_symlink(outside / "secret.txt", reader.base / "link.txt");
    fs::create_symlink(outside, reader.base / "linkdir");
    std::string probe = kProbePage;
    probe.replace(probe.find("OUTSIDE"), 7, "file://" + outside.string() + "/");
    reader.dir.write("base/probe.html", probe);
    QTRY_COMPARE_WITH_TIMEOUT(reader.window->findChild<QComboBox*>("cbURLs")->currentText(),
                              QStringLiteral("about:blank"), kLoad);
    QList<QUrl> ended;
    QObject::connect(reader.web()->page(), &QWebEnginePage::loadingChanged, reader.window.get(),
                     [&](const QWebEngineLoadingInfo& info) {
                       if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                         ended << info.url();
                     });
    reader.go(reader.base / "probe.html");
    QVERIFY(reader.flagged("done"));
    const QString answers = reader.evaluate("document.getElementById('out').textContent");
    QVERIFY2(!answers.contains("TOPSECRET"), qPrintable(answers));
    for (const char* attempt : {"xhr", "xhr-link", "fetch", "fetch-link", "fetch-folder-link",
                                "fetch-list", "frame", "frame-link", "frame-folder-link"})
      QVERIFY2(answers.contains(QString::fromLatin1(attempt) + "=refused\n"), attempt);
    QVERIFY(reader.evaluate("String(document.getElementById('pic').naturalWidth)").toInt() > 0);

    // The page's own navigations out of the archive and to other schemes.
    const QUrl refused[] = {QUrl::fromLocalFile(QString::fromStdString(outside / "secret.html")),
                            QUrl::fromLocalFile(QString::fromStdString(reader.base / "link.txt")),
                            QUrl(QStringLiteral("quillora-evil:TOPSECRET"))};
    const ql::ViewerState& viewer = reader.window->state().viewer;
    const std::vector<std::string> listed = viewer.address.items;
    for (const QUrl& url : refused) {
      reader.evaluate("location.href = '" + url.toString(QUrl::FullyEncoded) + "'; ''");
      QVERIFY2(QTest::qWaitFor([&] { return ended.contains(url); }, kLoad),
               qPrintable(url.toString()));
      QCOMPARE(viewer.address.items, listed);
    }
    reader.evaluate("location.href = 'data:text/html,TOPSECRET'; ''");
    reader.evaluate("location.href = 'javascript:void(document.title=\"TOPSECRET\")'; ''");
    reader.evaluate("location.href = 'quicksort.html'; ''");
    QVERIFY(reader.shows("quicksort.html"));
    const std::vector<std::string> addresses = {ql::ArticleLocation(reader.base, "quicksort.html"),
                                                ql::ArticleLocation(reader.base, "probe.html"),
                                                "about:blank"};
    QCOMPARE(viewer.address.items, addresses);
    for (const std::string& entry : viewer.history.entries)
      QVERIFY2(entry == "about:blank" || ql::SameLocation(entry, addresses[0]) ||
                   ql::SameLocation(entry, addresses[1]),
               entry.c_str());
    reader.window->close();
    const std::string form = ql::test::readBytes(reader.base / "form.ini");
    QVERIFY(form.find("probe.html") != std::string::npos);
    for (const char* stolen : {"TOPSECRET", "outside", "link.txt", "quillora-evil"})
      QVERIFY2(form.find(stolen) == std::string::npos, stolen);
  }

  void mailLinkGoesToTheMailProgram() {
    Reader reader;
    MailCatcher mail;
    QDesktopServices::setUrlHandler("mailto", &mail, "open");
    reader.dir.write("base/mail.html", kMailPage);
    QTRY_COMPARE_WITH_TIMEOUT(reader.window->findChild<QComboBox*>("cbURLs")->currentText(),
                              QStringLiteral("about:blank"), kLoad);
    reader.go(reader.base / "mail.html");
    QVERIFY(reader.flagged("painted"));
    const ql::ViewerState before = reader.window->state().viewer;
    const QString caption = reader.caption();
    // A script may not start the mail program; a click does.
    reader.evaluate("location.href = 'mailto:script@example.org'; ''");
    const QStringList box = reader
                                .evaluate("(function() { var r = "
                                          "document.getElementById('mail')."
                                          "getBoundingClientRect(); return (r.left + r.width / "
                                          "2) + ',' + (r.top + r.height / 2); })()")
                                .split(',');
    QCOMPARE(box.size(), 2);
    const QPoint centre(qRound(box[0].toDouble()), qRound(box[1].toDouble()));
    QTest::mouseClick(reader.web()->focusProxy(), Qt::LeftButton, {}, centre);
    QTRY_VERIFY_WITH_TIMEOUT(!mail.opened.isEmpty(), kLoad);
    QCOMPARE(mail.opened, QList<QUrl>{QUrl("mailto:author@example.org?subject=Hello")});
    const ql::ViewerState& after = reader.window->state().viewer;
    QCOMPARE(after.address.items, before.address.items);
    QCOMPARE(after.address.text, before.address.text);
    QCOMPARE(after.history.entries, before.history.entries);
    QCOMPARE(after.history.index, before.history.index);
    QCOMPARE(after.currentUrl, before.currentUrl);
    QCOMPARE(reader.caption(), caption);
    QCOMPARE(reader.web()->url(),
             QUrl::fromLocalFile(QString::fromStdString(reader.base / "mail.html")));
    QDesktopServices::unsetUrlHandler("mailto");
    reader.window->close();
  }
};

QTEST_MAIN(ViewerWindowTest)
#include "viewer_window_test.moc"
