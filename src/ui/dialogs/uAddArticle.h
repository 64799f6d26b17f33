/*
 * Declares the dialog that puts an AddArticleForm on screen and passes the user's input back to
 * it.
 */
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace ql {

class AddArticleForm;
class FileDialogs;

// fmAddArticle: a new article, or the properties of one (the form's
// caption tells the modes apart).
class TfmAddArticle : public QDialog {
public:
  // Both references are kept for the life of the dialog, so the form and the file dialogs must
  // outlive it.
  TfmAddArticle(AddArticleForm& form, FileDialogs& files, QWidget* parent = nullptr);

  // The widgets belong to the dialog through Qt's parent chain and must not be deleted by callers.
  QTabWidget* pcMain;
  QWidget* tsProps;
  QWidget* tsCats;
  QWidget* tsImportant;
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
  QLineEdit* edName;
  QLineEdit* edFileName;
  QPushButton* btChooseFile;
  QRadioButton *rbFav, *rbNew, *rbRea, *rbNRe;
  QComboBox* cbCats;
  QListWidget* lbSubCats;
  QLabel* lbEmail;
  QPushButton* btOk;
  QPushButton* btCancel;
  QPushButton* btHelp;

private:
  void buildProps();
  void buildCats();
  void buildImportant();
  void showForm();
  void readForm();
  void focusActiveControl();
  void cbCatsChange();
  void btChooseFileClick();
  void btOkClick();

  AddArticleForm& form_;
  FileDialogs& files_;
};

} // namespace ql
