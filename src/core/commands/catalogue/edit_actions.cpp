#include "core/commands/catalogue/edit_actions.h"

#include "core/commands/catalogue/add_commands.h"
#include "core/commands/catalogue/article_properties.h"
#include "core/commands/catalogue/move_command.h"

namespace ql {

const std::vector<ActionInfo>& EditActions() {
  static const std::vector<ActionInfo> actions = {
      {"acAddCategory", "Добавить &категорию...", "Добавить новую категорию или подкатегорию",
       "Alt+Ins"},
      {"acAddArticle", "Добавить &статью...", "Добавить новую статью", "Ins"},
      {"acMove", "Пере&местить...", "Переместить статью или подкатегорию", ""},
      {"acDelArticleOrCat", "&Удалить статью", "Удаление статьи или категории", "Ctrl+Del"},
      {"acArticlesProperties", "С&войства статьи...", "Изменить параметры статьи", "Alt+Enter"},
  };
  return actions;
}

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
