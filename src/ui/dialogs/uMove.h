#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace ql {

class MoveForm;

// fmMove: the category, and for articles the subcategory, to move to.
class TfmMove : public QDialog {
public:
  explicit TfmMove(MoveForm& form, QWidget* parent = nullptr);

  QGroupBox* gbMain;
  QLabel* lbCat;
  QComboBox* cbCats;
  QLabel* lbSubCat;
  QComboBox* cbSubCats;
  QPushButton* btOk;
  QPushButton* btCancel;
  QPushButton* btHelp;

private:
  void showForm();
  void readForm();
  void cbCatsChange();

  MoveForm& form_;
};

} // namespace ql
