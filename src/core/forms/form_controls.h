#pragma once

#include "core/catalogue/tree_ops.h"

#include <string>
#include <string_view>
#include <vector>

namespace ql::form {

// The system colours that SetControlEditable works from; the window fills
// them from its palette.
struct SystemColours {
  Rgb window = 0xFFFFFF;
  Rgb windowText = 0x000000;
  Rgb buttonFace = 0xC0C0C0;
};

// The state of one dialog control that the window mirrors. Texts are UTF-8.
struct Control {
  std::string caption;
  bool visible = true;
  bool enabled = true;
  int top = 0;
  int height = 0;
  std::string hint;
};

struct RadioButton : Control {
  bool checked = false;
};

struct Button : Control {
  bool isDefault = false;
  bool isCancel = false;
  int helpTopic = 0;
};

struct EditBox : Control {
  std::string text;
  bool readOnly = false;
  bool tabStop = true;
  Rgb colour = 0xFFFFFF;
  Rgb fontColour = 0x000000;
};

// A drop-down list or a list box.
struct ListBox : Control {
  std::vector<std::string> items;
  int itemIndex = -1;
  bool sorted = false;
  bool droppedDown = false;
  Rgb colour = 0xFFFFFF;
  Rgb fontColour = 0x000000;

  // Replaces the items (archive code page, shown as UTF-8); a sorted list
  // orders them ignoring letter case. Nothing is selected afterwards.
  void setItems(const std::vector<std::string>& cp1251Items);
  bool hasSelection() const { return itemIndex >= 0 && itemIndex < static_cast<int>(items.size()); }
  // UTF-8; empty without a selection.
  std::string selectedText() const;
  // The selection in the archive's code page.
  std::string selectedBytes() const;
  // Selects the item equal to the text ignoring letter case; false when
  // there is none (the selection is then unchanged).
  bool selectText(std::string_view cp1251Text);
  void selectFirst();
};

// Editable look of an edit box (also read-only and out of the Tab order when
// off), of a combo box (colours only) and of a label (enabled only).
void SetControlEditable(EditBox& box, bool on, const SystemColours& colours = {});
void SetControlEditable(ListBox& box, bool on, const SystemColours& colours = {});
void SetControlEditable(Control& label, bool on);

} // namespace ql::form
