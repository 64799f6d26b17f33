/*
 * Lists categories or subcategories with their article counts and opens a generated page for the
 * selected row. The radio buttons choose the kind, and clicking one makes fill() rebuild the rows.
 * btShowClick takes the title from the row and the kind from the radio buttons, then hands
 * showPage_ a function that builds the page. The main state and the Ui are held by reference and
 * must outlive the dialog.
 */
#include "ui/dialogs/uStatIncludes.h"

#include "core/commands/stats/statistics_dialog.h"
#include "ui/widgets/uTreeIcons.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kStatisticsHelpTopic = 5;

} // namespace

TfmStatIncludes::TfmStatIncludes(ql::MainState& state, ql::Ui& ui, ShowPage showPage,
                                 QWidget* parent)
    : QDialog(parent), state_(state), ui_(ui), showPage_(std::move(showPage)) {
  setObjectName(QStringLiteral("fmStatIncludes"));
  setWindowTitle(QStringLiteral("Распределение статей"));
  band = new QLabel(QStringLiteral("Архив статей по категориям"), this);
  band->setAlignment(Qt::AlignCenter);
  band->setFrameShape(QFrame::StyledPanel);
  tlCats = new QTreeWidget(this);
  tlCats->setObjectName(QStringLiteral("tlCats"));
  tlCats->setColumnCount(2);
  tlCats->setHeaderLabels({QStringLiteral("Категории"), QStringLiteral("Статей")});
  tlCats->setRootIsDecorated(false);
  // The last column would otherwise stretch too; this way the title column takes the spare width
  // and the count column stays as wide as its contents.
  tlCats->header()->setStretchLastSection(false);
  tlCats->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  tlCats->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  rbCats = new QRadioButton(QStringLiteral("Категории"), this);
  rbCats->setObjectName(QStringLiteral("rbCats"));
  rbCats->setChecked(true);
  rbSubCats = new QRadioButton(QStringLiteral("Подкатегории"), this);
  rbSubCats->setObjectName(QStringLiteral("rbSubCats"));
  btShow = new QPushButton(QStringLiteral("Показать"), this);
  btShow->setObjectName(QStringLiteral("btShow"));
  btOk = new QPushButton(QStringLiteral("&OK"), this);
  btOk->setObjectName(QStringLiteral("btOk"));
  btOk->setDefault(true);
  btHelp = new QPushButton(QStringLiteral("&Справка"), this);
  btHelp->setObjectName(QStringLiteral("btHelp"));
  btHelp->setProperty("helpTopic", kStatisticsHelpTopic);

  auto* kinds = new QHBoxLayout;
  kinds->addWidget(rbCats);
  kinds->addWidget(rbSubCats);
  kinds->addStretch(1);
  kinds->addWidget(btShow);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btOk);
  buttons->addWidget(btHelp);
  auto* column = new QVBoxLayout(this);
  column->setSpacing(0);
  column->addWidget(band);
  column->addWidget(tlCats, 1);
  column->addSpacing(8);
  column->addLayout(kinds);
  column->addSpacing(8);
  column->addLayout(buttons);
  setFixedSize(420, 460);

  connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btShow, &QPushButton::clicked, this, &TfmStatIncludes::btShowClick);
  // The signal's item and column are dropped, which Qt allows; the slot reads the selection
  // instead, and the double click has already set it.
  connect(tlCats, &QTreeWidget::itemDoubleClicked, this, &TfmStatIncludes::btShowClick);
  connect(rbCats, &QRadioButton::clicked, this, [this] { fill(true); });
  connect(rbSubCats, &QRadioButton::clicked, this, [this] { fill(false); });
  // Matches rbCats, which was checked above; setChecked does not emit clicked, so the first fill
  // is called directly.
  fill(true);
}

// Switches the header to the chosen kind, then rebuilds the rows. With an empty tree the header
// still changes but the rows are left as they are.
void TfmStatIncludes::fill(bool categories) {
  tlCats->headerItem()->setText(0, categories ? rbCats->text() : rbSubCats->text());
  if (state_.tree.empty())
    return;
  tlCats->clear();
  for (const ql::DistributionLine& line : ql::DistributionLines(state_, categories)) {
    // Passing the tree as parent appends the row and gives the tree ownership, so clear() also
    // deletes it.
    auto* item = new QTreeWidgetItem(
        tlCats, {QString::fromStdString(line.title), QString::fromStdString(line.count)});
    item->setIcon(0, TreeIcon(0));
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  }
}

void TfmStatIncludes::btShowClick() {
  const QList<QTreeWidgetItem*> chosen = tlCats->selectedItems();
  // Does nothing when no row is selected or no showPage_ function was supplied.
  if (chosen.size() != 1 || !showPage_)
    return;
  // The page is requested by this title, so column 0 must show line.title unchanged; adding a
  // count or prefix there would alter the request.
  const std::string title = chosen.front()->text(0).toStdString();
  const bool categories = rbCats->isChecked();
  // The builder refers to the locals title and categories, so showPage_ must run it before
  // returning and must not store it.
  showPage_([&] { return ql::BuildDistributionPage(state_, ui_, title, categories); });
}
