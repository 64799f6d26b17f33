/*
 * Copies form controls onto Qt widgets and what the user entered back into the forms. The
 * specialised Show functions set the common state through the Control overload, then add their own
 * part; those for input widgets block signals first, so that a refresh is not taken for user
 * input. Read takes back just the part the user can change: a check mark, a text or a chosen row.
 */
#include "ui/widgets/uFormWidgets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace ql::form {
namespace {

QColor colour(Rgb rgb) {
  // The alpha byte is ignored and the colour is opaque; red is in the high byte, so 0xFF0000 is
  // pure red.
  return QColor::fromRgb(static_cast<QRgb>(rgb));
}

void setColours(QWidget* widget, Rgb base, Rgb text) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Base, colour(base));
  palette.setColor(QPalette::Text, colour(text));
  palette.setColor(QPalette::ButtonText, colour(text));
  widget->setPalette(palette);
}

void showItems(const ListBox& box, QComboBox* widget) {
  QStringList items;
  for (const std::string& item : box.items)
    items << QString::fromStdString(item);
  QStringList shown;
  for (int i = 0; i < widget->count(); ++i)
    shown << widget->itemText(i);
  // Filling again would drop the items and the current one at each refresh, so equal lists are
  // left alone.
  if (shown != items) {
    widget->clear();
    widget->addItems(items);
  }
  // Set after filling, because adding items to an empty combo box selects the first by itself; -1
  // shows none.
  widget->setCurrentIndex(box.hasSelection() ? box.itemIndex : -1);
}

} // namespace

void Show(const Control& control, QWidget* widget) {
  widget->setVisible(control.visible);
  widget->setEnabled(control.enabled);
  widget->setToolTip(QString::fromStdString(control.hint));
}

void Show(const Control& control, QLabel* label) {
  // The cast selects the QWidget overload; without it this function would call itself without end.
  // The casts to Control below do the same.
  Show(control, static_cast<QWidget*>(label));
  label->setText(QString::fromStdString(control.caption));
}

void Show(const RadioButton& button, QRadioButton* widget) {
  const QSignalBlocker quiet(widget);
  Show(static_cast<const Control&>(button), widget);
  widget->setText(QString::fromStdString(button.caption));
  widget->setChecked(button.checked);
}

void Show(const Button& button, QPushButton* widget) {
  Show(static_cast<const Control&>(button), widget);
  widget->setText(QString::fromStdString(button.caption));
  widget->setDefault(button.isDefault);
  // Left on, auto-default would let a focused button take over Enter from the dialog's default
  // button.
  widget->setAutoDefault(button.isDefault);
}

void Show(const EditBox& box, QLineEdit* widget) {
  const QSignalBlocker quiet(widget);
  Show(static_cast<const Control&>(box), widget);
  // setText moves the cursor to the end, so an unchanged text must not be set again while the user
  // is typing.
  if (widget->text() != QString::fromStdString(box.text))
    widget->setText(QString::fromStdString(box.text));
  widget->setReadOnly(box.readOnly);
  // Without a tab stop the field is skipped by Tab but can still be clicked into.
  widget->setFocusPolicy(box.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
  setColours(widget, box.colour, box.fontColour);
}

void Show(const ListBox& box, QComboBox* widget) {
  const QSignalBlocker quiet(widget);
  Show(static_cast<const Control&>(box), widget);
  showItems(box, widget);
  setColours(widget, box.colour, box.fontColour);
}

void Show(const ListBox& box, QListWidget* widget) {
  const QSignalBlocker quiet(widget);
  Show(static_cast<const Control&>(box), widget);
  QStringList items;
  for (const std::string& item : box.items)
    items << QString::fromStdString(item);
  QStringList shown;
  for (int i = 0; i < widget->count(); ++i)
    shown << widget->item(i)->text();
  if (shown != items) {
    widget->clear();
    widget->addItems(items);
  }
  widget->setCurrentRow(box.hasSelection() ? box.itemIndex : -1);
  if (!box.hasSelection())
    widget->clearSelection();
  setColours(widget, box.colour, box.fontColour);
}

void Read(RadioButton& button, const QRadioButton* widget) {
  button.checked = widget->isChecked();
}

void Read(EditBox& box, const QLineEdit* widget) {
  box.text = widget->text().toStdString();
}

void Read(ListBox& box, const QComboBox* widget) {
  box.itemIndex = widget->currentIndex();
}

void Read(ListBox& box, const QListWidget* widget) {
  const QListWidgetItem* current = widget->currentItem();
  // The current row can be unselected, for instance after a Ctrl+click; that counts as no
  // selection.
  box.itemIndex = current != nullptr && current->isSelected() ? widget->currentRow() : -1;
}

QPushButton* HelpButton(const Button& button, QWidget* parent) {
  auto* widget = new QPushButton(QString::fromStdString(button.caption), parent);
  widget->setObjectName(QStringLiteral("btHelp"));
  widget->setProperty("helpTopic", button.helpTopic);
  widget->setAutoDefault(false);
  return widget;
}

} // namespace ql::form
