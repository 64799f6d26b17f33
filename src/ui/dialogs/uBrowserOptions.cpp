/*
 * Lets the user edit a BrowserOptions value: the constructor fills the widgets from it, and
 * options() builds a new value from them. The value passed in is not changed.
 */
#include "ui/dialogs/uBrowserOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfmBrowserOptions::TfmBrowserOptions(const ql::BrowserOptions& options, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("fmBrowserOptions"));
  setWindowTitle(QStringLiteral("Настройки браузера"));
  // Created without a parent; the layouts hand these widgets to the dialog once they are attached
  // to it.
  cbJavaScript = new QCheckBox(QStringLiteral("Выполнять &JavaScript на страницах"));
  cbJavaScript->setChecked(options.javaScript);
  cbImages = new QCheckBox(QStringLiteral("Показывать &рисунки"));
  cbImages->setChecked(options.images);
  cbEncoding = new QComboBox;
  for (const char* name : ql::kPageEncodings)
    cbEncoding->addItem(QString::fromLatin1(name));
  // The box is not editable, so a name missing from the list leaves the first encoding selected.
  cbEncoding->setCurrentText(QString::fromStdString(options.defaultEncoding));

  auto* form = new QFormLayout;
  form->addRow(cbJavaScript);
  form->addRow(cbImages);
  form->addRow(QStringLiteral("&Кодировка страниц без указания кодировки:"), cbEncoding);
  auto* buttons = new QDialogButtonBox;
  btOk = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  btCancel = buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
  btOk->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* column = new QVBoxLayout(this);
  column->addLayout(form);
  column->addWidget(buttons);
}

// Values are given by position and must follow the field order of BrowserOptions. Cancelled edits
// are returned too, so check the dialog's result first.
ql::BrowserOptions TfmBrowserOptions::options() const {
  return {cbJavaScript->isChecked(), cbImages->isChecked(),
          cbEncoding->currentText().toStdString()};
}
