/*
 * Builds the frame, a splitter with the left panel and the viewer above a status bar, and moves
 * values between these widgets and state_. The splitter's first size is the left panel's width:
 * commands get it from there, and setLeftWidth writes it back. Width changes and tree edits ask
 * for an update of the actions, and several requests are folded into one run from the event loop.
 * buildLayout comes before the helpers that touch the panes, the splitter or the labels.
 */
#include "ui/mainwindow/uQL6Main.h"

#include "core/text/cp1251.h"
#include "ui/mainwindow/admin_panel.h"
#include "ui/mainwindow/left_panel.h"
#include "ui/mainwindow/viewer_pane.h"
#include "ui/widgets/uTreeModel.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

void TfmQL6Main::buildLayout() {
  setObjectName(QStringLiteral("fmQL6Main"));
  setWindowTitle(QStringLiteral("QL6"));
  resize(750, 480);
  // Half the window's size is taken from the screen's centre. With 750 by 480 on a free area of
  // 1920 by 1040 at the origin that is (959, 519) minus (374, 239), so the window goes to (585,
  // 280).
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  leftPanel_ = new LeftPanel(state_, ui_, guard_);
  connect(leftPanel_, &LeftPanel::hideRequested, this, [this] { setLeftWidth(1); });
  connect(leftPanel_, &LeftPanel::treeChanged, this, [this] {
    refreshCounts();
    scheduleUpdate();
  });

  viewer_ = new ViewerPane(state_, ui_, fileDialogs_, guard_);
  new AdminPanel(
      state_, ui_, [this](const std::function<void()>& command) { runTreeCommand(command); },
      [this](const ql::GeneratedPage& page) { viewer_->showGeneratedPage(page); }, viewer_);
  Splitter = new QSplitter(Qt::Horizontal);
  Splitter->setObjectName(QStringLiteral("Splitter"));
  Splitter->addWidget(leftPanel_);
  Splitter->addWidget(viewer_);
  Splitter->setCollapsible(0, false);
  Splitter->setCollapsible(1, false);
  Splitter->setStretchFactor(1, 1);
  setCentralWidget(Splitter);
  setLeftWidth(ql::kTreePanelWidth);
  buildStatusBar();
  // splitterMoved comes from dragging the handle, not from setSizes, so setLeftWidth takes these
  // two steps itself.
  connect(Splitter, &QSplitter::splitterMoved, this, [this] {
    alignProgressWithTree();
    scheduleUpdate();
  });
}

void TfmQL6Main::buildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("dxDockStatus"));
  bar->setSizeGripEnabled(true);
  auto label = [bar](const QString& name, int width) {
    auto* item = new QLabel(bar);
    item->setObjectName(name);
    item->setFrameShape(QFrame::StyledPanel);
    item->setFrameShadow(QFrame::Sunken);
    if (width > 0)
      item->setMinimumWidth(width);
    return item;
  };
  pnCatsCount = label(QStringLiteral("pnCatsCount"), 0);
  pnSubCatsCount = label(QStringLiteral("pnSubCatsCount"), 0);
  pnArticlesCount = label(QStringLiteral("pnArticlesCount"), 0);
  pnProgress = new QProgressBar(bar);
  pnProgress->setObjectName(QStringLiteral("pnProgress"));
  pnProgress->setTextVisible(false);
  pnProgress->setValue(0);
  pnStatusLarge = label(QStringLiteral("pnStatusLarge"), 0);
  bar->addWidget(pnCatsCount);
  bar->addWidget(pnSubCatsCount);
  bar->addWidget(pnArticlesCount);
  pnStatusIcon = new QLabel(bar);
  pnStatusIcon->setObjectName(QStringLiteral("pnStatusIcon"));
  bar->addWidget(pnProgress);
  bar->addWidget(pnStatusIcon);
  bar->addWidget(pnStatusLarge, 1);
  pnStatusIcon->hide();
  pnProgress->hide();
}

void TfmQL6Main::setLeftWidth(int width) {
  QList<int> sizes = Splitter->sizes();
  // Before the first layout the sizes may add up to 0; the window's starting width of 750 then
  // stands in. A width of 200 gives 200 and 550.
  const int total = sizes.size() == 2 && sizes[0] + sizes[1] > 0 ? sizes[0] + sizes[1] : 750;
  width = std::max(1, width);
  Splitter->setSizes({width, std::max(1, total - width)});
  leftPanel_->resize(width, leftPanel_->height());
  alignProgressWithTree();
  scheduleUpdate();
}

void TfmQL6Main::refreshCounts() {
  ql::UpdateStatusCounts(state_);
  pnCatsCount->setText(QString::fromStdString(state_.status.categoriesText()));
  pnSubCatsCount->setText(QString::fromStdString(state_.status.subCategoriesText()));
  pnArticlesCount->setText(QString::fromStdString(state_.status.articlesText()));
}

void TfmQL6Main::alignProgressWithTree() {
  // buildLayout sets the width before buildStatusBar has made pnProgress. While the window is not
  // yet shown the panel is not visible, so this return keeps the null pointer from being used.
  if (!leftPanel_->isVisible())
    return;
  // A pane of 200 gives a bar of 199, and a pane of 0 or 1 still gives 1.
  pnProgress->setFixedWidth(std::max(1, Splitter->sizes().value(0) - 1));
}

QAction* TfmQL6Main::action(const QString& objectName) const {
  const auto command = ql::CommandNamed(objectName.toStdString());
  return command ? action(*command) : nullptr;
}

void TfmQL6Main::scheduleUpdate() {
  // A zero timer fires once the event queue is empty: the idle moment.
  if (updatePending_)
    return;
  updatePending_ = true;
  // updateHandler_ is read when the timer fires, so buildLayout may schedule before buildActions
  // has set it, as long as it is set before the event loop runs.
  QTimer::singleShot(0, this, [this] { updateHandler_(); });
}

void TfmQL6Main::updateActionsNow() {
  updateHandler_();
}

void TfmQL6Main::runCommand(const std::function<void()>& command) {
  guard_.run(command);
}

ql::LifePorts TfmQL6Main::ports() {
  // The window is passed twice, as the toolbar layout and as the window placement; both are
  // private bases, so the conversion has to happen inside the class.
  return {ui_, system_, *this, *this, clock_, restoreDialog_, &desktopPorts_};
}

ql::LeftPanel TfmQL6Main::leftPanel() const {
  return {leftPanel_->menuPageShown(), Splitter->sizes().value(0)};
}

void TfmQL6Main::applyLeftPanel(const ql::LeftPanel& panel) {
  leftPanel_->showMenuPage(panel.menuPageShown);
  // An unchanged width is skipped, which saves a new layout and a scheduled update.
  if (panel.width != Splitter->sizes().value(0))
    setLeftWidth(panel.width);
}

void TfmQL6Main::runTreeCommand(const std::function<void()>& command) {
  leftPanel_->runTreeEdit(command);
}

ql::ViewFacts TfmQL6Main::viewFacts() const {
  ql::ViewFacts view;
  view.searchPageShown = !leftPanel_->menuPageShown();
  view.leftPanelWidth = Splitter->sizes().value(0);
  view.treeVisible = leftPanel_->isVisible() && leftPanel_->tree()->isVisible();
  view.captionHeight = style()->pixelMetric(QStyle::PM_TitleBarHeight);
  return view;
}

void TfmQL6Main::showStatusField(const ql::StatusField& field) {
  // The viewer shows the same field from its state; keep the two in step.
  state_.viewer.status.text = ql::text::fromUtf8(field.caption).value_or(std::string());
  state_.viewer.status.webIcon = false;
  pnStatusLarge->setText(QString::fromStdString(field.caption));
  // A negative image number means that the field has no icon.
  pnStatusIcon->setVisible(field.image >= 0);
  if (field.image == ql::kRefusedDropImage)
    pnStatusIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(16, 16));
}
