/*
 * Keeps the state of list boxes and the editable look of controls. Lists take their items in the
 * archive's code page but hold them as UTF-8, so comparing and reading back bytes converts them
 * again.
 */
#include "core/forms/form_controls.h"

#include "core/text/cp1251.h"
#include "core/text/title_key.h"

#include <algorithm>

namespace ql::form {
namespace {

// Both colours are set on each call, so switching on again fully undoes the lightened look.
template <typename Box> void setColours(Box& box, bool on, const SystemColours& colours) {
  box.colour = on ? colours.window : LightenColor(colours.buttonFace, 60);
  box.fontColour = on ? colours.windowText : LightenColor(colours.windowText, 60);
}

} // namespace

void ListBox::setItems(const std::vector<std::string>& cp1251Items) {
  std::vector<std::string> ordered = cp1251Items;
  // Sorting comes before the conversion because lowerCase is applied to code page bytes. Items
  // that differ only in case keep their incoming order: "b", "A", "a" becomes "A", "a", "b".
  if (sorted)
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
      return text::lowerCase(a) < text::lowerCase(b);
    });
  items.clear();
  for (const auto& item : ordered)
    items.push_back(text::toUtf8(item));
  // The old index could point at a different item of the new list.
  itemIndex = -1;
}

std::string ListBox::selectedText() const {
  return hasSelection() ? items[static_cast<std::size_t>(itemIndex)] : std::string();
}

std::string ListBox::selectedBytes() const {
  // Items come from the tree, so they always fit the code page.
  return text::fromUtf8(selectedText()).value_or(std::string());
}

// The first match wins, and an item that cannot be converted is skipped.
bool ListBox::selectText(std::string_view cp1251Text) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto bytes = text::fromUtf8(items[i]);
    if (bytes && text::sameTextIgnoringCase(*bytes, cp1251Text)) {
      itemIndex = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

void ListBox::selectFirst() {
  itemIndex = items.empty() ? -1 : 0;
}

void SetControlEditable(EditBox& box, bool on, const SystemColours& colours) {
  setColours(box, on, colours);
  box.readOnly = !on;
  box.tabStop = on;
}

// Leaves the list itself enabled; only its colours tell that it is off.
void SetControlEditable(ListBox& box, bool on, const SystemColours& colours) {
  setColours(box, on, colours);
}

void SetControlEditable(Control& label, bool on) {
  label.enabled = on;
}

} // namespace ql::form
