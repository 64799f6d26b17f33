/*
 * Runs the dialog that names a new category or subcategory. The radio buttons decide which of two
 * groups can be edited, and OK checks only the name in the active group. The checked title is kept
 * in the archive's code page for the caller, which adds it to the tree itself.
 */
#include "core/forms/add_cat_form.h"

#include "core/catalogue/tree_ops.h"
#include "core/forms/edit_messages.h"
#include "core/state/main_state.h"
#include "core/text/title_key.h"

namespace ql {

AddCatForm::AddCatForm(const MainState& state, Ui& ui, form::SystemColours colours)
    : state_(state), ui_(ui), colours_(colours) {
  rbAddCat.caption = "Добавить новую категорию";
  rbAddCat.top = 8;
  rbAddCat.height = 17;
  gbAddCat.top = 28;
  gbAddCat.height = 64;
  lbCat.caption = "Имя &категории";
  rbAddSubCat.caption = "Добавить новую подкатегорию";
  rbAddSubCat.top = 100;
  rbAddSubCat.height = 17;
  gbAddSubCat.top = 120;
  gbAddSubCat.height = 48;
  lbSubCat.caption = "Имя &подкатегории";
  lbIn.caption = "Добавлять &в";
  cbCats.sorted = true;
  btOk.caption = "&OK";
  btOk.isDefault = true;
  btCancel.caption = "О&тмена";
  btCancel.isCancel = true;
  btHelp.caption = "&Справка";
  btHelp.helpTopic = 8;
}

// Reads only rbAddCat, so its state must be up to date before the call, whichever button was
// clicked. The two groups always get opposite states.
void AddCatForm::rbAddCatClick() {
  const bool category = rbAddCat.checked;
  gbAddCat.enabled = category;
  lbCat.enabled = category;
  gbAddSubCat.enabled = !category;
  lbSubCat.enabled = !category;
  lbIn.enabled = !category;
  form::SetControlEditable(edCatName, category, colours_);
  form::SetControlEditable(edSubCatName, !category, colours_);
  form::SetControlEditable(cbCats, !category, colours_);
}

bool AddCatForm::checkTitle(form::EditBox& box, bool category) {
  const auto& empty = category ? msg::kNoCategoryName : msg::kNoSubCategoryName;
  if (box.text.empty()) {
    ShowMessage(ui_, empty);
    return false;
  }
  // EncodeTyped has already told the user about a character that does not fit, so no second
  // message is shown.
  const auto bytes = EncodeTyped(&ui_, box.text);
  if (!bytes)
    return false;
  if (!IsValidTitle(*bytes)) {
    ShowMessage(ui_, msg::kForbiddenChars);
    return false;
  }
  // The subcategory lookup gets the tree and the title but not the category chosen in cbCats, so
  // that choice has no effect on the result.
  if (category ? CategoryExists(state_.tree, *bytes) : SubCategoryExists(state_.tree, *bytes)) {
    ShowMessage(ui_, category ? msg::kCategoryExists : msg::kSubCategoryExists);
    return false;
  }
  title_ = *bytes;
  return true;
}

bool AddCatForm::btOkClick() {
  edCatName.text = std::string(text::trimmed(edCatName.text));
  edSubCatName.text = std::string(text::trimmed(edSubCatName.text));
  // With only the category group shown, categoryMode holds whatever rbAddCat says.
  if (categoryMode())
    return checkTitle(edCatName, true);
  return checkTitle(edSubCatName, false);
}

} // namespace ql
