#pragma once

#include "core/commands/history/recovery.h"

#include <QDialog>

class QComboBox;
class QPushButton;

namespace ql {

// The recovery dialog shown when the current tree file cannot be read.
class TfmRestoreTree : public QDialog {
  Q_OBJECT

public:
  TfmRestoreTree(RestoreTreeSession& session, QWidget* parent = nullptr);

  QComboBox* cbCopies = nullptr;
  QPushButton* btRestore = nullptr;
  QPushButton* btOk = nullptr;
  QPushButton* btCancel = nullptr;
  QPushButton* btHelp = nullptr;

private:
  void btRestoreClick();
  void btOkClick();

  RestoreTreeSession& session_;
};

// Shows TfmRestoreTree modally.
class QtRestoreTreeDialog : public RestoreTreeDialog {
public:
  explicit QtRestoreTreeDialog(QWidget* parent) : parent_(parent) {}
  void run(RestoreTreeSession& session) override;

private:
  QWidget* parent_;
};

} // namespace ql
