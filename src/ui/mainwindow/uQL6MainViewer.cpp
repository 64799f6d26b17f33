#include "core/commands/viewer/navigation.h"
#include "core/text/cp1251.h"
#include "ui/mainwindow/uQL6Main.h"
#include "ui/widgets/uTreeIcons.h"
#include "ui/widgets/uTreeModel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <QWebEngineView>

namespace {

// Entries of the address list: no highlight bar, the selected row's text
// in the trees' highlight text colour.
class AddressItemDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    painter->fillRect(option.rect, option.palette.base());
    const bool selected = option.state & (QStyle::State_Selected | QStyle::State_MouseOver);
    painter->setPen(selected ? TreeHighlightText() : option.palette.color(QPalette::Text));
    painter->setFont(option.font);
    painter->drawText(option.rect.adjusted(3, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                      index.data().toString());
  }
};

} // namespace

void TfmQL6Main::buildViewer() {
  browser_ = new ql::QtBrowser(WebBrowser, *this);
  browser_->setBaseDir(state_.baseDir);
  action(Command::Blank)->setIcon(locationIcon(ql::LocationIcon::Blank));

  auto* completer = new QCompleter(cbURLs->model(), cbURLs);
  completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  cbURLs->setCompleter(completer);
  cbURLs->view()->setItemDelegate(new AddressItemDelegate(cbURLs));
  completer->popup()->setItemDelegate(new AddressItemDelegate(completer->popup()));
  // Typing or picking an entry of the list goes there.
  auto changed = [this](const QString& text) {
    runViewerCommand(
        [&] { ql::AddressTextChanged(state_, *browser_, ql::LocationFromQString(text)); });
  };
  connect(cbURLs->lineEdit(), &QLineEdit::textEdited, this, changed);
  connect(cbURLs, &QComboBox::textActivated, this, changed);
  connect(completer, qOverload<const QString&>(&QCompleter::activated), this, changed);

  pmHistoryBack = new QMenu(this);
  pmHistoryBack->setObjectName(QStringLiteral("pmHistoryBack"));
  pmHistoryForward = new QMenu(this);
  pmHistoryForward->setObjectName(QStringLiteral("pmHistoryForward"));
  connect(pmHistoryBack, &QMenu::aboutToShow, this,
          [this] { fillPageHistoryMenu(pmHistoryBack, true); });
  connect(pmHistoryForward, &QMenu::aboutToShow, this,
          [this] { fillPageHistoryMenu(pmHistoryForward, false); });
  for (const auto& [name, menu] :
       {std::pair{"acBackItem", pmHistoryBack}, std::pair{"acForwardItem", pmHistoryForward}}) {
    auto* item = tbNavigation->findChild<QAction*>(QString::fromLatin1(name));
    if (auto* button = qobject_cast<QToolButton*>(tbNavigation->widgetForAction(item))) {
      button->setMenu(menu);
      button->setPopupMode(QToolButton::MenuButtonPopup);
    }
  }

  pnStatusIcon = new QLabel(statusBar());
  pnStatusIcon->setObjectName(QStringLiteral("pnStatusIcon"));
  statusBar()->insertWidget(4, pnStatusIcon); // before pnStatusLarge
  pnStatusIcon->hide();
  pnProgress->hide();

  connect(tlMain, &QAbstractItemView::doubleClicked, this, [this] { tlMainOpenArticle(); });
  connect(action(Command::Back), &QAction::triggered, this,
          [this] { runViewerCommand([&] { ql::GoBack(state_, *browser_); }); });
  connect(action(Command::Forward), &QAction::triggered, this,
          [this] { runViewerCommand([&] { ql::GoForward(state_, *browser_); }); });
  connect(action(Command::Stop), &QAction::triggered, this, [this] { browser_->stop(); });
  connect(action(Command::Refresh), &QAction::triggered, this,
          [this] { runViewerCommand([&] { ql::RefreshPage(state_, *browser_); }); });
  connect(action(Command::GoAddress), &QAction::triggered, this, [this] {
    runViewerCommand([&] {
      state_.viewer.address.text = ql::LocationFromQString(cbURLs->currentText());
      ql::NavigateToAddress(state_, *browser_);
    });
  });
  connect(action(Command::Blank), &QAction::triggered, this,
          [this] { runViewerCommand([&] { ql::OpenBlankPage(state_, *browser_); }); });
}

void TfmQL6Main::tlMainOpenArticle() {
  runViewerCommand([&] { ql::OpenArticleFromTree(state_, ui_, *browser_); });
}

void TfmQL6Main::runViewerCommand(const std::function<void()>& command) {
  runCommand(command);
  showViewerState();
}

bool TfmQL6Main::viewerKey(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress)
    return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  if (watched == tlMain && enter &&
      !(key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
    tlMainOpenArticle();
    return true;
  }
  if (watched != cbURLs->lineEdit())
    return false;
  if (enter) {
    if (cbURLs->completer()->popup()->isVisible())
      return false; // the list takes its own Enter
    runViewerCommand([&] {
      state_.viewer.address.text = ql::LocationFromQString(cbURLs->currentText());
      ql::NavigateToAddress(state_, *browser_);
    });
    return true;
  }
  if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ShiftModifier) {
    runViewerCommand([&] { ql::ClearAddressList(state_); });
    return true;
  }
  return false;
}

QIcon TfmQL6Main::locationIcon(ql::LocationIcon icon) const {
  switch (icon) {
  case ql::LocationIcon::Blank:
    return style()->standardIcon(QStyle::SP_FileIcon);
  case ql::LocationIcon::Web:
    return style()->standardIcon(QStyle::SP_DriveNetIcon);
  case ql::LocationIcon::Favorite:
    return TreeIcon(8);
  case ql::LocationIcon::New:
    return TreeIcon(6);
  case ql::LocationIcon::Readed:
    return TreeIcon(10);
  case ql::LocationIcon::NonReaded:
    break;
  }
  return TreeIcon(4);
}

void TfmQL6Main::fillPageHistoryMenu(QMenu* menu, bool back) {
  menu->clear();
  const auto items = back ? ql::HistoryBackItems(state_) : ql::HistoryForwardItems(state_);
  for (const auto& item : items) {
    QAction* entry = menu->addAction(locationIcon(item.icon), ql::LocationToQString(item.caption));
    entry->setStatusTip(ql::LocationToQString(item.location));
    entry->setToolTip(entry->statusTip());
    const std::string location = item.location;
    connect(entry, &QAction::triggered, this, [this, location] {
      runViewerCommand([&] { ql::OpenLocation(state_, *browser_, location); });
    });
  }
}

void TfmQL6Main::showViewerState() {
  const ql::ViewerState& viewer = state_.viewer;
  setWindowTitle(ql::LocationToQString(viewer.caption));
  QStringList items;
  for (const std::string& item : viewer.address.items)
    items << ql::LocationToQString(item);
  {
    const QSignalBlocker quiet(cbURLs);
    QStringList shown;
    for (int i = 0; i < cbURLs->count(); ++i)
      shown << cbURLs->itemText(i);
    if (shown != items) {
      cbURLs->clear();
      cbURLs->addItems(items);
    }
    const QString text = ql::LocationToQString(viewer.address.text);
    if (cbURLs->currentText() != text)
      cbURLs->setEditText(text);
  }
  pnStatusLarge->setText(QString::fromStdString(ql::text::toUtf8(viewer.status.text)));
  pnStatusIcon->setVisible(viewer.status.webIcon);
  if (viewer.status.webIcon)
    pnStatusIcon->setPixmap(locationIcon(ql::LocationIcon::Web).pixmap(16, 16));
  const bool progress = viewer.status.progressShown;
  for (QLabel* count : {pnCatsCount, pnSubCatsCount, pnArticlesCount})
    count->setVisible(!progress);
  pnProgress->setVisible(progress);
  if (progress) {
    pnProgress->setRange(0, std::max(1, viewer.status.maximum));
    pnProgress->setValue(viewer.status.position);
    pnProgress->setFixedWidth(std::max(1, Splitter->sizes().value(0) - 1));
  }
  showNoteState();
  scheduleUpdate();
}

void TfmQL6Main::updateViewerActions() {
  action(Command::Back)->setEnabled(ql::BackEnabled(state_));
  action(Command::Forward)->setEnabled(ql::ForwardEnabled(state_));
}

void TfmQL6Main::beforeNavigate(const std::string& location) {
  ql::BeforeNavigate(state_, location);
  showViewerState();
}

void TfmQL6Main::navigateComplete(const std::string& location) {
  bool synced = false;
  runViewerCommand([&] { synced = ql::NavigateComplete(state_, *browser_, *noteView_, location); });
  tlMain->pullViewState();
  tlSearch->pullViewState();
  if (!synced)
    return;
  // The focus ends in the list on the visible page of the notebook.
  TreeListView* list = nbMain->currentWidget() == pgMenu ? tlMain : tlSearch;
  if (list->isVisible()) {
    list->setFocus(Qt::OtherFocusReason);
    list->scrollTo(list->currentIndex());
  }
}

void TfmQL6Main::documentComplete() {
  ql::DocumentComplete(*browser_);
}

void TfmQL6Main::statusTextChange(const std::string& text) {
  ql::StatusTextChange(state_, text);
  showViewerState();
}

void TfmQL6Main::progressChange(int progress, int maximum) {
  ql::ProgressChange(state_, progress, maximum);
  showViewerState();
}
