/*
 * Collects the enabled states of the edit actions by asking each command's own test. The mark
 * actions are not asked about: their flag keeps its default of true.
 */
#include "core/commands/catalogue/edit_actions.h"

#include "core/commands/catalogue/add_commands.h"
#include "core/commands/catalogue/article_properties.h"
#include "core/commands/catalogue/move_command.h"

namespace ql {

EditActionStates UpdateEditActions(const MainState& state, const ViewFacts& view) {
  EditActionStates states;
  states.addCategory = AddCategoryEnabled(state, view);
  states.addArticle = AddArticleEnabled(state, view);
  states.move = MoveEnabled(state, view);
  states.delArticleOrCat = DelArticleOrCatState(state, view);
  states.articlesProperties = ArticlesPropertiesEnabled(state, view);
  return states;
}

} // namespace ql
