/*
 * Lets the user pick a backup copy in a modal dialog and passes the decisions to a
 * RestoreTreeSession. Restoring and confirming are separate steps: btRestore hands over the chosen
 * index and leaves the dialog open, while btOk closes it once the session agrees. A rejected
 * dialog cancels the session. The session is held by reference and must outlive the dialog.
 */
#include "ui/dialogs/uRestoreTree.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace ql {

TfmRestoreTree::TfmRestoreTree(RestoreTreeSession& session, QWidget* parent)
    : QDialog(parent), session_(session) {
  setObjectName("fmRestoreTree");
  setWindowTitle("Восстановление дерева статей");

  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  auto* damaged = new QLabel("Файл, в котором находится список статей, повреждён!", this);
  QFont bold = damaged->font();
  bold.setBold(true);
  damaged->setFont(bold);
  auto* reason = new QLabel("Возможно из-за некорректного закрытия программы или "
                            "некорректного завершения работы операционной системы",
                            this);
  reason->setWordWrap(true);

  auto* group = new QGroupBox("Сервис восстановления", this);
  cbCopies = new QComboBox(group);
  cbCopies->setObjectName("cbCopies");
  // Items are added in the order of candidates(), so a combo box index is also a candidate index;
  // btRestoreClick relies on this. With no candidates the current index stays -1, and that is what
  // restore() receives.
  for (const auto& candidate : session.candidates())
    cbCopies->addItem(QString::fromStdString(candidate.text));
  cbCopies->setCurrentIndex(0);
  auto* prompt = new QLabel("Выберите из списка резервную &копию", group);
  prompt->setBuddy(cbCopies);
  btRestore = new QPushButton("&Восстановить", group);
  btRestore->setObjectName("btRestore");
  // Buttons in a QDialog are auto-default, so a focused btRestore would otherwise take Enter away
  // from btOk.
  btRestore->setAutoDefault(false);
  auto* pick = new QHBoxLayout;
  pick->addWidget(cbCopies, 1);
  pick->addWidget(btRestore);
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addWidget(prompt);
  groupLayout->addLayout(pick);

  btOk = new QPushButton("&OK", this);
  btOk->setObjectName("btOk");
  btOk->setDefault(true);
  btCancel = new QPushButton("О&тмена", this);
  btCancel->setObjectName("btCancel");
  btHelp = new QPushButton("&Справка", this);
  btHelp->setObjectName("btHelp");
  btHelp->setProperty("helpTopic", 19);

  auto* texts = new QVBoxLayout;
  texts->addWidget(damaged);
  texts->addWidget(reason);
  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addLayout(texts, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btOk);
  buttons->addWidget(btCancel);
  buttons->addWidget(btHelp);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(group);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setMinimumWidth(440);

  connect(btRestore, &QPushButton::clicked, this, &TfmRestoreTree::btRestoreClick);
  connect(btOk, &QPushButton::clicked, this, &TfmRestoreTree::btOkClick);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Closing the window in any way other than OK ends the program.
  connect(this, &QDialog::rejected, this, [this] { session_.cancel(); });
  cbCopies->setFocus();
}

void TfmRestoreTree::btRestoreClick() {
  // On failure the list drops open again so that another copy can be picked at once.
  if (!session_.restore(cbCopies->currentIndex())) {
    cbCopies->setFocus();
    cbCopies->showPopup();
  }
}

void TfmRestoreTree::btOkClick() {
  // If the session refuses, the dialog stays open. accept() does not emit rejected, so cancel() is
  // not called on this path.
  if (session_.ok())
    accept();
}

void QtRestoreTreeDialog::run(RestoreTreeSession& session) {
  TfmRestoreTree dialog(session, parent_);
  // Blocks until the dialog closes. The result code is not needed, because ok() or cancel() has
  // already told the session the outcome.
  dialog.exec();
}

} // namespace ql
