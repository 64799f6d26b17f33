#pragma once

#include "core/forms/form_controls.h"

#include <string>

namespace ql {

struct MainState;

// The logic of TfmMove, "Перемещение": the target category, and for
// articles the target subcategory. Members map to the widgets of the same
// name; btOk closes with OK.
class MoveForm {
public:
  explicit MoveForm(const MainState& state);

  std::string caption = "Перемещение";
  int clientWidth = 392;
  int clientHeight = 136;
  form::Control gbMain;
  form::Control lbCat;
  form::ListBox cbCats;
  form::Control lbSubCat;
  form::ListBox cbSubCats;
  form::Button btOk, btCancel, btHelp;

  // Refills cbSubCats with the subcategories of the chosen category.
  void cbCatsChange();
  // The subcategory line is hidden and the dialog 25 pixels lower.
  void hideSubCategories();

private:
  const MainState& state_;
};

} // namespace ql
