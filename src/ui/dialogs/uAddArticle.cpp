/*
 * Shows an AddArticleForm as a dialog with three tab pages. The form holds the state and makes the
 * decisions, and the widgets mirror it. Each handler follows the same path: readForm copies the
 * user's input into the form, a form method acts on it, and showForm copies the form back to the
 * widgets. Skipping the first step would let showForm overwrite what the user has just typed.
 */
#include "ui/dialogs/uAddArticle.h"

#include "core/forms/add_article_form.h"
#include "ui/widgets/uFormWidgets.h"
#include "ui/widgets/uTreeIcons.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QUrl>

namespace ql {
namespace {

constexpr int kLeft = 12;
// Fields run from 12 to 12 + 406 = 418.
constexpr int kWide = 406;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

// Sets the object name, which focusActiveControl later uses to find a control.
template <typename Widget> Widget* named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// The buddy must already exist, which is why the builders create each field before its label. A
// mnemonic in the label's text then moves the focus to that field.
QLabel* label(QWidget* page, const char* name, int top, QWidget* buddy) {
  auto* widget = named(new QLabel(page), name);
  widget->setGeometry(kLeft, top, kWide, 16);
  widget->setBuddy(buddy);
  return widget;
}

// lbEmail: a link-like label that opens the mail program when clicked.
class MailLabel : public QLabel {
public:
  MailLabel(QString link, QWidget* parent) : QLabel(parent), link_(std::move(link)) {
    setCursor(Qt::PointingHandCursor);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    QPalette blue = palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    setPalette(blue);
  }

protected:
  // Opens the link on release of the left button; other buttons get just the base handling.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton)
      QDesktopServices::openUrl(QUrl(link_));
    QLabel::mouseReleaseEvent(event);
  }

private:
  QString link_;
};

} // namespace

// The form and the file dialogs are kept by reference and must outlive the dialog. Widgets are
// built first, then filled from the form, and connected last.
TfmAddArticle::TfmAddArticle(AddArticleForm& form, FileDialogs& files, QWidget* parent)
    : QDialog(parent), form_(form), files_(files) {
  setObjectName(QStringLiteral("fmAddArticle"));
  setWindowTitle(QString::fromStdString(form.caption));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(form.clientWidth, form.clientHeight);

  pcMain = named(new QTabWidget(this), "pcMain");
  pcMain->setGeometry(8, 8, form.clientWidth - 16, form.clientHeight - 52);
  // The order of these three calls fixes the page indexes 0, 1 and 2 that showForm and the form's
  // pageIndex use.
  buildProps();
  buildCats();
  buildImportant();

  // The buttons are placed from the right edge in steps of 75 + 6 = 81. With a client width of 450
  // they start at 205, 286 and 367, and the last one ends at 442, 8 pixels from the edge like the
  // tab widget.
  const int buttonsTop = form.clientHeight - kButtonHeight - 10;
  btOk = named(new QPushButton(this), "btOk");
  btOk->setGeometry(form.clientWidth - 3 * (kButtonWidth + 6) - 2, buttonsTop, kButtonWidth,
                    kButtonHeight);
  btCancel = named(new QPushButton(this), "btCancel");
  btCancel->setGeometry(form.clientWidth - 2 * (kButtonWidth + 6) - 2, buttonsTop, kButtonWidth,
                        kButtonHeight);
  btHelp = form::HelpButton(form.btHelp, this);
  btHelp->setGeometry(form.clientWidth - (kButtonWidth + 6) - 2, buttonsTop, kButtonWidth,
                      kButtonHeight);

  // Each call places its second widget after its first, so the chain has to be set from start to
  // end.
  setTabOrder(edName, edFileName);
  setTabOrder(edFileName, btChooseFile);
  setTabOrder(btChooseFile, rbFav);
  setTabOrder(rbFav, rbNew);
  setTabOrder(rbNew, rbRea);
  setTabOrder(rbRea, rbNRe);
  setTabOrder(rbNRe, cbCats);
  setTabOrder(cbCats, lbSubCats);
  setTabOrder(lbSubCats, btOk);
  setTabOrder(btOk, btCancel);
  setTabOrder(btCancel, btHelp);

  // Filled before the signals are connected, so the first filling of cbCats doesn't run
  // cbCatsChange.
  showForm();
  pcMain->setCurrentIndex(0);
  connect(cbCats, &QComboBox::currentIndexChanged, this, [this] { cbCatsChange(); });
  connect(btChooseFile, &QPushButton::clicked, this, [this] { btChooseFileClick(); });
  connect(btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  focusActiveControl();
}

void TfmAddArticle::buildProps() {
  // The page has no parent here; addTab takes ownership of it. Its title stays empty until
  // showForm sets it.
  tsProps = named(new QWidget, "tsProps");
  edName = named(new QLineEdit(tsProps), "edName");
  edName->setGeometry(kLeft, 28, kWide, 22);
  Label1 = label(tsProps, "Label1", 10, edName);
  edFileName = named(new QLineEdit(tsProps), "edFileName");
  edFileName->setGeometry(kLeft, 76, kWide - 84, 22);
  Label2 = label(tsProps, "Label2", 58, edFileName);
  btChooseFile = named(new QPushButton(tsProps), "btChooseFile");
  // Starts at 12 + 406 - 78 = 340 and ends level with the fields; the file name field ends at 334,
  // which leaves a gap of 6.
  btChooseFile->setGeometry(kLeft + kWide - 78, 75, 78, kButtonHeight);
  // Buttons in a dialog are auto-default unless told otherwise, and Enter in a text field could
  // then press this one.
  btChooseFile->setAutoDefault(false);
  rbFav = named(new QRadioButton(tsProps), "rbFav");
  rbNew = named(new QRadioButton(tsProps), "rbNew");
  rbRea = named(new QRadioButton(tsProps), "rbRea");
  rbNRe = named(new QRadioButton(tsProps), "rbNRe");
  Label3 = label(tsProps, "Label3", 108, rbFav);
  // Each mark's button follows the icon the tree shows for it.
  const std::pair<QRadioButton*, int> marks[] = {{rbFav, 8}, {rbNew, 6}, {rbRea, 10}, {rbNRe, 4}};
  // Lays the marks out in two columns and two rows: i = 3 gives left 12 + 200 = 212 and top 128 +
  // 22 = 150. The buttons share one parent, so Qt lets one of them be checked at a time.
  for (int i = 0; i < 4; ++i) {
    const int left = kLeft + (i % 2) * 200;
    const int top = 128 + (i / 2) * 22;
    auto* icon = new QLabel(tsProps);
    icon->setPixmap(TreeIcon(marks[i].second).pixmap(16, 16));
    icon->setGeometry(left, top + 1, 16, 16);
    marks[i].first->setGeometry(left + 22, top, 170, 18);
  }
  pcMain->addTab(tsProps, QString());
}

void TfmAddArticle::buildCats() {
  tsCats = named(new QWidget, "tsCats");
  cbCats = named(new QComboBox(tsCats), "cbCats");
  cbCats->setGeometry(kLeft, 28, kWide, 22);
  Label4 = label(tsCats, "Label4", 10, cbCats);
  lbSubCats = named(new QListWidget(tsCats), "lbSubCats");
  lbSubCats->setGeometry(kLeft, 76, kWide, 84);
  Label5 = label(tsCats, "Label5", 58, lbSubCats);
  pcMain->addTab(tsCats, QString());
}

void TfmAddArticle::buildImportant() {
  tsImportant = named(new QWidget, "tsImportant");
  auto* picture = new QLabel(tsImportant);
  picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  picture->setGeometry(kLeft, 12, 32, 32);
  Label6 = named(new QLabel(tsImportant), "Label6");
  Label6->setWordWrap(true);
  Label6->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label6->setGeometry(kLeft + 44, 12, kWide - 44, 80);
  Label7 = named(new QLabel(tsImportant), "Label7");
  Label7->setGeometry(kLeft + 44, 104, 50, 16);
  // The link is taken from the form once, while the dialog is built; later calls of showForm don't
  // replace it.
  lbEmail =
      named(new MailLabel(QString::fromStdString(form_.mailToLink()), tsImportant), "lbEmail");
  lbEmail->setGeometry(kLeft + 96, 104, kWide - 96, 16);
  pcMain->addTab(tsImportant, QString());
}

void TfmAddArticle::showForm() {
  // Listed in the order the pages were added, since the position here is used as the tab index.
  const std::pair<const form::Control*, QWidget*> pages[] = {
      {&form_.tsProps, tsProps}, {&form_.tsCats, tsCats}, {&form_.tsImportant, tsImportant}};
  for (int i = 0; i < 3; ++i) {
    pcMain->setTabText(i, QString::fromStdString(pages[i].first->caption));
    pcMain->setTabVisible(i, pages[i].first->visible);
  }
  form::Show(form_.Label1, Label1);
  form::Show(form_.Label2, Label2);
  form::Show(form_.Label3, Label3);
  form::Show(form_.Label4, Label4);
  form::Show(form_.Label5, Label5);
  form::Show(form_.Label6, Label6);
  form::Show(form_.Label7, Label7);
  form::Show(form_.lbEmail, lbEmail);
  form::Show(form_.edName, edName);
  form::Show(form_.edFileName, edFileName);
  form::Show(form_.btChooseFile, btChooseFile);
  // Repeated after Show, so that Enter stays away from this button whatever Show applied to it.
  btChooseFile->setAutoDefault(false);
  form::Show(form_.rbFav, rbFav);
  form::Show(form_.rbNew, rbNew);
  form::Show(form_.rbRea, rbRea);
  form::Show(form_.rbNRe, rbNRe);
  form::Show(form_.cbCats, cbCats);
  form::Show(form_.lbSubCats, lbSubCats);
  form::Show(form_.btOk, btOk);
  form::Show(form_.btCancel, btCancel);
  form::Show(form_.btHelp, btHelp);
}

// Reads back just the controls the user can change; labels, buttons and page captions flow one
// way, from the form.
void TfmAddArticle::readForm() {
  form::Read(form_.edName, edName);
  form::Read(form_.edFileName, edFileName);
  form::Read(form_.rbFav, rbFav);
  form::Read(form_.rbNew, rbNew);
  form::Read(form_.rbRea, rbRea);
  form::Read(form_.rbNRe, rbNRe);
  form::Read(form_.cbCats, cbCats);
  form::Read(form_.lbSubCats, lbSubCats);
}

// The form names the control to focus by its object name. When no child has that name, or the
// child is disabled, the focus stays where it is.
void TfmAddArticle::focusActiveControl() {
  auto* control = findChild<QWidget*>(QString::fromStdString(form_.activeControl));
  if (control != nullptr && control->isEnabled())
    control->setFocus(Qt::OtherFocusReason);
}

void TfmAddArticle::cbCatsChange() {
  readForm();
  form_.cbCatsChange();
  showForm();
}

// The form runs the file choice through files_ and keeps the outcome, which showForm then
// displays.
void TfmAddArticle::btChooseFileClick() {
  readForm();
  form_.btChooseFileClick(files_);
  showForm();
}

void TfmAddArticle::btOkClick() {
  readForm();
  // Cleared first, so that a true value after the check can come from this click alone.
  form_.cbCats.droppedDown = false;
  const bool passed = form_.btOkClick();
  // Shown even when the check fails, so changes the form made during the check become visible.
  showForm();
  if (passed) {
    accept();
    return;
  }
  // The page is switched before the focus is set, because a control on a hidden page can't take
  // it. The list of cbCats opens last for the same reason.
  pcMain->setCurrentIndex(form_.pageIndex);
  focusActiveControl();
  if (form_.cbCats.droppedDown)
    cbCats->showPopup();
}

} // namespace ql
