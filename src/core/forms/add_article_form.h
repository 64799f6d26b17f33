#pragma once

#include "core/forms/edit_messages.h"
#include "core/forms/form_controls.h"
#include "core/ports/file_dialogs.h"
#include "core/ports/installation.h"

#include <string>

namespace ql {

struct MainState;
class Ui;

inline constexpr const char* kAddArticleCaption = "Добавление статьи";
inline constexpr const char* kPropertiesCaption = "Редактирование свойств статьи";

// The logic of TfmAddArticle: the add mode (caption kAddArticleCaption) and
// the properties mode (any other caption). Members map to the widgets of
// the same name.
class AddArticleForm {
public:
  AddArticleForm(const MainState& state, Ui& ui);

  enum Page { PageProps = 0, PageCats = 1, PageImportant = 2 };

  std::string caption;
  int clientWidth = 454;
  int clientHeight = 256;
  int pageIndex = PageProps; // pcMain
  form::Control tsProps, tsCats, tsImportant;
  form::Control Label1, Label2, Label3, Label4, Label5, Label6, Label7;
  form::EditBox edName, edFileName;
  form::Button btChooseFile;
  form::RadioButton rbFav, rbNew, rbRea, rbNRe;
  form::ListBox cbCats, lbSubCats;
  form::Control lbEmail;
  form::Button btOk, btCancel, btHelp;
  std::string activeControl = "edName";

  // Filled by the properties mode: the article as the dialog opened (UTF-8).
  std::string OldTitle;
  std::string OldFileName;

  bool propertiesMode() const { return caption != kAddArticleCaption; }

  // Refills lbSubCats with the subcategories of the chosen category.
  void cbCatsChange();
  // The checks of OK in order; true when the dialog may close with OK.
  bool btOkClick();
  // Lets the user pick a file; only its bare name is kept.
  void btChooseFileClick(FileDialogs& dialogs);
  // What lbEmailClick asks the shell to open.
  std::string mailToLink() const;
  // The request that odMain is shown with.
  FileDialogRequest odMainRequest() const;

  // Mark code of the checked radio button: "1", "2", "3" or empty.
  std::string markCode() const;
  void checkMark(std::string_view code);

  // After a passed OK, in the archive's code page.
  const std::string& title() const { return title_; }
  const std::string& fileName() const { return fileName_; }

private:
  bool refuse(const EditMessage& message, Page page, const char* control,
              std::initializer_list<std::string> arguments = {});

  const MainState& state_;
  Ui& ui_;
  std::string title_;
  std::string fileName_;
};

} // namespace ql
