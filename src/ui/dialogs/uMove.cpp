/*
 * Shows a MoveForm in a fixed-size dialog and writes the user's choices back into it. The
 * constructor builds the widgets, showForm copies the form into them, and readForm copies the two
 * combo boxes back. A new category travels from widget to form, through the form's own handler,
 * and back to the widgets. The form is held by reference and must outlive the dialog.
 */
#include "ui/dialogs/uMove.h"

#include "core/forms/move_form.h"
#include "ui/widgets/uFormWidgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace ql {
namespace {

constexpr int kGroupWidth = 296;
constexpr int kButtonLeft = 312;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

template <typename Widget> Widget* named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

} // namespace

TfmMove::TfmMove(MoveForm& form, QWidget* parent) : QDialog(parent), form_(form) {
  setObjectName(QStringLiteral("fmMove"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);

  gbMain = named(new QGroupBox(this), "gbMain");
  lbCat = named(new QLabel(gbMain), "lbCat");
  lbCat->setGeometry(12, 10, 272, 16);
  cbCats = named(new QComboBox(gbMain), "cbCats");
  cbCats->setGeometry(12, 27, 272, 22);
  lbCat->setBuddy(cbCats);
  lbSubCat = named(new QLabel(gbMain), "lbSubCat");
  lbSubCat->setGeometry(12, 52, 272, 16);
  cbSubCats = named(new QComboBox(gbMain), "cbSubCats");
  cbSubCats->setGeometry(12, 69, 272, 22);
  lbSubCat->setBuddy(cbSubCats);

  btOk = named(new QPushButton(this), "btOk");
  btOk->setGeometry(kButtonLeft, 10, kButtonWidth, kButtonHeight);
  btCancel = named(new QPushButton(this), "btCancel");
  btCancel->setGeometry(kButtonLeft, 42, kButtonWidth, kButtonHeight);
  btHelp = form::HelpButton(form.btHelp, this);
  btHelp->setGeometry(kButtonLeft, 74, kButtonWidth, kButtonHeight);

  setTabOrder(cbCats, cbSubCats);
  setTabOrder(cbSubCats, btOk);
  setTabOrder(btOk, btCancel);
  setTabOrder(btCancel, btHelp);

  // The first fill comes before the connection below, so setting the category box here cannot
  // start cbCatsChange.
  showForm();
  connect(cbCats, &QComboBox::currentIndexChanged, this, [this] { cbCatsChange(); });
  connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  // A subcategory picked after the last category change reaches the form here; on Cancel it stays
  // in the widget.
  connect(this, &QDialog::accepted, this, [this] { readForm(); });
  cbCats->setFocus();
}

void TfmMove::showForm() {
  setWindowTitle(QString::fromStdString(form_.caption));
  setFixedSize(form_.clientWidth, form_.clientHeight);
  form::Show(form_.gbMain, gbMain);
  // Left 8 plus width 296 ends at 304, which leaves 8 pixels before the button column at 312.
  gbMain->setGeometry(8, form_.gbMain.top, kGroupWidth, form_.gbMain.height);
  form::Show(form_.lbCat, lbCat);
  form::Show(form_.cbCats, cbCats);
  form::Show(form_.lbSubCat, lbSubCat);
  form::Show(form_.cbSubCats, cbSubCats);
  form::Show(form_.btOk, btOk);
  form::Show(form_.btCancel, btCancel);
  form::Show(form_.btHelp, btHelp);
}

void TfmMove::readForm() {
  form::Read(form_.cbCats, cbCats);
  form::Read(form_.cbSubCats, cbSubCats);
}

void TfmMove::cbCatsChange() {
  // The form must hold the new index before its handler runs, and showForm comes last to display
  // what the handler changed.
  readForm();
  form_.cbCatsChange();
  showForm();
}

} // namespace ql
