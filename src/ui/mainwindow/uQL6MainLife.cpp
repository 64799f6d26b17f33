#include "core/commands/viewer/notes.h"
#include "core/files/atomic_file.h"
#include "core/viewer/location.h"
#include "ui/mainwindow/left_panel.h"
#include "ui/mainwindow/uQL6Main.h"
#include "ui/mainwindow/viewer_pane.h"
#include "ui/qt/qt_browser.h"
#include "ui/widgets/uTreeModel.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

namespace {

constexpr const char* kForm = "fmQL6Main";
constexpr const char* kProperties = "Properties";
constexpr int kLayoutVersion = 1;

} // namespace

TfmQL6Main::TfmQL6Main(const MainWindowSetup& setup, QWidget* parent)
    : QMainWindow(parent), ui_(setup.ui),
      system_(setup.system), desktopPorts_{desktopEntries_,
                                           QCoreApplication::applicationFilePath().toStdString()} {
  state_.baseDir = setup.baseDir;
  state_.holdsArchiveLock = setup.holdsArchiveLock;
  buildLayout();
  buildActions();
  buildMenus();
  buildToolbars();
  connectViewerHandlers();
  qApp->installEventFilter(this);

  auto lifePorts = ports();
  ql::RunStartupSequence(state_, lifePorts, setup.treeParameter, setup.preload);
  // The stored look is applied as the layout is restored; styling the bars
  // once before that would only be undone, at the cost of a second polish.
  if (!styleApplied_)
    applyStyle();
  refreshCounts();
  leftPanel_->tree()->pullViewState();
  scheduleUpdate();
  if (state_.endProgram) {
    // The recovery was cancelled: end once the message loop runs, saving
    // nothing, so the next start finds the crash marker again.
    closing_ = true;
    QTimer::singleShot(0, qApp, &QApplication::quit);
  }
}

TfmQL6Main::~TfmQL6Main() {
  qApp->removeEventFilter(this);
  // The views' models and the browser's reports use state_, which members'
  // destruction frees before the base class deletes the child widgets.
  delete leftPanel_;
  delete viewer_;
}

void TfmQL6Main::showPlaced() {
  if (placedMaximized_)
    showMaximized();
  else
    show();
}

void TfmQL6Main::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_)
    return;
  shown_ = true;
  firstShow();
}

void TfmQL6Main::firstShow() {
  auto lifePorts = ports();
  const bool closeNow = ql::RunFirstShow(state_, lifePorts);
  fitFirstRunBar();
  // Posted, as the browser navigates once the window is up.
  QTimer::singleShot(0, this, [this] { viewer_->openAddress(std::string(ql::kBlankPage)); });
  for (QAction* styleAction : interfaceGroup_->actions())
    styleAction->setChecked(interfaceGroup_->actions().indexOf(styleAction) ==
                            static_cast<int>(style_));
  alignProgressWithTree();
  ql::CollapseNotePanelAtStart(state_, viewer_->noteView());
  if (closeNow)
    QTimer::singleShot(0, this, &QWidget::close);
  else
    showTipsAtStart();
}

// The enhanced look of a first run shows every navigation button: the
// window widens to the bar where the screen allows it (when no size was
// stored); otherwise the bar takes the flat look, the other first-run look.
void TfmQL6Main::fitFirstRunBar() {
  if (!state_.firstRunLayout || style_ != ql::BarStyle::Enhanced)
    return;
  const int needed = width() - tbNavigation->width() + tbNavigation->sizeHint().width();
  if (needed <= width())
    return;
  const QScreen* screen = this->screen();
  const int frame = frameGeometry().width() - width();
  if (!placementStored_ && !placedMaximized_ && screen != nullptr &&
      needed + frame <= screen->availableGeometry().width()) {
    resize(needed, height());
    move(screen->availableGeometry().center() - rect().center());
    return;
  }
  setBarStyle(ql::BarStyle::Flat);
}

void TfmQL6Main::closeEvent(QCloseEvent* event) {
  if (closing_) {
    event->accept();
    return;
  }
  auto lifePorts = ports();
  closeResult_ = ql::RunCloseSequence(state_, lifePorts);
  if (!closeResult_.closed) {
    event->ignore();
    return;
  }
  closing_ = true;
  event->accept();
}

bool TfmQL6Main::event(QEvent* event) {
  if (event->type() == QEvent::StatusTip) {
    // The application's hint text goes to pnStatusLarge.
    pnStatusLarge->setText(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QMainWindow::event(event);
}

bool TfmQL6Main::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
  case QEvent::Expose:
    // The window paints while this event is handled; the start's crash
    // copies are written once it has.
    if (watched == windowHandle() && !afterFirstShowPosted_ && windowHandle()->isExposed()) {
      afterFirstShowPosted_ = true;
      QTimer::singleShot(0, this, [this] {
        auto lifePorts = ports();
        ql::RunAfterFirstShow(state_, lifePorts);
      });
    }
    break;
  case QEvent::KeyRelease:
  case QEvent::MouseButtonRelease:
  case QEvent::FocusIn:
  case QEvent::WindowActivate:
    scheduleUpdate();
    break;
  default:
    break;
  }
  return QMainWindow::eventFilter(watched, event);
}

std::string TfmQL6Main::saveLayout() const {
  const QByteArray bytes = saveState(kLayoutVersion);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

bool TfmQL6Main::restoreLayout(const std::string& bytes) {
  return restoreState(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())),
                      kLayoutVersion);
}

void TfmQL6Main::storeTo(ql::IniFile& ini) const {
  const QRect placed = isMaximized() ? normalGeometry() : geometry();
  ini.setInt(kForm, "Left", placed.x());
  ini.setInt(kForm, "Top", placed.y());
  ini.setInt(kForm, "Width", placed.width());
  ini.setInt(kForm, "Height", placed.height());
  ini.setInt(kForm, "Maximized", isMaximized() ? 1 : 0);
  ini.setInt(kProperties, "pnLeft.Width", Splitter->sizes().value(0));
  ini.setInt(kProperties, "BarManager.Style", static_cast<int>(style_));
  QStringList urls;
  for (const std::string& url : state_.viewer.address.items)
    urls << ql::LocationToQString(url);
  ini.set(kProperties, "cbURLs.Items", urls.join(QLatin1Char('\n')).toStdString());
  ini.setInt(kProperties, "acNoteLockPanel.Checked", state_.viewer.note.pinned ? 1 : 0);
  const int noteHeight = viewer_->noteHeight();
  ini.setInt(kProperties, "pnNote.Height",
             noteHeight > ql::kCollapsedNoteHeight ? noteHeight : state_.viewer.note.panelHeight);
  ql::StoreBrowserOptions(viewer_->browserOptions(), ini);
}

void TfmQL6Main::restoreFrom(const ql::IniFile& ini) {
  const int width = ini.intValue(kForm, "Width", 0);
  const int height = ini.intValue(kForm, "Height", 0);
  placementStored_ = width > 100 && height > 100;
  if (placementStored_)
    setGeometry(ini.intValue(kForm, "Left", x()), ini.intValue(kForm, "Top", y()), width, height);
  placedMaximized_ = ini.intValue(kForm, "Maximized", 0) == 1;
  setLeftWidth(ini.intValue(kProperties, "pnLeft.Width", ql::kTreePanelWidth));
  const int style = ini.intValue(kProperties, "BarManager.Style", 0);
  setBarStyle(style >= 0 && style <= 2 ? static_cast<ql::BarStyle>(style) : ql::BarStyle::Standard);
  state_.viewer.address.items.clear();
  const QString urls = QString::fromStdString(ini.value(kProperties, "cbURLs.Items"));
  for (const QString& url : urls.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    if (state_.viewer.address.indexOf(ql::LocationFromQString(url)) < 0)
      state_.viewer.address.items.push_back(ql::LocationFromQString(url));
  state_.viewer.note.pinned = ini.intValue(kProperties, "acNoteLockPanel.Checked", 0) == 1;
  const int noteHeight =
      std::max(ql::kCollapsedNoteHeight, ini.intValue(kProperties, "pnNote.Height", 100));
  state_.viewer.note.panelHeight = noteHeight;
  viewer_->setNoteHeight(noteHeight);
  viewer_->setBrowserOptions(ql::RestoreBrowserOptions(ini));
  showViewerState();
}
