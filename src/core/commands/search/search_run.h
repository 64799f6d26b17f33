#pragma once

#include "core/forms/search_dialog.h"
#include "core/ports/ui.h"

#include <optional>

namespace ql {
struct MainState;
class TextMeasure;
} // namespace ql

namespace ql::search {

// The criteria of the dialog's current state, reduced when the
// similar-words option is on; none when the button would do nothing.
std::optional<SearchCriteria> CriteriaOf(const SearchDialog& dialog);

// btOk of the search dialog: runs the search over the checked categories
// and marks (or over the previous results) and fills the result list.
// False when the phrase is blank or has no significant word. `measure`
// shortens the titles the progress window shows; `threads` read and match
// the files ahead of the run (0: one per core).
bool RunSearch(MainState& state, SearchDialog& dialog, Ui& ui, const TextMeasure& measure,
               unsigned threads = 0);

} // namespace ql::search
