#include "ui/mainwindow/uQL6Main.h"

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
#include <QToolBar>

void TfmQL6Main::buildLayout() {
  setObjectName(QStringLiteral("fmQL6Main"));
  setWindowTitle(QStringLiteral("QL6"));
  resize(750, 480);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  leftPanel_ = new LeftPanel(state_, ui_, guard_);
  connect(leftPanel_, &LeftPanel::hideRequested, this, [this] { setLeftWidth(1); });
  connect(leftPanel_, &LeftPanel::treeChanged, this, [this] {
    refreshCounts();
    scheduleUpdate();
  });

  viewer_ = new ViewerPane(state_, ui_, fileDialogs_, guard_);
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
  if (!leftPanel_->isVisible())
    return;
  pnProgress->setFixedWidth(std::max(1, Splitter->sizes().value(0) - 1));
}
