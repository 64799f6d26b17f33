/*
 * Holds the dialog that picks the target of a move. The chosen category determines the
 * subcategories on offer, and the second list can be hidden when only a category is needed.
 */
#include "core/forms/move_form.h"

#include "core/catalogue/tree_lookup.h"
#include "core/state/main_state.h"

namespace ql {

MoveForm::MoveForm(const MainState& state) : state_(state) {
  gbMain.top = 4;
  gbMain.height = 96;
  lbCat.caption = "Выбор &категории";
  cbCats.sorted = true;
  lbSubCat.caption = "Выбор &подкатегории";
  cbSubCats.sorted = true;
  btOk.caption = "&OK";
  btOk.isDefault = true;
  btCancel.caption = "О&тмена";
  btCancel.isCancel = true;
  btHelp.caption = "&Справка";
  btHelp.helpTopic = 20;
}

void MoveForm::cbCatsChange() {
  if (!cbCats.hasSelection())
    return;
  cbSubCats.setItems(ListSubCategories(state_.tree, cbCats.selectedBytes()));
  cbSubCats.selectFirst();
}

// Each call takes off another 25, so call it once per form: the group goes from 96 to 71 and the
// client area from 136 to 111.
void MoveForm::hideSubCategories() {
  lbSubCat.visible = false;
  cbSubCats.visible = false;
  gbMain.height -= 25;
  clientHeight -= 25;
}

} // namespace ql
