#pragma once

#include "core/ports/shell.h"
#include "core/ports/system_info.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The splash window shown during start; the same window is the about box.
class TfmSplash : public QDialog {
public:
  explicit TfmSplash(const ql::SystemInfo& system, QWidget* parent = nullptr);
  // The window closes only after this (or btOK) allowed it.
  void allowClose() { closeAllowed_ = true; }
  bool pictureShown() const;
  // The about box: the OK button and the beta link, the photo when Shift
  // was held; the links open through `shell`.
  void showAsAbout(bool photo, ql::Shell& shell);

protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

private:
  bool closeAllowed_ = false;
  QLabel* lbPicture;
  QLabel* lbEmail;
  QLabel* lbURL;
  QLabel* lbBeta1;
  QLabel* lbBeta;
  QLabel* lbWin;
  QLabel* lbMem;
  QPushButton* btOK;
  QLabel* pnPhoto;
};
