/*
 * Shows the texts and two bars of a long run in a small frameless window. The setters pass values
 * straight to the child widgets, while Esc only raises a flag that the run has to poll. The flag
 * is not lowered again, so each run needs a window of its own.
 */
#include "ui/widgets/uProgress.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

namespace {

void setBar(QProgressBar* bar, int position, int maximum) {
  // A range of 0..0 would turn the bar into Qt's busy indicator; with 100 instead, position 30 of
  // maximum 0 shows 30 percent.
  bar->setRange(0, maximum > 0 ? maximum : 100);
  // The range comes first, since a value outside the current range is ignored.
  bar->setValue(position);
}

} // namespace

TfmProgress::TfmProgress(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      lbCaption(new QLabel(this)), lbStatus(new QLabel(this)), lbText(new QLabel(this)),
      Progress1(new QProgressBar(this)), Progress2(new QProgressBar(this)) {
  setObjectName(QStringLiteral("fmProgress"));
  // Modal, so that a dialog that started the run does not block Esc here,
  // and the other windows take no command while the run lasts.
  setWindowModality(Qt::ApplicationModal);
  setFixedSize(366, 114);
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);
  // The selector uses the object name set above and keeps the border off the child widgets.
  setStyleSheet(QStringLiteral("#fmProgress { border: 1px solid palette(dark); }"));

  lbCaption->setObjectName(QStringLiteral("lbCaption"));
  QFont bold = lbCaption->font();
  bold.setBold(true);
  lbCaption->setFont(bold);
  lbCaption->setGeometry(12, 8, 240, 18);
  lbStatus->setObjectName(QStringLiteral("lbStatus"));
  lbStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbStatus->setGeometry(254, 8, 100, 18);
  lbText->setObjectName(QStringLiteral("lbText"));
  lbText->setGeometry(12, 30, 341, 18);
  Progress1->setObjectName(QStringLiteral("Progress1"));
  Progress1->setGeometry(12, 56, 341, 18);
  Progress2->setObjectName(QStringLiteral("Progress2"));
  Progress2->setGeometry(12, 84, 341, 18);
  for (QProgressBar* bar : {Progress1, Progress2}) {
    bar->setTextVisible(false);
    setBar(bar, 0, 0);
  }
}

void TfmProgress::setCaption(const QString& caption) {
  lbCaption->setText(caption);
}

void TfmProgress::setTexts(const QString& status, const QString& text) {
  lbStatus->setText(status);
  lbText->setText(text);
}

void TfmProgress::setOuter(int position, int maximum) {
  setBar(Progress1, position, maximum);
}

void TfmProgress::setInner(int position, int maximum) {
  setBar(Progress2, position, maximum);
}

void TfmProgress::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Handled here and not passed on, so the window stays open until the run itself ends.
    cancelRequested_ = true;
    return;
  }
  QWidget::keyPressEvent(event);
}

void TfmProgress::showEvent(QShowEvent* event) {
  // The available area leaves out desktop panels. For 366 by 114 the window's own centre is (182,
  // 56), which is subtracted to get the top left corner.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  QWidget::showEvent(event);
  // Esc reaches keyPressEvent only while this window has the keyboard focus.
  activateWindow();
  setFocus();
}
