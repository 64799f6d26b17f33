#pragma once

#include "core/ports/view_facts.h"

namespace ql {

struct MainState;
class Ui;
class EditDialogs;
class TextMeasure;

// acMove: moves the selected articles to another subcategory or the
// selected subcategories to another category through TfmMove, with the
// progress window. A selection that mixes levels is refused.
void MoveSelected(MainState& state, Ui& ui, EditDialogs& dialogs, const TextMeasure& measure);

bool MoveEnabled(const MainState& state, const ViewFacts& view);

} // namespace ql
