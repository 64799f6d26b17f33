#pragma once

#include "core/forms/form_controls.h"

#include <array>
#include <string>

namespace ql {

struct MainState;
class Ui;

// The logic of TfmAddCat, "Добавление": a new category, or a new
// subcategory in a chosen category. The window maps each member to the
// widget of the same name.
class AddCatForm {
public:
  AddCatForm(const MainState& state, Ui& ui, form::SystemColours colours = {});

  std::string caption = "Добавление";
  int clientWidth = 399;
  int clientHeight = 207;
  int height = 0; // outer height in the category-only mode; 0 keeps the designed size

  form::RadioButton rbAddCat;
  form::Control gbAddCat;
  form::Control lbCat;
  form::EditBox edCatName;
  form::RadioButton rbAddSubCat;
  form::Control gbAddSubCat;
  form::Control lbSubCat;
  form::EditBox edSubCatName;
  form::Control lbIn;
  form::ListBox cbCats;
  form::Button btOk;
  form::Button btCancel;
  form::Button btHelp;
  std::string activeControl;

  static constexpr std::array<const char*, 7> kTabOrder = {
      "rbAddCat", "rbAddSubCat", "gbAddCat", "gbAddSubCat", "btOk", "btCancel", "btHelp"};

  // Only the category group is shown (the tree is empty).
  bool categoryOnly() const { return gbAddCat.caption == rbAddCat.caption; }
  bool categoryMode() const { return categoryOnly() || rbAddCat.checked; }

  // Shared by both radio buttons: switches the groups on and off.
  void rbAddCatClick();
  // The checks of OK, in order; true when the dialog may close with OK.
  // Afterwards title() holds the checked title in the archive's code page.
  bool btOkClick();

  const std::string& title() const { return title_; }

private:
  bool checkTitle(form::EditBox& box, bool category);

  const MainState& state_;
  Ui& ui_;
  form::SystemColours colours_;
  std::string title_;
};

} // namespace ql
