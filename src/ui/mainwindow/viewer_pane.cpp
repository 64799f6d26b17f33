/*
 * Shows a page with its address box, find bar and note panel, and turns user actions and browser
 * events into ql functions that work on the shared state. Commands go through guard_: run shows
 * the new state at once, while navigate leaves the display to a short timer, so that a page which
 * opens quickly is shown in one step. Browser events arrive through events_ and change the state.
 * showState then refreshes the address box and emits stateChanged for the frame.
 */
#include "ui/mainwindow/viewer_pane.h"

#include "core/commands/viewer/font_size.h"
#include "core/commands/viewer/navigation.h"
#include "core/commands/viewer/notes.h"
#include "core/text/cp1251.h"
#include "ui/dialogs/uBrowserOptions.h"
#include "ui/mainwindow/find_bar.h"
#include "ui/mainwindow/layout_helpers.h"
#include "ui/mainwindow/page_source_window.h"
#include "ui/qt/qt_browser.h"
#include "ui/widgets/uAddressItemDelegate.h"
#include "ui/widgets/uTreeIcons.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// Longer than the engine takes to open an archive page, short enough to
// pass for at once on a slow one.
constexpr int kShowLaterMs = 100;

} // namespace

ViewerPane::ViewerPane(ql::MainState& state, ql::Ui& ui, ql::FileDialogs& dialogs,
                       CommandGuard guard, QWidget* parent)
    : QWidget(parent), state_(state), ui_(ui), dialogs_(dialogs), guard_(guard) {
  setObjectName(QStringLiteral("pnMain"));
  WebBrowser = new QWebEngineView;
  WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
  pnFind = new FindBar(WebBrowser);

  dxDockNote = new QToolBar(QStringLiteral("Примечание"));
  dxDockNote->setObjectName(QStringLiteral("dxDockNote"));
  dxDockNote->setMovable(false);
  dxDockNote->setIconSize(QSize(16, 16));
  seNote = new QPlainTextEdit;
  seNote->setObjectName(QStringLiteral("seNote"));
  pnNote = stack({dxDockNote, seNote});
  pnNote->setObjectName(QStringLiteral("pnNote"));

  SplitterNote = new QSplitter(Qt::Vertical);
  SplitterNote->setObjectName(QStringLiteral("SplitterNote"));
  SplitterNote->addWidget(WebBrowser);
  SplitterNote->addWidget(pnNote);
  // The browser cannot be dragged shut, and through its stretch factor it gets the extra height
  // when the window grows.
  SplitterNote->setCollapsible(0, false);
  SplitterNote->setStretchFactor(0, 1);
  SplitterNote->setSizes({300, state_.viewer.note.panelHeight});
  connect(SplitterNote, &QSplitter::splitterMoved, this, &ViewerPane::notePanelMoved);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(pnFind);
  column->addWidget(SplitterNote, 1);

  // The callbacks are filled in before browser_ is made, because its constructor is given events_.
  // They use browser_, noteView_ and showLater_, which must be in place before the first page
  // loads.
  events_.onBeforeNavigate = [this](const std::string& at) { navigationStarts(at); };
  events_.onNavigateComplete = [this](const std::string& at) { navigationEnded(at); };
  events_.onDocumentComplete = [this] { ql::DocumentComplete(*browser_); };
  events_.onStatusTextChange = [this](const std::string& text) { statusTextChanged(text); };
  events_.onProgressChange = [this](int progress, int maximum) {
    progressChanged(progress, maximum);
  };
  showLater_ = new QTimer(this);
  showLater_->setSingleShot(true);
  showLater_->setInterval(kShowLaterMs);
  connect(showLater_, &QTimer::timeout, this, &ViewerPane::showState);
  browser_ = new ql::QtBrowser(WebBrowser, events_);
  browser_->setBaseDir(state_.baseDir);
  buildAddressBox();
  buildHistoryMenus();
  buildNotes();
  watchDownloads();
  // The printer is freed before the message is shown, so that a new print is not refused while the
  // message is open.
  connect(WebBrowser, &QWebEngineView::printFinished, this, [this](bool printed) {
    printer_.reset();
    if (!printed)
      ui_.message(ql::MessageKind::Warning, "Не удалось напечатать страницу.",
                  ql::MessageButtons::Ok, 0);
  });
  applyBrowserOptions();
}

// Members and child widgets are destroyed only after this body, so deleting the view here puts it
// first. It takes itself out of its parent when deleted and is therefore not freed twice.
ViewerPane::~ViewerPane() {
  // The browser reports to events_ and the state until it is gone.
  delete WebBrowser;
}

void ViewerPane::buildAddressBox() {
  cbURLs = new QComboBox;
  cbURLs->setObjectName(QStringLiteral("cbURLs"));
  cbURLs->setEditable(true);
  cbURLs->setMinimumWidth(260);
  cbURLs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The list comes from the state through showAddress, so the box must not add typed entries by
  // itself.
  cbURLs->setInsertPolicy(QComboBox::NoInsert);
  auto* completer = new QCompleter(cbURLs->model(), cbURLs);
  // The popup offers the whole list and not just the entries that match the typed text.
  completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  cbURLs->setCompleter(completer);
  cbURLs->view()->setItemDelegate(new AddressItemDelegate(cbURLs));
  // The drop-down list and the completer's popup are separate views, so each needs a delegate of
  // its own.
  completer->popup()->setItemDelegate(new AddressItemDelegate(completer->popup()));
  // Typing or picking an entry of the list goes there.
  auto changed = [this](const QString& text) {
    run([&] { ql::AddressTextChanged(state_, *browser_, ql::LocationFromQString(text)); });
  };
  // These signals come from the user's input and not from setEditText or addItems, so showAddress
  // does not set off this handler.
  connect(cbURLs->lineEdit(), &QLineEdit::textEdited, this, changed);
  connect(cbURLs, &QComboBox::textActivated, this, changed);
  connect(completer, qOverload<const QString&>(&QCompleter::activated), this, changed);
  // While the popup is open it receives the key presses itself, so eventFilter has to watch both.
  cbURLs->lineEdit()->installEventFilter(this);
  completer->popup()->installEventFilter(this);
}

void ViewerPane::buildHistoryMenus() {
  pmHistoryBack = new QMenu(this);
  pmHistoryBack->setObjectName(QStringLiteral("pmHistoryBack"));
  pmHistoryForward = new QMenu(this);
  pmHistoryForward->setObjectName(QStringLiteral("pmHistoryForward"));
  // Filling at the moment of opening means the menus need no upkeep when the history changes.
  connect(pmHistoryBack, &QMenu::aboutToShow, this,
          [this] { fillHistoryMenu(pmHistoryBack, true); });
  connect(pmHistoryForward, &QMenu::aboutToShow, this,
          [this] { fillHistoryMenu(pmHistoryForward, false); });
}

void ViewerPane::buildNotes() {
  noteView_ = std::make_unique<NotePanelView>(SplitterNote, dxDockNote, seNote);
  // The note panel shrinks to 2 pixels while it is not needed.
  pnNote->setMinimumHeight(ql::kCollapsedNoteHeight);
  QFont mono(QStringLiteral("Courier New"));
  mono.setStyleHint(QFont::TypeWriter);
  // This replaces the family given above, so Courier New is repeated and the system's fixed font
  // follows as the fallback.
  mono.setFamilies({QStringLiteral("Courier New"),
                    QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
  seNote->setFont(mono);
  seNote->setFrameShape(QFrame::NoFrame);
  seNote->setLineWrapMode(QPlainTextEdit::NoWrap);
  dxDockNote->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(seNote, &QPlainTextEdit::textChanged, this, [this] {
    // Typing does not go through run, so it refreshes neither the address box nor the title; the
    // frame only hears noteEdited and renews its actions.
    ql::NoteEdited(state_, *noteView_);
    emit noteEdited();
  });
}

void ViewerPane::watchDownloads() {
  // A failed save of the page is told; other downloads are not taken.
  connect(WebBrowser->page()->profile(), &QWebEngineProfile::downloadRequested, this,
          [this](QWebEngineDownloadRequest* download) {
            // The engine accepts a save started by savePage on its own. Requests of other kinds
            // stay without accept() and are cancelled.
            if (!download->isSavePageDownload())
              return;
            connect(download, &QWebEngineDownloadRequest::stateChanged, this,
                    [this](QWebEngineDownloadRequest::DownloadState state) {
                      if (state == QWebEngineDownloadRequest::DownloadInterrupted)
                        ui_.message(ql::MessageKind::Error, "Не удалось сохранить HTML-страницу!",
                                    ql::MessageButtons::Ok, 42);
                    });
          });
}

// The note panel is pane 1 of the splitter; value(1) gives 0 if there is no such pane.
int ViewerPane::noteHeight() const {
  return SplitterNote->sizes().value(1);
}

void ViewerPane::setNoteHeight(int height) {
  noteView_->setPanelHeight(height);
}

// Does not reload the page; editBrowserOptions does that itself afterwards.
void ViewerPane::setBrowserOptions(const ql::BrowserOptions& options) {
  browserOptions_ = options;
  applyBrowserOptions();
}

// Shows the result at once. If a delayed display was pending, showState stops its timer, so the
// same state is not shown a second time.
void ViewerPane::run(const std::function<void()>& command) {
  guard_.run(command);
  showState();
}

// For commands that open a page. If the page is ready after 40 ms, navigationEnded shows
// everything then and stops the timer. If it takes 300 ms, the timer shows the state of loading
// after 100 ms and the finished page follows at the end.
void ViewerPane::navigate(const std::function<void()>& command) {
  guard_.run(command);
  showLater_->start();
}

void ViewerPane::showState() {
  showLater_->stop();
  showAddress();
  emit stateChanged();
}

// Status and progress reports that come while the timer runs change only state_; the timer's own
// showState then shows the latest values.
void ViewerPane::showStateUnlessHeld() {
  if (!showLater_->isActive())
    showState();
}

// Returning true swallows the key, while false lets the watched widget handle it as usual.
bool ViewerPane::eventFilter(QObject* watched, QEvent* event) {
  QAbstractItemView* list = cbURLs->completer()->popup();
  if ((watched != cbURLs->lineEdit() && watched != list) || event->type() != QEvent::KeyPress)
    return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    // The open list takes Enter on a highlighted entry; otherwise Enter
    // goes to what the box holds, the list open or not.
    if (list->isVisible() && list->currentIndex().isValid())
      return false;
    // The event ends here, so the box and the completer do not act on the same Enter a second
    // time.
    list->hide();
    goToAddress();
    return true;
  }
  // Works in the edit only, not in the popup, and the modifiers must be Shift alone.
  if (watched == cbURLs->lineEdit() && key->key() == Qt::Key_Delete &&
      key->modifiers() == Qt::ShiftModifier) {
    run([&] { ql::ClearAddressList(state_); });
    return true;
  }
  return false;
}

// Writes only what differs from the state. This is called often, also from the frame's
// showViewerState, and setting the same text again would move the cursor of someone typing.
void ViewerPane::showAddress() {
  const ql::ViewerState& viewer = state_.viewer;
  QStringList items;
  for (const std::string& item : viewer.address.items)
    items << ql::LocationToQString(item);
  const QSignalBlocker quiet(cbURLs);
  QStringList shown;
  for (int i = 0; i < cbURLs->count(); ++i)
    shown << cbURLs->itemText(i);
  if (shown != items) {
    cbURLs->clear();
    cbURLs->addItems(items);
  }
  // The text is compared after the list is refilled, because clear() empties it and addItems() may
  // select the first entry.
  const QString text = ql::LocationToQString(viewer.address.text);
  if (cbURLs->currentText() != text)
    cbURLs->setEditText(text);
}

void ViewerPane::fillHistoryMenu(QMenu* menu, bool back) {
  // clear() deletes the entries of the last opening together with their connections.
  menu->clear();
  const auto items = back ? ql::HistoryBackItems(state_) : ql::HistoryForwardItems(state_);
  for (const auto& item : items) {
    QAction* entry =
        menu->addAction(LocationIconOf(item.icon, style()), ql::LocationToQString(item.caption));
    entry->setStatusTip(ql::LocationToQString(item.location));
    entry->setToolTip(entry->statusTip());
    // The location is copied because items no longer exists when the entry is picked.
    const std::string location = item.location;
    connect(entry, &QAction::triggered, this,
            [this, location] { navigate([&] { ql::OpenLocation(state_, *browser_, location); }); });
  }
}

void ViewerPane::openArticleFromTree() {
  navigate([&] { ql::OpenArticleFromTree(state_, ui_, *browser_); });
}

void ViewerPane::openLocation(const std::filesystem::path& location) {
  // generic_string() uses forward slashes on every platform, and the text is then converted to the
  // code page in which the state keeps locations.
  const std::string utf8 = location.generic_string();
  // A folder name that the code page cannot hold stays as its bytes, as
  // the viewer's own locations do.
  const std::string text = ql::text::fromUtf8(utf8).value_or(utf8);
  navigate([&] { ql::OpenLocation(state_, *browser_, text); });
}

void ViewerPane::openBlankPage() {
  navigate([&] { ql::OpenBlankPage(state_, *browser_); });
}

void ViewerPane::goBack() {
  navigate([&] { ql::GoBack(state_, *browser_); });
}

void ViewerPane::goForward() {
  navigate([&] { ql::GoForward(state_, *browser_); });
}

// Goes straight to the browser without guard or refresh; what the browser then reports comes in
// through events_.
void ViewerPane::stop() {
  browser_->stop();
}

void ViewerPane::refresh() {
  run([&] { ql::RefreshPage(state_, *browser_); });
}

void ViewerPane::goToAddress() {
  openAddress(ql::LocationFromQString(cbURLs->currentText()));
}

// The address is put into the state first because NavigateToAddress is given only the state and
// the browser. Both steps are done under the guard.
void ViewerPane::openAddress(const std::string& address) {
  navigate([&] {
    state_.viewer.address.text = address;
    ql::NavigateToAddress(state_, *browser_);
  });
}

void ViewerPane::showGeneratedPage(const ql::GeneratedPage& page) {
  run([&] { ql::ShowGeneratedPage(state_, *browser_, page); });
}

void ViewerPane::fontSizeUp() {
  run([&] { ql::ChangeArticleFontSize(state_, *browser_, true); });
}

void ViewerPane::fontSizeDown() {
  run([&] { ql::ChangeArticleFontSize(state_, *browser_, false); });
}

void ViewerPane::openFindBar() {
  pnFind->open();
}

void ViewerPane::savePage() {
  ql::FileDialogRequest request;
  request.defaultExtension = "html";
  request.filter = "Веб-страницы (*.html)|*.html|Все файлы (*.*)|*.*";
  request.initialFolder = QDir::homePath().toStdString();
  request.confirmOverwrite = true;
  // No result means that no file was chosen, and nothing is saved.
  const auto target = dialogs_.saveFile(request);
  if (!target)
    return;
  // The page with its pictures and style sheets in a folder beside it.
  WebBrowser->page()->save(QString::fromStdString(target->string()),
                           QWebEngineDownloadRequest::CompleteHtmlSaveFormat);
}

void ViewerPane::printPage() {
  // printer_ is set from the start of a job until printFinished, and the engine uses it for all
  // that time, so it must not be replaced meanwhile.
  if (printer_)
    return; // one print at a time
  // Without a printer Qt would only write a line to standard error.
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    ui_.message(ql::MessageKind::Warning,
                "Не найден ни один принтер: печать невозможна.\n\rУстановите принтер в системе.",
                ql::MessageButtons::Ok, 0);
    // printer_ is still empty here, so a later attempt is not taken for a running job.
    return;
  }
  // The default printer, without asking.
  printer_ = std::make_unique<QPrinter>();
  WebBrowser->print(printer_.get());
}

// A local page is read from its file and decoded with the default encoding from the options at
// hand. Other pages, and local files that cannot be opened, are shown as the HTML which the engine
// holds at the moment.
void ViewerPane::showPageSource() {
  const QString title = QStringLiteral("Исходный код - ") + cbURLs->currentText();
  const QUrl url = WebBrowser->url();
  if (url.isLocalFile()) {
    // The file as it lies on disc: the page's DOM carries the program's
    // own style and the engine's repairs.
    QFile file(url.toLocalFile());
    if (file.open(QIODevice::ReadOnly)) {
      ShowPageSource(window(), title,
                     DecodedPage(file.readAll().toStdString(), browserOptions_.defaultEncoding),
                     seNote->font());
      return;
    }
  }
  // The HTML is delivered later, so the title is captured by value and was read from the address
  // box beforehand.
  WebBrowser->page()->toHtml([this, title](const QString& html) {
    ShowPageSource(window(), title, html, seNote->font());
  });
}

void ViewerPane::editBrowserOptions() {
  TfmBrowserOptions dialog(browserOptions_, window());
  if (dialog.exec() != QDialog::Accepted)
    return;
  // The options reach the engine before the refresh, so the reloaded page already follows them. A
  // cancelled dialog changes nothing and causes no reload.
  setBrowserOptions(dialog.options());
  browser_->refresh();
}

// The engine holds its own copy of the settings, so each change of browserOptions_ must be
// followed by this call.
void ViewerPane::applyBrowserOptions() {
  QWebEngineSettings* settings = WebBrowser->page()->settings();
  settings->setAttribute(QWebEngineSettings::JavascriptEnabled, browserOptions_.javaScript);
  settings->setAttribute(QWebEngineSettings::AutoLoadImages, browserOptions_.images);
  settings->setDefaultTextEncoding(QString::fromStdString(browserOptions_.defaultEncoding));
}

// The note commands go through run, so that the changed note flags reach the frame's actions by
// way of stateChanged.
void ViewerPane::addNote() {
  run([&] { ql::NoteAdd(state_, *noteView_); });
}

void ViewerPane::saveNote() {
  run([&] { ql::NoteSave(state_, ui_, *noteView_); });
}

void ViewerPane::loadNote() {
  run([&] { ql::NoteLoad(state_, ui_, dialogs_, *noteView_); });
}

void ViewerPane::deleteNote() {
  run([&] { ql::NoteDelete(state_, ui_, *noteView_); });
}

// Only the flag is recorded, with no display refresh, since the action that sent it already shows
// the new value.
void ViewerPane::setNotePinned(bool pinned) {
  state_.viewer.note.pinned = pinned;
}

void ViewerPane::deleteAllNotes() {
  run([&] { ql::DelAllNotes(state_, ui_); });
}

void ViewerPane::navigationStarts(const std::string& location) {
  // The state is changed at once even though its display is held back.
  ql::BeforeNavigate(state_, location);
  // A page's own link is held as a command's navigation is.
  if (!showLater_->isActive())
    showLater_->start();
}

// run shows the state before pageOpened goes out, so the frame has the new title and address in
// place when it moves the focus. synced starts as false, which leaves the focus where it is.
void ViewerPane::navigationEnded(const std::string& location) {
  bool synced = false;
  run([&] { synced = ql::NavigateComplete(state_, *browser_, *noteView_, location); });
  emit pageOpened(synced);
}

// The text goes into the state in any case; only the display waits while a navigation is being
// held.
void ViewerPane::statusTextChanged(const std::string& text) {
  ql::StatusTextChange(state_, text);
  showStateUnlessHeld();
}

void ViewerPane::progressChanged(int progress, int maximum) {
  ql::ProgressChange(state_, progress, maximum);
  showStateUnlessHeld();
}
