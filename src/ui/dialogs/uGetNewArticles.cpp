/*
 * Runs the update dialog: one page downloads new articles, the other imports files already in the
 * program's folder. The download runs on a worker thread and reports through UpdateDialogView,
 * while the import runs on the window's own thread. Cancelling sets cancelRequest, which the run
 * looks at from time to time, so closing during a download is put off until the run has ended. The
 * end of the run comes back as a queued call that joins the thread, restores the controls and then
 * closes the window or reports the outcome.
 */
#include "ui/dialogs/uGetNewArticles.h"

#include "core/commands/update/import_folder.h"
#include "core/state/main_state.h"
#include "net/http_module.h"
#include "ui/dialogs/update_dialog_view.h"
#include "ui/widgets/uFormWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

namespace ql {
namespace {

constexpr int kClientWidth = 520;
constexpr int kClientHeight = 271;
constexpr int kHelpTopic = 4;
const char* const kClose = "За&крыть";
// This caption also serves as state: btCancelClick compares the button's text with it to tell
// cancelling from closing.
const char* const kCancel = "О&тмена";

template <typename Widget> Widget* named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QLabel* label(QWidget* parent, const char* name, const char* text, QRect where) {
  auto* result = named(new QLabel(QString::fromUtf8(text), parent), name);
  result->setGeometry(where);
  return result;
}

QLabel* heading(QWidget* parent, const char* name, QRect where) {
  QLabel* result = label(parent, name, "Загрузка файлов", where);
  QFont bold = result->font();
  bold.setBold(true);
  result->setFont(bold);
  return result;
}

// Starts empty on a scale of 0 to 100; ImportBars later replaces the scale of its two bars with
// the number of files.
QProgressBar* bar(QWidget* parent, const char* name, QRect where) {
  auto* result = named(new QProgressBar(parent), name);
  result->setGeometry(where);
  result->setRange(0, 100);
  result->setValue(0);
  result->setTextVisible(false);
  return result;
}

// Shows the progress of a folder import; both bars move together.
class ImportBars : public update::ImportView {
public:
  explicit ImportBars(TfmGetNewArticles& dialog) : dialog_(dialog) {}
  void line(int number, int count, const std::string& fileName) override {
    dialog_.pbNew1->setRange(0, count);
    dialog_.pbNew1->setValue(number);
    dialog_.pbNew2->setRange(0, count);
    dialog_.pbNew2->setValue(number);
    // The import holds the window's thread, so pending events are handled here to keep the window
    // alive. Clicks arrive here too, which is why importFromFolder disables both buttons first.
    QApplication::processEvents();
    dialog_.lbFName->setText(QString::fromStdString(fileName));
    dialog_.lb_n_from_m2->setText(QStringLiteral("%1 из %2").arg(number).arg(count));
    // Draws the new texts at once; otherwise they would wait for the next round of events.
    dialog_.lbFName->repaint();
    dialog_.lb_n_from_m2->repaint();
  }

private:
  TfmGetNewArticles& dialog_;
};

} // namespace

// The state and the ui are kept by reference and must outlive the dialog, while the settings are
// its own copy.
TfmGetNewArticles::TfmGetNewArticles(MainState& state, Ui& ui, update::UpdateSettings settings,
                                     bool hardDisk, QWidget* parent)
    : QDialog(parent), state_(state), ui_(ui), settings_(std::move(settings)), hardDisk_(hardDisk) {
  setObjectName(QStringLiteral("fmGetNewArticles"));
  setWindowTitle(QStringLiteral("Сервис обновления"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(kClientWidth, kClientHeight);

  pcMain = named(new QTabWidget(this), "pcMain");
  pcMain->setGeometry(6, 6, kClientWidth - 12, 222);
  TabSheet1 = named(new QWidget, "TabSheet1");
  TabSheet2 = named(new QWidget, "TabSheet2");
  // The online page must stay at index 0, since btOkClick chooses the kind of run by it.
  pcMain->addTab(TabSheet1, QStringLiteral("Загрузка с Интернета"));
  pcMain->addTab(TabSheet2, QStringLiteral("Загрузка из каталога программы"));
  buildPage1();
  buildPage2();

  btOk = named(new QPushButton(QStringLiteral("&Загрузить"), this), "btOk");
  btOk->setGeometry(272, 238, 75, 25);
  btOk->setDefault(true);
  btCancel = named(new QPushButton(QString::fromUtf8(kClose), this), "btCancel");
  btCancel->setGeometry(354, 238, 75, 25);
  form::Button help;
  help.caption = "&Справка";
  help.helpTopic = kHelpTopic;
  btHelp = form::HelpButton(help, this);
  btHelp->setGeometry(436, 238, 75, 25);
  pcMain->setCurrentIndex(0);

  connect(btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
  connect(btCancel, &QPushButton::clicked, this, [this] { btCancelClick(); });
  connect(cbUseProxy, &QCheckBox::toggled, this, [this](bool on) {
    // The address and port typed so far are saved before the switch, because showProxyBox writes
    // both fields again from proxy_.
    form::Read(proxy_.edProxy, edProxy);
    form::Read(proxy_.edProxyPort, edProxyPort);
    proxy_.setUseProxy(on);
    showProxyBox();
  });

  // Showing: the proxy settings, then the result list cleared and shown.
  const QPalette colours = palette();
  // Drops the alpha byte and keeps red, green and blue: FFF0F0F0 in hex becomes F0F0F0.
  proxy_.colours = {colours.color(QPalette::Base).rgb() & 0xFFFFFF,
                    colours.color(QPalette::Text).rgb() & 0xFFFFFF,
                    colours.color(QPalette::Button).rgb() & 0xFFFFFF};
  proxy_.load(state_.baseDir);
  showProxyBox();
  update::StartUpdateResults(state_);
}

TfmGetNewArticles::~TfmGetNewArticles() {
  // Only reached with a run going when the window is torn down without a
  // close: the run ends at its next cancel check.
  cancelRequest = true;
  // Destroying a std::thread that is still joinable ends the program, and the worker uses members
  // of this object. After a normal end onlineRunEnded has already joined it and this is skipped.
  if (worker_.joinable())
    worker_.join();
}

void TfmGetNewArticles::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centres the window in the part of the screen free of taskbars. On an area of 1920 by 1040 at
  // the origin, the 520 by 271 window goes to 959 - 259 = 700 and 519 - 135 = 384.
  if (const QScreen* screen = this->screen())
    move(screen->availableGeometry().center() - rect().center());
}

void TfmGetNewArticles::buildPage1() {
  lb2 = label(TabSheet1, "lb2", "Загрузка системных файлов с информацией о новых статьях",
              {36, 14, 200, 44});
  lb3 = label(TabSheet1, "lb3", "Формирование списка незагруженных статей", {36, 72, 200, 44});
  lb4 = label(TabSheet1, "lb4",
              "Загрузка новых статей и связанных с ними файлов, добавление в архив проекта",
              {36, 130, 200, 44});
  for (QLabel* step : {lb2, lb3, lb4})
    step->setWordWrap(true);
  imDownload = named(new QLabel(TabSheet1), "imDownload");
  imDownload->setGeometry(8, 24, 24, 24);
  imDownload->setPixmap(style()->standardIcon(QStyle::SP_ArrowRight).pixmap(24, 24));
  // Stays hidden until StepIndicator is called for the first time.
  imDownload->hide();

  gbFiles = named(new QGroupBox(TabSheet1), "gbFiles");
  gbFiles->setGeometry(246, 4, 252, 184);
  heading(gbFiles, "lbFilesHeading", {10, 6, 232, 16});
  lbCurFileName = label(gbFiles, "lbCurFileName", "", {10, 26, 160, 16});
  lb_n_from_m = label(gbFiles, "lb_n_from_m", "", {170, 26, 72, 16});
  lb_n_from_m->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  pbDownload = bar(gbFiles, "pbDownload", {10, 46, 232, 14});
  pbCurFile = bar(gbFiles, "pbCurFile", {10, 66, 232, 14});
  lbStatus = label(gbFiles, "lbStatus", "", {10, 86, 232, 16});
  bvLine = named(new QFrame(gbFiles), "bvLine");
  bvLine->setFrameShape(QFrame::HLine);
  bvLine->setFrameShadow(QFrame::Sunken);
  bvLine->setGeometry(10, 108, 232, 4);
  cbUseProxy = named(new QCheckBox(QStringLiteral("Использовать прокси"), gbFiles), "cbUseProxy");
  cbUseProxy->setGeometry(10, 118, 232, 20);
  edProxy = named(new QLineEdit(gbFiles), "edProxy");
  edProxy->setGeometry(10, 144, 160, 22);
  lbTwoPoints = label(gbFiles, "lbTwoPoints", ":", {174, 147, 8, 16});
  edProxyPort = named(new QLineEdit(gbFiles), "edProxyPort");
  edProxyPort->setGeometry(184, 144, 58, 22);
}

// Labels and bars here are updated by ImportBars during a folder import.
void TfmGetNewArticles::buildPage2() {
  Label1 = label(TabSheet2, "Label1",
                 "Если у вас нет выхода в Интернет, вы можете самостоятельно скачивать архивы "
                 "новых статей с сайта проекта и так же самостоятельно распаковывать их в каталог "
                 "программы Quillora. Программа в свою очередь предоставляет сервис, который сам "
                 "отыщет новые файлы и добавит на них ссылки в дерево статей",
                 {10, 8, 484, 76});
  Label1->setWordWrap(true);
  heading(TabSheet2, "lbImportHeading", {10, 92, 484, 16});
  lbFName = label(TabSheet2, "lbFName", "", {10, 114, 380, 16});
  lb_n_from_m2 = label(TabSheet2, "lb_n_from_m2", "", {394, 114, 100, 16});
  lb_n_from_m2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  pbNew1 = bar(TabSheet2, "pbNew1", {10, 136, 484, 14});
  pbNew2 = bar(TabSheet2, "pbNew2", {10, 156, 484, 14});
}

void TfmGetNewArticles::showProxyBox() {
  {
    // Without the blocker, a changed check mark would emit toggled, and that handler would read
    // the old field texts into proxy_ before the loaded ones were shown.
    const QSignalBlocker quiet(cbUseProxy);
    cbUseProxy->setChecked(proxy_.useProxy);
  }
  form::Show(proxy_.edProxy, edProxy);
  form::Show(proxy_.lbTwoPoints, lbTwoPoints);
  form::Show(proxy_.edProxyPort, edProxyPort);
}

void TfmGetNewArticles::StepIndicator(int step) {
  // No processing of pending events here: the run has a thread of its own,
  // and the next step's call, already queued, would run inside this one and
  // be undone by it.
  imDownload->show();
  // Steps count from 1, so step 2 highlights lb3 and sets the other two back to the normal text
  // colour.
  QLabel* const labels[] = {lb2, lb3, lb4};
  for (int i = 0; i < 3; ++i) {
    QPalette colours = labels[i]->palette();
    colours.setColor(QPalette::WindowText,
                     palette().color(i + 1 == step ? QPalette::Highlight : QPalette::WindowText));
    labels[i]->setPalette(colours);
  }
  // A step outside 1 to 3 moves the arrow to the nearest label, though no label is highlighted
  // then.
  const QLabel* current = labels[std::clamp(step, 1, 3) - 1];
  // Centres the arrow on the label's height: for step 1 that is 14 + (44 - 24) / 2 = 24.
  imDownload->move(imDownload->x(), current->y() + (current->height() - imDownload->height()) / 2);
  for (QWidget* widget : {static_cast<QWidget*>(imDownload), static_cast<QWidget*>(lb2),
                          static_cast<QWidget*>(lb3), static_cast<QWidget*>(lb4)})
    widget->repaint();
}

// Undoes what startOnlineRun did to the buttons and the proxy check box; the tab bar is enabled
// separately by the callers.
void TfmGetNewArticles::restoreButtons() {
  btOk->setEnabled(true);
  cbUseProxy->setEnabled(true);
  btCancel->setText(QString::fromUtf8(kClose));
}

void TfmGetNewArticles::btOkClick() {
  form::Read(proxy_.edProxy, edProxy);
  form::Read(proxy_.edProxyPort, edProxyPort);
  // The page may not change during the run; its controls stay readable
  // rather than greyed as a disabled page control would draw them.
  pcMain->tabBar()->setEnabled(false);
  if (pcMain->currentIndex() == 0) {
    startOnlineRun();
    return; // the pages come back when the run ends
  }
  // The import returns when it is finished, so the tab bar can be enabled right after it.
  importFromFolder();
  pcMain->tabBar()->setEnabled(true);
}

// Everything the worker needs is prepared on the window's thread before the thread starts. The
// proxy is set just when the box is checked; otherwise http.proxy keeps its default.
void TfmGetNewArticles::startOnlineRun() {
  HttpSettings http;
  if (proxy_.useProxy)
    http.proxy = HttpProxy{edProxy->text().toStdString(),
                           update::ProxyPortNumber(edProxyPort->text().toStdString())};
  http.maxFileBytes = settings_.maxFileBytes;
  try {
    // Done before any button changes, so a failure needs nothing but the tab bar put back.
    http_ = net::LoadInstalledHttpClient();
  } catch (const std::exception& error) {
    // No run without a client: the dialog stays as it was.
    ui_.message(MessageKind::Error, error.what(), MessageButtons::Ok, 0);
    pcMain->tabBar()->setEnabled(true);
    return;
  }
  http_->configure(http);
  view_ = std::make_unique<UpdateDialogView>(*this, settings_.cancelWaitMs);
  btOk->setEnabled(false);
  cbUseProxy->setEnabled(false);
  btCancel->setText(QString::fromUtf8(kCancel));
  // Must be cleared before the thread starts, or a cancel left from an earlier run would stop this
  // one.
  cancelRequest = false;
  worker_ = std::thread([this] {
    // What a killed run left, as the command line does: only the archive's
    // writer may, or another program's download would lose its body.
    if (state_.holdsArchiveLock)
      update::RemoveDownloadLeftovers(state_.baseDir);
    // The worker writes run_, and the window's thread reads it after the join, so the two don't
    // touch it at the same time.
    run_ = update::RunOnlineUpdate(state_, *http_, *view_, settings_);
    // Queued so that onlineRunEnded runs on the window's thread; called directly it would run on
    // the worker, which can't join itself.
    QMetaObject::invokeMethod(
        this, [this] { onlineRunEnded(); }, Qt::QueuedConnection);
  });
}

void TfmGetNewArticles::onlineRunEnded() {
  // The wait is short, since posting this call was the worker's last step. It comes first because
  // the client and run_ may be touched once the worker is finished.
  worker_.join();
  http_.reset(); // the connection closes with the run
  restoreButtons();
  pcMain->tabBar()->setEnabled(true);
  // A value of zero or more means that a close was requested during the run; it is carried out
  // now, and the outcome is not reported.
  if (closeResult_ >= 0) {
    done(closeResult_);
    return;
  }
  update::ReportUpdateOutcome(run_, ui_);
}

// Both buttons stay disabled throughout, since ImportBars handles events in the middle of the
// import and a click could start a second one.
void TfmGetNewArticles::importFromFolder() {
  btCancel->setEnabled(false);
  btOk->setEnabled(false);
  ImportBars bars(*this);
  update::ImportFromFolder(state_, bars, ui_);
  // The callback is optional; an empty one is skipped.
  if (resultsChanged)
    resultsChanged();
  btCancel->setEnabled(true);
  btOk->setEnabled(true);
}

void TfmGetNewArticles::btCancelClick() {
  // During a run the first click asks it to stop and changes the caption back. A second click then
  // goes to reject, and done holds the close until the run has ended.
  if (btCancel->text() == QString::fromUtf8(kCancel)) {
    cancelRequest = true;
    btCancel->setText(QString::fromUtf8(kClose));
    return;
  }
  reject();
}

// QDialog's accept and reject both end up here, as does the window's close button through reject.
// While a run is going the result is stored and the window stays open; onlineRunEnded calls this
// again with it.
void TfmGetNewArticles::done(int result) {
  if (running()) {
    // The window waits for the run: it stops at its next cancel check.
    cancelRequest = true;
    closeResult_ = result;
    return;
  }
  // Proxy settings are saved on any close, whatever the result, provided hardDisk_ is set. An
  // error while saving is shown, but the window still closes.
  if (hardDisk_) {
    form::Read(proxy_.edProxy, edProxy);
    form::Read(proxy_.edProxyPort, edProxyPort);
    try {
      update::SaveProxySettings(state_.baseDir, proxy_.settings());
    } catch (const std::exception& error) {
      ui_.message(MessageKind::Error, error.what(), MessageButtons::Ok, 0);
    }
  }
  QDialog::done(result);
}

} // namespace ql
