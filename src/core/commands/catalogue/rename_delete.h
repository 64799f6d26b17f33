#pragma once

#include "core/ports/view_facts.h"

#include <string>

namespace ql {

struct MainState;
class Ui;
class InputBox;

// F2 in tlMain with exactly one node selected: asks for the new title in the
// input box and reports refusals. Returns the node's level (the new
// EditLevel), or -1 when the command did not run.
int RenameWithInputBox(MainState& state, Ui& ui, InputBox& input);

// Enter in the title box edCaption: `boxText` (UTF-8) is trimmed and written
// back; `editLevel` is the level the menu recorded when it opened. Every
// refusal is silent. True when the node was renamed.
bool RenameFromTitleBox(MainState& state, std::string& boxText, int editLevel,
                        const ViewFacts& view);

// acDelArticleOrCat: asks, then deletes the selected nodes with everything
// below them and the notes of every article that goes.
void DeleteSelected(MainState& state, Ui& ui);

struct ActionState {
  bool enabled = false;
  std::string caption; // UTF-8
};
ActionState DelArticleOrCatState(const MainState& state, const ViewFacts& view);

} // namespace ql
