/*
 * Shows an AddCatForm as a dialog with two groups, one for a category and one for a subcategory.
 * Positions, texts and checks come largely from the form, which also decides the size of the
 * window. Choosing a group or pressing OK reads the input into the form, lets the form act and
 * shows the result again; the dialog is accepted once the form's check passes.
 */
#include "ui/dialogs/uAddCat.h"

#include "core/forms/add_cat_form.h"
#include "ui/widgets/uFormWidgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace ql {
namespace {

constexpr int kGroupLeft = 8;
constexpr int kGroupWidth = 300;
// The groups end at 8 + 300 = 308, so the column of buttons starts 8 pixels to their right.
constexpr int kButtonLeft = 316;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kSubCatGroupHeight = 78;
// Pixels by which the category fields move down when their group has a caption.
constexpr int kCaptionDrop = 8;

template <typename Widget> Widget* named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

} // namespace

// The form is kept by reference and must outlive the dialog.
TfmAddCat::TfmAddCat(AddCatForm& form, int captionHeight, QWidget* parent)
    : QDialog(parent), form_(form) {
  setObjectName(QStringLiteral("fmAddCat"));
  setWindowTitle(QString::fromStdString(form.caption));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);

  rbAddCat = named(new QRadioButton(this), "rbAddCat");
  // Vertical places come from the form, so it can arrange the groups differently for each mode;
  // left edges and widths are fixed here.
  rbAddCat->setGeometry(kGroupLeft, form.rbAddCat.top, kGroupWidth, form.rbAddCat.height);
  gbAddCat = named(new QGroupBox(this), "gbAddCat");
  gbAddCat->setGeometry(kGroupLeft, form.gbAddCat.top, kGroupWidth, form.gbAddCat.height);
  lbCat = named(new QLabel(gbAddCat), "lbCat");
  lbCat->setGeometry(12, 12, 276, 16);
  edCatName = named(new QLineEdit(gbAddCat), "edCatName");
  edCatName->setGeometry(12, 30, 276, 22);
  // Links the label to its field, so a mnemonic in the label's text moves the focus there.
  lbCat->setBuddy(edCatName);

  rbAddSubCat = named(new QRadioButton(this), "rbAddSubCat");
  rbAddSubCat->setGeometry(kGroupLeft, form.rbAddSubCat.top, kGroupWidth, form.rbAddSubCat.height);
  gbAddSubCat = named(new QGroupBox(this), "gbAddSubCat");
  gbAddSubCat->setGeometry(kGroupLeft, form.gbAddSubCat.top, kGroupWidth, kSubCatGroupHeight);
  lbSubCat = named(new QLabel(gbAddSubCat), "lbSubCat");
  lbSubCat->setGeometry(12, 15, 118, 16);
  edSubCatName = named(new QLineEdit(gbAddSubCat), "edSubCatName");
  edSubCatName->setGeometry(132, 12, 156, 22);
  lbSubCat->setBuddy(edSubCatName);
  lbIn = named(new QLabel(gbAddSubCat), "lbIn");
  lbIn->setGeometry(12, 47, 118, 16);
  cbCats = named(new QComboBox(gbAddSubCat), "cbCats");
  cbCats->setGeometry(132, 44, 156, 22);
  lbIn->setBuddy(cbCats);

  btOk = named(new QPushButton(this), "btOk");
  btOk->setGeometry(kButtonLeft, 12, kButtonWidth, kButtonHeight);
  btCancel = named(new QPushButton(this), "btCancel");
  btCancel->setGeometry(kButtonLeft, 44, kButtonWidth, kButtonHeight);
  btHelp = form::HelpButton(form.btHelp, this);
  btHelp->setGeometry(kButtonLeft, 76, kButtonWidth, kButtonHeight);

  // Both radio buttons come first, then the fields of the two groups, then the buttons. Each call
  // continues from the widget placed by the one before, so keep them in sequence.
  setTabOrder(rbAddCat, rbAddSubCat);
  setTabOrder(rbAddSubCat, edCatName);
  setTabOrder(edCatName, edSubCatName);
  setTabOrder(edSubCatName, cbCats);
  setTabOrder(cbCats, btOk);
  setTabOrder(btOk, btCancel);
  setTabOrder(btCancel, btHelp);

  // The category-only size counts the caption; the client area does not.
  const int clientHeight = form.height > 0 ? form.height - captionHeight : form.clientHeight;
  setFixedSize(form.clientWidth, clientHeight);

  // Runs before the signals are connected, so setting the radio buttons for the first time doesn't
  // call the handler.
  showForm();
  // Switching modes makes both radio buttons emit toggled, one going off and one going on. Acting
  // on the one going on handles a switch once, and the same handler serves both because readForm
  // takes the state of each.
  connect(rbAddCat, &QRadioButton::toggled, this, [this](bool on) {
    if (on)
      rbAddCatClick();
  });
  connect(rbAddSubCat, &QRadioButton::toggled, this, [this](bool on) {
    if (on)
      rbAddCatClick();
  });
  connect(btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  (form.activeControl == "edSubCatName" ? edSubCatName : edCatName)->setFocus();
}

void TfmAddCat::showForm() {
  form::Show(form_.rbAddCat, rbAddCat);
  form::Show(form_.gbAddCat, gbAddCat);
  gbAddCat->setTitle(QString::fromStdString(form_.gbAddCat.caption));
  // A group with a caption (the category-only mode) draws it above its box.
  const int below = form_.gbAddCat.caption.empty() ? 0 : kCaptionDrop;
  // Without a caption the label sits at 12 and the field at 30; with one they sit at 20 and 38.
  // Both are set on every refresh, so the offsets don't add up.
  lbCat->move(12, 12 + below);
  edCatName->move(12, 30 + below);
  form::Show(form_.lbCat, lbCat);
  form::Show(form_.edCatName, edCatName);
  form::Show(form_.rbAddSubCat, rbAddSubCat);
  form::Show(form_.gbAddSubCat, gbAddSubCat);
  form::Show(form_.lbSubCat, lbSubCat);
  form::Show(form_.edSubCatName, edSubCatName);
  form::Show(form_.lbIn, lbIn);
  form::Show(form_.cbCats, cbCats);
  form::Show(form_.btOk, btOk);
  form::Show(form_.btCancel, btCancel);
  form::Show(form_.btHelp, btHelp);
}

// Copies the radio buttons, both names and the chosen category, whichever mode is active; telling
// which of them matter is left to the form.
void TfmAddCat::readForm() {
  form::Read(form_.rbAddCat, rbAddCat);
  form::Read(form_.rbAddSubCat, rbAddSubCat);
  form::Read(form_.edCatName, edCatName);
  form::Read(form_.edSubCatName, edSubCatName);
  form::Read(form_.cbCats, cbCats);
}

// Reading first keeps the names typed so far, since showForm writes every field again from the
// form.
void TfmAddCat::rbAddCatClick() {
  readForm();
  form_.rbAddCatClick();
  showForm();
}

void TfmAddCat::btOkClick() {
  // The check works on the form and not on the widgets, so the input has to be copied before it.
  readForm();
  const bool passed = form_.btOkClick();
  // Also runs after a failed check, so whatever the form changed appears while the dialog stays
  // open.
  showForm();
  if (passed)
    accept();
}

} // namespace ql
