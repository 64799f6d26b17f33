#pragma once

#include "core/commands/catalogue/rename_delete.h"
#include "core/ports/view_facts.h"

namespace ql {

struct MainState;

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
