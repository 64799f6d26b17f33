/*
 * Implements the core's dialog, input box and text measuring interfaces with Qt widgets. Each edit
 * call builds its dialog on the stack, runs it modally and reports whether it was accepted; the
 * results travel back in the form passed by reference.
 */
#include "ui/dialogs/qt_edit_dialogs.h"

#include "ui/dialogs/uAddArticle.h"
#include "ui/dialogs/uAddCat.h"
#include "ui/dialogs/uMove.h"

#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QStyle>

namespace ql {

// The title bar height comes from the parent's style, or the application's when there is no
// parent. The form may hold edits even when this returns false, because the dialog's handlers
// write into it before it closes.
bool QtEditDialogs::showAddCat(AddCatForm& form) {
  const QStyle* style = parent_ != nullptr ? parent_->style() : QApplication::style();
  TfmAddCat dialog(form, style->pixelMetric(QStyle::PM_TitleBarHeight), parent_);
  return dialog.exec() == QDialog::Accepted;
}

bool QtEditDialogs::showAddArticle(AddArticleForm& form) {
  TfmAddArticle dialog(form, files_, parent_);
  return dialog.exec() == QDialog::Accepted;
}

bool QtEditDialogs::showMove(MoveForm& form) {
  TfmMove dialog(form, parent_);
  return dialog.exec() == QDialog::Accepted;
}

// Cancel gives nullopt, while OK on an empty field gives an empty string, so callers can tell the
// two apart.
std::optional<std::string> QtInputBox::inputQuery(const std::string& caption,
                                                  const std::string& prompt,
                                                  const std::string& initialText) {
  QInputDialog dialog(parent_);
  dialog.setObjectName(QStringLiteral("InputBox"));
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setWindowTitle(QString::fromStdString(caption));
  dialog.setLabelText(QString::fromStdString(prompt));
  dialog.setTextValue(QString::fromStdString(initialText));
  dialog.setMinimumWidth(320); // room for a long title
  dialog.setOkButtonText(QStringLiteral("OK"));
  dialog.setCancelButtonText(QStringLiteral("Отмена"));
  if (dialog.exec() != QDialog::Accepted)
    return std::nullopt;
  return dialog.textValue().toStdString();
}

// Measures with the font set for QDialog without creating a dialog; a QApplication must exist.
int QtTextMeasure::textWidth(const std::string& utf8) const {
  return QFontMetrics(QApplication::font("QDialog"))
      .horizontalAdvance(QString::fromStdString(utf8));
}

} // namespace ql
