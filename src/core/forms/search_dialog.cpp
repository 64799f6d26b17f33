/*
 * Holds the rules of the search dialog apart from its window. Opening fills the dialog from the
 * main state, the handlers keep its options consistent while the user types and clicks, and
 * closing writes the phrase history back. The search modes depend on how many parts the query
 * splits into.
 */
#include "core/forms/search_dialog.h"

#include "core/catalogue/tree_ops.h"
#include "core/search/query.h"
#include "core/state/main_state.h"
#include "core/text/cp1251.h"
#include "core/text/title_key.h"

#include <algorithm>

namespace ql::search {

SearchDialog::SearchDialog() {
  for (std::size_t i = 0; i < states.size(); ++i)
    states[i] = {text::win(dialog_text::kStates[i]), true};
  SetupSearchColumns(foundCopy);
}

bool SearchEnabled(const MainState& state) {
  return state.tree.topCount() > 0;
}

void OpenSearchDialog(const MainState& state, SearchDialog& dialog) {
  dialog.cats.clear();
  for (int c = 0; c < state.tree.topCount(); ++c)
    dialog.cats.push_back({std::string(state.tree.top(c)->value(ColTitle)), true});
  // Checks from an earlier opening are not kept: every category and state starts checked.
  for (auto& entry : dialog.states)
    entry.checked = true;
  dialog.searchInFoundedEnabled = !state.found.empty();
  dialog.items.clear();
  // Adding the phrases one by one sorts the list and drops those that differ only in case.
  for (const auto& phrase : state.search.phraseHistory)
    RememberPhrase(dialog.items, phrase);
}

void SearchDialogShown(MainState& state) {
  state.search.page = LeftPage::Search;
}

void CloseSearchDialog(MainState& state, const SearchDialog& dialog) {
  state.search.phraseHistory = dialog.items;
}

void SearchTextChanged(SearchDialog& dialog) {
  // With fewer than two parts only the exact phrase makes sense. rememberedMode is left alone, so
  // the user's choice returns as soon as a second word is typed.
  if (SplitQuery(dialog.text).size() < 2) {
    dialog.wordModesEnabled = false;
    dialog.checkedMode = SearchMode::ExactPhrase;
  } else {
    dialog.wordModesEnabled = true;
    dialog.checkedMode = dialog.rememberedMode;
  }
}

void ModeClicked(SearchDialog& dialog, SearchMode mode) {
  if (mode != SearchMode::ExactPhrase && !dialog.wordModesEnabled)
    return;
  dialog.checkedMode = mode;
  // A click on the exact phrase during a one-word query must not overwrite the mode remembered for
  // longer ones.
  if (dialog.wordModesEnabled)
    dialog.rememberedMode = mode;
}

// Only the enabled flag changes. The user's caseSensitive choice survives, and
// EffectiveCaseSensitive ignores it while the option is off.
void SameWordsClicked(SearchDialog& dialog) {
  dialog.caseSensitiveEnabled = !dialog.searchSameWords;
}

bool EffectiveCaseSensitive(const SearchDialog& dialog) {
  return dialog.caseSensitive && dialog.caseSensitiveEnabled;
}

void RememberPhrase(std::vector<std::string>& items, const std::string& phrase) {
  for (const auto& item : items)
    if (text::sameTextIgnoringCase(item, phrase))
      return;
  const std::string key = text::lowerCase(phrase);
  // The binary search needs items already ordered by their lower case form, which holds if they
  // are added only through here. "beta" goes between "Alpha" and "Gamma".
  const auto at = std::upper_bound(
      items.begin(), items.end(), key,
      [](const std::string& k, const std::string& item) { return k < text::lowerCase(item); });
  items.insert(at, phrase);
}

} // namespace ql::search
