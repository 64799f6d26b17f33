#include "ui/mainwindow/uQL6Main.h"

#include "ui/mainwindow/layout_helpers.h"
#include "ui/mainwindow/viewer_pane.h"
#include "ui/widgets/uTreeModel.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

void TfmQL6Main::buildLayout() {
  setObjectName(QStringLiteral("fmQL6Main"));
  setWindowTitle(QStringLiteral("QL6"));
  resize(750, 480);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  pnLeft = new QWidget;
  pnLeft->setObjectName(QStringLiteral("pnLeft"));
  nbMain = new QStackedWidget(pnLeft);
  nbMain->setObjectName(QStringLiteral("nbMain"));
  pgMenu = buildMenuPage();
  pgSearch = buildSearchPage();
  nbMain->addWidget(pgMenu);
  nbMain->addWidget(pgSearch);
  auto* leftColumn = new QVBoxLayout(pnLeft);
  leftColumn->setContentsMargins(0, 0, 0, 0);
  leftColumn->addWidget(nbMain);
  pnLeft->setMinimumWidth(1);

  viewer_ = new ViewerPane(state_, ui_, fileDialogs_, guard_);
  Splitter = new QSplitter(Qt::Horizontal);
  Splitter->setObjectName(QStringLiteral("Splitter"));
  Splitter->addWidget(pnLeft);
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

QWidget* TfmQL6Main::buildMenuPage() {
  sbGoToFounded =
      headerButton(QStringLiteral("sbGoToFounded"), QStringLiteral("Перейти к найденным статьям"),
                   QStyle::SP_ArrowRight, this);
  sbHideMenuPanel2 =
      headerButton(QStringLiteral("sbHideMenuPanel2"), QStringLiteral("Скрыть список статей"),
                   QStyle::SP_TitleBarCloseButton, this);
  auto* caption = new QLabel(QStringLiteral("Архив статей"));
  caption->setObjectName(QStringLiteral("pnMainCpt"));
  tlMain = new TreeListView(state_.tree, this);
  tlMain->setObjectName(QStringLiteral("tlMain"));
  tlMain->header()->setSectionResizeMode(ql::ColTitle, QHeaderView::Stretch);
  tlMain->header()->setSectionResizeMode(ql::ColCount, QHeaderView::Fixed);
  tlMain->header()->resizeSection(ql::ColCount, 36);
  for (const int hidden : {ql::ColFileName, ql::ColState, ql::ColLook})
    tlMain->setColumnHidden(hidden, true);
  connect(sbHideMenuPanel2, &QToolButton::clicked, this, [this] { setLeftWidth(1); });
  QWidget* page =
      stack({headerStrip(QStringLiteral("pnMainTop"), sbGoToFounded, caption, sbHideMenuPanel2),
             bandCaption(QStringLiteral("Архив статей")), tlMain});
  page->setObjectName(QStringLiteral("pgMenu"));
  return page;
}

QWidget* TfmQL6Main::buildSearchPage() {
  sbBack = headerButton(QStringLiteral("sbBack"), QStringLiteral("Обратно к дереву статей"),
                        QStyle::SP_ArrowLeft, this);
  sbHideMenuPanel =
      headerButton(QStringLiteral("sbHideMenuPanel"), QStringLiteral("Скрыть список статей"),
                   QStyle::SP_TitleBarCloseButton, this);
  auto* caption = new QLabel(QStringLiteral("Найденные статьи"));
  caption->setObjectName(QStringLiteral("pnSearchTitle"));
  tlSearch = new TreeListView(state_.found, this);
  tlSearch->setObjectName(QStringLiteral("tlSearch"));
  tlSearch->setRootIsDecorated(false);
  tlSearch->header()->setSectionResizeMode(ql::ColTitle, QHeaderView::Stretch);
  for (int column = 1; column < ql::kColumnCount; ++column)
    tlSearch->setColumnHidden(column, true);
  pnFoundCount = new QLabel;
  pnFoundCount->setObjectName(QStringLiteral("pnFoundCount"));
  pnFoundCount->setFixedHeight(19);
  connect(sbHideMenuPanel, &QToolButton::clicked, this, [this] { setLeftWidth(1); });
  QWidget* page =
      stack({headerStrip(QStringLiteral("pnSearchTop"), sbBack, caption, sbHideMenuPanel),
             bandCaption(QStringLiteral("Поиск статей")), tlSearch, pnFoundCount});
  page->setObjectName(QStringLiteral("pgSearch"));
  return page;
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
  pnLeft->resize(width, pnLeft->height());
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
  if (!pnLeft->isVisible())
    return;
  pnProgress->setFixedWidth(std::max(1, Splitter->sizes().value(0) - 1));
}
