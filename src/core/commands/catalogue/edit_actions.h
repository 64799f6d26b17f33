#pragma once

#include "core/commands/catalogue/rename_delete.h"
#include "core/ports/view_facts.h"

#include <vector>

namespace ql {

struct MainState;

// The catalogue edit actions of the main window with their design-time
// texts (UTF-8); the mark actions are in kMarkActions.
struct ActionInfo {
  const char* name;
  const char* caption;
  const char* hint;
  const char* shortcut;
};
const std::vector<ActionInfo>& EditActions();

// The update handlers, all at once.
struct EditActionStates {
  bool addCategory = false;
  bool addArticle = false;
  bool move = false;
  ActionState delArticleOrCat;
  bool articlesProperties = false;
  bool checkMarks = true; // the four mark actions are always enabled
};
EditActionStates UpdateEditActions(const MainState& state, const ViewFacts& view);

} // namespace ql
