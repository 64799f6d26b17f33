/*
 * Fills a dialog with tree counters once, in the constructor: ComputeStatistics supplies the
 * numbers, StatisticCounters describes the rows, and together they become caption and value labels
 * in group boxes. The numbers are not refreshed later, so they show the tree as it was at
 * creation. A caption that has a filter carries its command number as a property; eventFilter
 * reads it back on a click and hands it to hooks_.runFilter.
 */
#include "ui/dialogs/uTreeStatistic.h"

#include "core/commands/stats/statistics_dialog.h"
#include "ui/dialogs/uStatIncludes.h"
#include "ui/widgets/uTreeIcons.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>

namespace {

constexpr int kStatisticsHelpTopic = 5;
constexpr const char* kFilterProperty = "statisticFilter";

} // namespace

TfmTreeStatistic::TfmTreeStatistic(ql::MainState& state, ql::Ui& ui, Hooks hooks, QWidget* parent)
    : QDialog(parent), state_(state), ui_(ui), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("fmTreeStatistic"));
  setWindowTitle(QStringLiteral("Структурный анализ дерева"));
  const ql::stats::TreeStatistics counts = ql::ComputeStatistics(state_, ui_);
  // With an empty tree the rows show 0, and the computed counts are not consulted.
  const bool counted = !state_.tree.empty();

  auto* column = new QVBoxLayout(this);
  std::map<std::string, QGridLayout*> groups;
  QPalette valuePalette = palette();
  valuePalette.setColor(QPalette::WindowText, palette().color(QPalette::Highlight));
  for (const ql::StatisticCounter& counter : ql::StatisticCounters()) {
    // A reference into the map: assigning grid below also stores it under the group's name, so
    // later counters of that group find it. Boxes appear in the order their groups are first met,
    // not in the map's sorted order.
    QGridLayout*& grid = groups[counter.group];
    if (grid == nullptr) {
      auto* box = new QGroupBox(QString::fromUtf8(counter.group), this);
      grid = new QGridLayout(box);
      grid->setColumnStretch(0, 1);
      column->addWidget(box);
    }
    auto* caption = new QLabel(QString::fromUtf8(counter.caption), this);
    caption->setObjectName(QString::fromLatin1(counter.captionName));
    const int value = counted ? counts.*counter.value : 0;
    auto* number = new QLabel(QString::fromStdString(ql::stats::CounterText(value)), this);
    number->setObjectName(QString::fromLatin1(counter.valueName));
    number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    number->setPalette(valuePalette);
    if (counter.filter) {
      // QLabel has no click signal, so the caption is watched through this dialog's event filter,
      // with the command kept on the label as an int.
      caption->setCursor(Qt::PointingHandCursor);
      caption->setProperty(kFilterProperty, static_cast<int>(*counter.filter));
      caption->installEventFilter(this);
    }
    // A new grid already reports one row, so the first counter lands in row 1 and the second in
    // row 2.
    const int row = grid->rowCount();
    grid->addWidget(caption, row, 0);
    grid->addWidget(number, row, 1);
  }

  btOk = new QPushButton(QStringLiteral("&OK"), this);
  btOk->setObjectName(QStringLiteral("btOk"));
  btOk->setDefault(true);
  btIncludes = new QPushButton(QStringLiteral("&Вложения..."), this);
  btIncludes->setObjectName(QStringLiteral("btIncludes"));
  btHelp = new QPushButton(QStringLiteral("&Справка"), this);
  btHelp->setObjectName(QStringLiteral("btHelp"));
  btHelp->setProperty("helpTopic", kStatisticsHelpTopic);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btIncludes);
  buttons->addStretch(1);
  buttons->addWidget(btOk);
  buttons->addWidget(btHelp);
  column->addLayout(buttons);
  // The layout fixes the dialog at its preferred size, so the user cannot resize it.
  column->setSizeConstraint(QLayout::SetFixedSize);
  setMinimumWidth(300);

  connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btIncludes, &QPushButton::clicked, this, &TfmTreeStatistic::btIncludesClick);
}

QLabel* TfmTreeStatistic::valueLabel(const char* name) const {
  // Gives null when no label has this name.
  return findChild<QLabel*>(QString::fromLatin1(name));
}

bool TfmTreeStatistic::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    // Objects without the property yield an invalid QVariant and fall through to the base class,
    // as does a click when no runFilter hook was given.
    const QVariant filter = watched->property(kFilterProperty);
    if (filter.isValid() && hooks_.runFilter) {
      hooks_.runFilter(static_cast<ql::Command>(filter.toInt()));
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TfmTreeStatistic::btIncludesClick() {
  // The distribution dialog takes this one's place while it is shown.
  TfmStatIncludes includes(state_, ui_, hooks_.showPage, this);
  // exec() blocks until the other dialog closes, so show() brings this one back only then.
  hide();
  includes.exec();
  show();
}
