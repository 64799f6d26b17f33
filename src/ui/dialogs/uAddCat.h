#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ql {

class AddCatForm;

// fmAddCat: a new category, or a new subcategory in a chosen category. The
// form holds the state and the checks; the dialog shows it.
class TfmAddCat : public QDialog {
public:
  // `captionHeight` is the height the form's category-only size counts for
  // the window caption.
  TfmAddCat(AddCatForm& form, int captionHeight, QWidget* parent = nullptr);

  QRadioButton* rbAddCat;
  QGroupBox* gbAddCat;
  QLabel* lbCat;
  QLineEdit* edCatName;
  QRadioButton* rbAddSubCat;
  QGroupBox* gbAddSubCat;
  QLabel* lbSubCat;
  QLineEdit* edSubCatName;
  QLabel* lbIn;
  QComboBox* cbCats;
  QPushButton* btOk;
  QPushButton* btCancel;
  QPushButton* btHelp;

private:
  void showForm();
  void readForm();
  void rbAddCatClick();
  void btOkClick();

  AddCatForm& form_;
};

} // namespace ql
