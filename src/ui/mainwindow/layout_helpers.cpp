/*
 * Builds small layout pieces for other widgets: icon buttons, header strips, captions and a
 * margin-free column. The fixed heights set here matter to stack(), which reads them to decide who
 * gets the spare room.
 */
#include "ui/mainwindow/layout_helpers.h"

#include "ui/widgets/uStandardIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

// The icon is taken from the parent's style, so parent must not be null.
QToolButton* headerButton(const QString& name, const QString& hint, QStyle::StandardPixmap icon,
                          QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setToolTip(hint);
  button->setStatusTip(hint);
  button->setAutoRaise(true);
  button->setIcon(StandardIcon(parent->style(), icon));
  button->setIconSize(QSize(14, 14));
  button->setFixedSize(20, 20);
  return button;
}

// The caption stretches between the two buttons and pushes them to the edges. The strip becomes
// the parent of all three widgets.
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
  // A fixed height lowers maximumHeight: a bandCaption has 18 and gets stretch 0, while a list
  // left at the default maximum gets stretch 1 and grows.
  for (QWidget* widget : widgets)
    column->addWidget(widget, widget->maximumHeight() == QWIDGETSIZE_MAX ? 1 : 0);
  return page;
}
