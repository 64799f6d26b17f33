/*
 * Lets the user choose the site and mail launchers in a modal dialog. RunIntegrationDialog fills
 * the boxes from PrepareIntegration, waits for the answer and passes the boxes to ApplyIntegration
 * only after OK. The dialog class itself holds just the choice and changes nothing on the desktop.
 */
#include "ui/dialogs/uIntegration.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfmIntegration::TfmIntegration(QWidget* parent)
    : QDialog(parent), gbIE(new QGroupBox(QStringLiteral("Интеграция программы в рабочий стол"))),
      cbSite(new QCheckBox(QStringLiteral(
          "Кнопка на панели инструментов для быстрого перехода на web-сайт проекта"))),
      cbMail(new QCheckBox(
          QStringLiteral("Кнопка, ссылающаяся на e-mail, по которому можно высылать свои статьи"))),
      btOk(new QPushButton(QStringLiteral("&OK"))),
      btCancel(new QPushButton(QStringLiteral("О&тмена"))),
      btHelp(new QPushButton(QStringLiteral("&Справка"))) {
  setObjectName(QStringLiteral("fmIntegration"));
  setWindowTitle(QStringLiteral("Интеграция программы"));
  gbIE->setObjectName(QStringLiteral("gbIE"));
  cbSite->setObjectName(QStringLiteral("cbSite"));
  cbMail->setObjectName(QStringLiteral("cbMail"));
  // On this desktop the buttons are launchers in the applications menu.
  cbSite->setToolTip(QStringLiteral("Ярлык «QL Site» в меню приложений"));
  cbMail->setToolTip(QStringLiteral("Ярлык «QL Mail» в меню приложений"));
  btOk->setObjectName(QStringLiteral("btOk"));
  btCancel->setObjectName(QStringLiteral("btCancel"));
  btHelp->setObjectName(QStringLiteral("btHelp"));
  // The click is connected elsewhere, by the application filter that looks for this property as
  // the window shows.
  btHelp->setProperty("helpTopic", 6);
  btOk->setDefault(true);
  connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* boxes = new QVBoxLayout(gbIE);
  boxes->addWidget(cbSite);
  boxes->addWidget(cbMail);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btOk);
  buttons->addWidget(btCancel);
  buttons->addWidget(btHelp);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(gbIE);
  layout->addLayout(buttons);
  // Ties the window to the size its contents ask for, so it follows the font and caption widths
  // and the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Call before exec(): the boxes start unticked, and OK would otherwise apply that as the user's
// choice.
void TfmIntegration::setChoice(const ql::IntegrationChoice& choice) {
  cbSite->setChecked(choice.site);
  cbMail->setChecked(choice.mail);
}

ql::IntegrationChoice TfmIntegration::choice() const {
  // The values are matched by position, so this order must follow the fields of IntegrationChoice:
  // site, then mail.
  return {cbSite->isChecked(), cbMail->isChecked()};
}

namespace ql {

void RunIntegrationDialog(const MainState& state, DesktopEntries& desktop, Ui& ui,
                          QWidget* parent) {
  TfmIntegration dialog(parent);
  dialog.setChoice(PrepareIntegration(state, desktop));
  // Cancel, Esc and closing the window end in Rejected and skip the apply step. OK applies the
  // boxes even if none was changed.
  if (dialog.exec() == QDialog::Accepted)
    ApplyIntegration(state, desktop, ui, dialog.choice());
}

} // namespace ql
