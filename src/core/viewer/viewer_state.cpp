/*
 * Looks up and reorders the viewer's address list, and looks up its history, through one search
 * that ignores letter case. The address box stores no index: its current entry is found anew from
 * text at each call.
 */
#include "core/viewer/viewer_state.h"

#include "core/text/title_key.h"

#include <algorithm>

namespace ql {
namespace {

int indexIgnoringCase(const std::vector<std::string>& list, std::string_view location) {
  const auto it = std::find_if(list.begin(), list.end(), [&](const std::string& entry) {
    return text::sameTextIgnoringCase(entry, location);
  });
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

} // namespace

int AddressBox::indexOf(std::string_view location) const {
  return indexIgnoringCase(items, location);
}

std::string AddressBox::currentEntry() const {
  const int index = current();
  return index < 0 ? std::string() : items[static_cast<std::size_t>(index)];
}

void AddressBox::moveToTop(const std::string& location) {
  const int index = indexOf(location);
  // The copy is taken before the list changes and location is not read afterwards, so it may refer
  // to an entry of items itself.
  std::string entry = location;
  if (index >= 0) {
    entry = std::move(items[static_cast<std::size_t>(index)]);
    items.erase(items.begin() + index);
  }
  items.insert(items.begin(), std::move(entry));
  // Setting the text is what makes the entry current. With "A" and "B" listed, moving "b" gives
  // "B", "A" and the text "B".
  text = items.front();
}

int NavigationHistory::indexOf(std::string_view location) const {
  return indexIgnoringCase(entries, location);
}

} // namespace ql
