#include "ui/mainwindow/uQL6Main.h"

#include "ui/widgets/uTreeModel.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {

QToolButton* headerButton(const QString& name, const QString& hint, QStyle::StandardPixmap icon,
                          QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setToolTip(hint);
  button->setStatusTip(hint);
  button->setAutoRaise(true);
  button->setIcon(parent->style()->standardIcon(icon));
  button->setIconSize(QSize(14, 14));
  button->setFixedSize(20, 20);
  return button;
}

// A header strip of a page of nbMain: button, caption, button.
QWidget* headerStrip(const QString& name, QToolButton* left, QLabel* caption, QToolButton* right) {
  auto* strip = new QWidget;
  strip->setObjectName(name);
  strip->setFixedHeight(20);
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  row->addWidget(left);
  caption->setAlignment(Qt::AlignCenter);
  QFont bold = caption->font();
  bold.setBold(true);
  caption->setFont(bold);
  row->addWidget(caption, 1);
  row->addWidget(right);
  return strip;
}

// The band caption above the column headers.
QLabel* bandCaption(const QString& text) {
  auto* band = new QLabel(text);
  band->setAlignment(Qt::AlignCenter);
  band->setFrameShape(QFrame::StyledPanel);
  band->setFrameShadow(QFrame::Raised);
  band->setFixedHeight(18);
  return band;
}

QWidget* stack(std::initializer_list<QWidget*> widgets) {
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  for (QWidget* widget : widgets)
    column->addWidget(widget, widget->maximumHeight() == QWIDGETSIZE_MAX ? 1 : 0);
  return page;
}

} // namespace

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

  pnMain = buildMainPane();
  Splitter = new QSplitter(Qt::Horizontal);
  Splitter->setObjectName(QStringLiteral("Splitter"));
  Splitter->addWidget(pnLeft);
  Splitter->addWidget(pnMain);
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

QWidget* TfmQL6Main::buildMainPane() {
  WebBrowser = new QWebEngineView;
  WebBrowser->setObjectName(QStringLiteral("WebBrowser"));

  dxDockNote = new QToolBar(QStringLiteral("Примечание"));
  dxDockNote->setObjectName(QStringLiteral("dxDockNote"));
  dxDockNote->setMovable(false);
  dxDockNote->setIconSize(QSize(16, 16));
  seNote = new QPlainTextEdit;
  seNote->setObjectName(QStringLiteral("seNote"));
  pnNote = stack({dxDockNote, seNote});
  pnNote->setObjectName(QStringLiteral("pnNote"));
  // The note panel shrinks to 2 pixels while it is not needed.
  pnNote->setMinimumHeight(1);

  SplitterNote = new QSplitter(Qt::Vertical);
  SplitterNote->setObjectName(QStringLiteral("SplitterNote"));
  SplitterNote->addWidget(WebBrowser);
  SplitterNote->addWidget(pnNote);
  SplitterNote->setCollapsible(0, false);
  SplitterNote->setStretchFactor(0, 1);
  SplitterNote->setSizes({300, state_.viewer.note.panelHeight});
  connect(SplitterNote, &QSplitter::splitterMoved, this, [this] { alignProgressWithTree(); });

  pnAdmin = new QWidget;
  pnAdmin->setObjectName(QStringLiteral("pnAdmin"));
  pnAdmin->setFixedHeight(120);
  auto* adminRow = new QVBoxLayout(pnAdmin);
  adminRow->addWidget(new QLabel(QStringLiteral("Панель администратора")));
  pnAdmin->hide();

  QWidget* pane = stack({SplitterNote, pnAdmin});
  pane->setObjectName(QStringLiteral("pnMain"));
  return pane;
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
  bar->addWidget(pnProgress);
  bar->addWidget(pnStatusLarge, 1);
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
