/*
 * Runs the dialog that adds an article or edits one's properties, working on plain control state
 * rather than on widgets. The constructor sets the labels and defaults, and choosing a category
 * refills the subcategory list. OK runs a chain of checks against the catalogue tree and the base
 * folder, and each failure goes through one helper that shows a message and points the dialog at
 * the field concerned. Only a passed OK stores the encoded title and file name that the caller
 * reads. The tree is only read here, so the caller makes the actual change.
 */
#include "core/forms/add_article_form.h"

#include "core/catalogue/article_file.h"
#include "core/catalogue/tree_lookup.h"
#include "core/catalogue/tree_ops.h"
#include "core/forms/edit_messages.h"
#include "core/state/main_state.h"
#include "core/text/cp1251.h"
#include "core/text/title_key.h"

namespace ql {
namespace {

// A UTF-8 text that the code page cannot hold compares as different, so the caller treats the
// field as changed.
bool sameIgnoringCase(const std::string& bytes, const std::string& utf8) {
  const auto other = text::fromUtf8(utf8);
  return other && text::sameTextIgnoringCase(bytes, *other);
}

} // namespace

AddArticleForm::AddArticleForm(const MainState& state, Ui& ui) : state_(state), ui_(ui) {
  tsProps.caption = "&Свойства";
  tsCats.caption = "&Категория";
  tsImportant.caption = "Важно";
  Label1.caption = "&Название";
  Label2.caption = "&Имя файла";
  Label3.caption = "С&татус";
  Label4.caption = "Катего&рия";
  Label5.caption = "Подкате&гория";
  Label6.caption = "Добавляя новую статью помните, что она может быть полезна не только Вам. "
                   "Оправьте ее по электронному адресу указанному ниже, и ее увидят тысячи "
                   "пользователей из разных стран!";
  Label7.caption = "E-mail:";
  lbEmail.caption = kProjectMailAddress;
  lbEmail.hint = "Написать письмо";
  btChooseFile.caption = "&Выбрать";
  rbFav.caption = "И&збранная";
  rbNew.caption = "Нов&ая";
  rbNew.checked = true;
  rbRea.caption = "Про&читанная";
  rbNRe.caption = "Непрочитанна&я";
  cbCats.sorted = true;
  lbSubCats.sorted = true;
  btOk.caption = "&OK";
  btOk.isDefault = true;
  btCancel.caption = "О&тмена";
  btCancel.isCancel = true;
  btHelp.caption = "&Справка";
  btHelp.helpTopic = 9;
}

// Without a selection the old list stays. Otherwise the first subcategory is preselected, and a
// category without any leaves nothing selected, which btOkClick then refuses.
void AddArticleForm::cbCatsChange() {
  if (!cbCats.hasSelection())
    return;
  lbSubCats.setItems(ListSubCategories(state_.tree, cbCats.selectedBytes()));
  lbSubCats.selectFirst();
}

// Gives false in every case, so that btOkClick can show the message, move to the field and stop in
// one return statement.
bool AddArticleForm::refuse(const EditMessage& message, Page page, const char* control,
                            std::initializer_list<std::string> arguments) {
  ShowMessage(ui_, message, arguments);
  pageIndex = page;
  activeControl = control;
  return false;
}

bool AddArticleForm::btOkClick() {
  // The trimmed text goes back into the box, so a name of blanks counts as empty and the user sees
  // what was checked.
  edName.text = std::string(text::trimmed(edName.text));
  edFileName.text = std::string(text::trimmed(edFileName.text));
  if (edName.text.empty())
    return refuse(msg::kNoArticleName, PageProps, "edName");
  text::EncodeError error;
  const auto title = text::fromUtf8(edName.text, &error);
  if (!title)
    return refuse(msg::kNotEncodable, PageProps, "edName", {text::describe(error)});
  if (!IsValidTitle(*title))
    return refuse(msg::kForbiddenChars, PageProps, "edName");
  const auto file = text::fromUtf8(edFileName.text, &error);
  // In the properties mode the article is in the tree under its old title, so an unchanged title
  // would be refused as a duplicate of itself. Changing "abc" to "ABC" counts as unchanged too and
  // skips the lookup.
  const bool titleChanged = !propertiesMode() || !sameIgnoringCase(*title, OldTitle);
  const bool fileChanged = !propertiesMode() || !file || !sameIgnoringCase(*file, OldFileName);
  if (titleChanged && ArticleExists(state_.tree, *title))
    return refuse(msg::kArticleExists, PageProps, "edName");
  // A name that could not be encoded is passed over here and refused further down, after the check
  // for an empty box.
  if (fileChanged && file) {
    if (const auto owner = ArticleTitleOfFile(state_.tree, *file))
      return refuse(msg::kFileTaken, PageProps, "edFileName", {text::toUtf8(*owner)});
  }
  if (edFileName.text.empty())
    return refuse(msg::kNoFile, PageProps, "edFileName");
  if (!file)
    return refuse(msg::kNotEncodable, PageProps, "edFileName", {text::describe(error)});
  if (!ArticleFileInBase(state_.baseDir, *file))
    return refuse(msg::kFileNotInBase, PageProps, "edFileName",
                  {edFileName.text, BaseDirText(state_.baseDir)});
  // The list is dropped down as well, so the user can choose at once.
  if (!cbCats.hasSelection()) {
    cbCats.droppedDown = true;
    return refuse(msg::kNoCategory, PageCats, "cbCats");
  }
  if (!lbSubCats.hasSelection())
    return refuse(msg::kNoSubCategory, PageCats, "lbSubCats");
  // Set only after the last check: a refused OK leaves the values of an earlier passed one.
  title_ = *title;
  fileName_ = *file;
  return true;
}

FileDialogRequest AddArticleForm::odMainRequest() const {
  FileDialogRequest request;
  request.defaultExtension = "html";
  request.filter = "WEB-документы (*.html; *.htm; *.shtml; *.shtm; *.xml; *.mht)|*.html; *.htm; "
                   "*.shtml; *.shtm; *.xml; *.mht|Все файлы (*.*)|*.*";
  request.mustExist = true;
  // With the error code an unreadable or absent folder gives false instead of throwing, and the
  // dialog then gets no initial folder.
  std::error_code error;
  if (std::filesystem::is_directory(state_.baseDir, error))
    request.initialFolder = state_.baseDir;
  const std::string_view name = text::trimmed(edFileName.text);
  const auto bytes = text::fromUtf8(name);
  // The typed name is offered only when it passes the same base folder test as in btOkClick.
  if (!name.empty() && bytes && ArticleFileInBase(state_.baseDir, *bytes))
    request.presetName = std::string(name);
  return request;
}

void AddArticleForm::btChooseFileClick(FileDialogs& dialogs) {
  edFileName.text = std::string(text::trimmed(edFileName.text));
  // Cancelling keeps the typed name, though already trimmed. The picked folder is dropped here, so
  // a file from elsewhere is noticed only by the base folder check of OK.
  if (const auto picked = dialogs.openFile(odMainRequest()))
    edFileName.text = picked->filename().string();
}

std::string AddArticleForm::mailToLink() const {
  return "mailto:" + lbEmail.caption + "?subject=NewArticle";
}

std::string AddArticleForm::markCode() const {
  if (rbFav.checked)
    return std::string(kMarkFavorite);
  if (rbNew.checked)
    return std::string(kMarkNew);
  if (rbRea.checked)
    return std::string(kMarkRead);
  return {};
}

// The reverse of markCode. A code that is none of the three, the empty one included, checks rbNRe,
// for which markCode gives the empty code again.
void AddArticleForm::checkMark(std::string_view code) {
  rbFav.checked = code == kMarkFavorite;
  rbNew.checked = code == kMarkNew;
  rbRea.checked = code == kMarkRead;
  rbNRe.checked = !rbFav.checked && !rbNew.checked && !rbRea.checked;
}

} // namespace ql
