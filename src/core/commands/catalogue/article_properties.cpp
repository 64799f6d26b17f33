/*
 * Lets the user edit the one selected article in the add-article form. The form is filled from the
 * article and its two parents, and after OK the old subcategory and the chosen path go to the
 * update together, which changes the node in place or moves it. The status counts and the history
 * step follow the update.
 */
#include "core/commands/catalogue/article_properties.h"

#include "core/catalogue/tree_lookup.h"
#include "core/catalogue/tree_ops.h"
#include "core/commands/catalogue/move_nodes.h"
#include "core/commands/history/tree_steps.h"
#include "core/forms/add_article_form.h"
#include "core/ports/edit_dialogs.h"
#include "core/state/main_state.h"
#include "core/text/cp1251.h"

namespace ql {
namespace {

TreeNode* singleArticle(const TreeList& tree) {
  // The node is null when nothing is selected, so the count is tested before the level is read.
  TreeNode* node = tree.selected(0);
  if (tree.selectedCount() != 1 || node->level() != kArticleLevel)
    return nullptr;
  return node;
}

} // namespace

bool PrepareArticleProperties(AddArticleForm& form, const MainState& state) {
  form.caption = kPropertiesCaption;
  form.tsImportant.visible = false;
  const TreeNode* article = singleArticle(state.tree);
  if (article == nullptr)
    return false;
  form.cbCats.setItems(CategoriesWithSubCategories(state.tree));
  form.cbCats.selectText(CategoryOf(*article)->value(ColTitle));
  form.lbSubCats.setItems(ListSubCategories(state.tree, form.cbCats.selectedBytes()));
  form.lbSubCats.selectText(article->parent()->value(ColTitle));
  form.edName.text = text::toUtf8(article->value(ColTitle));
  form.OldTitle = form.edName.text;
  form.edFileName.text = text::toUtf8(article->value(ColFileName));
  form.OldFileName = form.edFileName.text;
  form.checkMark(article->value(ColState));
  return true;
}

void ArticlesProperties(MainState& state, Ui& ui, EditDialogs& dialogs) {
  AddArticleForm form(state, ui);
  if (!PrepareArticleProperties(form, state))
    return;
  TreeNode* article = singleArticle(state.tree);
  // The old title and subcategory are copied here because a move can delete the node, while the
  // step still needs the title afterwards.
  const std::string oldTitle(article->value(ColTitle));
  const std::string oldSubCategory(article->parent()->value(ColTitle));
  if (!dialogs.showAddArticle(form))
    return;
  UpdateArticleNode(state, article, form.title(), true, form.markCode(), form.fileName(),
                    oldSubCategory, form.cbCats.selectedBytes(), form.lbSubCats.selectedBytes());
  UpdateStatusCounts(state);
  // Renaming "Old" to "New" is recorded as "Old*New"; an unchanged title gives "Old*Old".
  RecordTreeStep(state, step::kProperties, oldTitle + "*" + form.title());
}

bool ArticlesPropertiesEnabled(const MainState& state, const ViewFacts& view) {
  return singleArticle(state.tree) != nullptr && TreePanelShown(view);
}

} // namespace ql
