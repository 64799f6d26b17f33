#pragma once

#include "core/commands/desktop/desktop_commands.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QPushButton;

// "Интеграция программы": the site and mail launchers.
class TfmIntegration : public QDialog {
public:
  explicit TfmIntegration(QWidget* parent = nullptr);
  void setChoice(const ql::IntegrationChoice& choice);
  ql::IntegrationChoice choice() const;

private:
  QGroupBox* gbIE;
  QCheckBox* cbSite;
  QCheckBox* cbMail;
  QPushButton* btOk;
  QPushButton* btCancel;
  QPushButton* btHelp;
};

namespace ql {
// acAppInIE: the dialog over the launchers; OK applies the boxes.
void RunIntegrationDialog(const MainState& state, DesktopEntries& desktop, Ui& ui, QWidget* parent);
} // namespace ql
