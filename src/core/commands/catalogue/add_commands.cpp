/*
 * Prepares the add-category and add-article dialogs from the tree and its selection, shows them,
 * and turns an accepted answer into new nodes. The two Prepare functions only fill a form; the
 * functions that show the dialogs build the form, prepare it, stop if it is not accepted, add the
 * node through add_nodes and then record a history step. A step is recorded only after a node has
 * been added. The two Enabled tests at the end answer for the matching actions.
 */
#include "core/commands/catalogue/add_commands.h"

#include "core/catalogue/tree_lookup.h"
#include "core/catalogue/tree_ops.h"
#include "core/commands/catalogue/add_nodes.h"
#include "core/commands/history/tree_steps.h"
#include "core/forms/add_article_form.h"
#include "core/forms/add_cat_form.h"
#include "core/ports/edit_dialogs.h"
#include "core/state/main_state.h"

namespace ql {
namespace {

std::vector<std::string> categoryTitles(const TreeList& tree) {
  std::vector<std::string> titles;
  for (int c = 0; c < tree.topCount(); ++c)
    titles.emplace_back(tree.top(c)->value(ColTitle));
  return titles;
}

} // namespace

void PrepareAddCatForm(AddCatForm& form, const MainState& state, const ViewFacts& view) {
  const TreeList& tree = state.tree;
  // An empty tree has no category to hold a subcategory, so both the choice and the category radio
  // button are hidden, and the group box takes over the button's caption.
  if (tree.empty()) {
    form.gbAddSubCat.visible = false;
    form.rbAddSubCat.visible = false;
    form.rbAddCat.visible = false;
    form.gbAddCat.caption = form.rbAddCat.caption;
    // With a window caption of 20, a group box top of 8 and a group box height of 50, the form
    // becomes 20 + 8 + 100 = 128 high.
    form.height = view.captionHeight + form.gbAddCat.top + 2 * form.gbAddCat.height;
  } else {
    form.cbCats.setItems(categoryTitles(tree));
    form.cbCats.selectFirst();
    form.rbAddCat.checked = true;
    // The selection counts only while the tree is on view; otherwise the form stays on the first
    // category, in category mode.
    if (view.treeVisible && tree.selectedCount() > 0) {
      const TreeNode* first = tree.selected(0);
      if (first->level() > kCategoryLevel) {
        form.rbAddCat.checked = false;
        form.rbAddSubCat.checked = true;
      }
      form.cbCats.selectText(CategoryOf(*first)->value(ColTitle));
    }
    form.rbAddCatClick();
  }
  form.activeControl = form.rbAddSubCat.checked ? "edSubCatName" : "edCatName";
}

void AddCategory(MainState& state, Ui& ui, EditDialogs& dialogs, const ViewFacts& view) {
  AddCatForm form(state, ui);
  PrepareAddCatForm(form, state, view);
  if (!dialogs.showAddCat(form))
    return;
  if (form.categoryMode()) {
    AddCategoryNode(state, form.title());
    RecordTreeStep(state, step::kAddCategory, form.title());
  } else if (form.cbCats.hasSelection()) {
    const std::string category = form.cbCats.selectedBytes();
    if (AddSubCategoryNode(state, form.title(), category, true) != nullptr)
      RecordTreeStep(state, step::kAddSubCategory, form.title() + "*" + category);
  }
}

void PrepareAddArticleForm(AddArticleForm& form, const MainState& state,
                           const std::string& fileName) {
  const TreeList& tree = state.tree;
  form.caption = kAddArticleCaption;
  if (!tree.empty()) {
    // A category without subcategories cannot take an article and is not offered. The selection by
    // title below can therefore miss, and the first entry is taken instead.
    form.cbCats.setItems(CategoriesWithSubCategories(tree));
    const TreeNode* first = tree.selected(0);
    if (first != nullptr)
      form.cbCats.selectText(CategoryOf(*first)->value(ColTitle));
    if (!form.cbCats.hasSelection())
      form.cbCats.selectFirst();
    // This list depends on the chosen category, so it is filled only after that choice is settled.
    form.lbSubCats.setItems(ListSubCategories(tree, form.cbCats.selectedBytes()));
    if (first != nullptr && !form.lbSubCats.items.empty()) {
      // A selected category suggests its first subcategory, a selected subcategory suggests
      // itself, and an article suggests its parent.
      if (first->level() == kCategoryLevel)
        form.lbSubCats.selectFirst();
      else if (first->level() == kSubCategoryLevel)
        form.lbSubCats.selectText(first->value(ColTitle));
      else
        form.lbSubCats.selectText(first->parent()->value(ColTitle));
    }
    if (!form.lbSubCats.hasSelection())
      form.lbSubCats.selectFirst();
  }
  form.edFileName.text = fileName;
}

void ShowAddArticleDialog(MainState& state, Ui& ui, EditDialogs& dialogs,
                          const std::string& fileName) {
  AddArticleForm form(state, ui);
  PrepareAddArticleForm(form, state, fileName);
  if (!dialogs.showAddArticle(form))
    return;
  const std::string subCategory = form.lbSubCats.selectedBytes();
  if (AddArticleByPath(state, form.title(), subCategory, true, form.markCode(), form.fileName(),
                       form.cbCats.selectedBytes()) != nullptr)
    RecordTreeStep(state, step::kAddArticle, form.title() + "*" + subCategory);
}

bool AddCategoryEnabled(const MainState& /*state*/, const ViewFacts& view) {
  return TreePanelShown(view);
}

// The dialog picks among existing subcategories, so at least one must exist.
bool AddArticleEnabled(const MainState& state, const ViewFacts& view) {
  return !state.tree.empty() && SubCategoryTotal(state.tree) >= 1 && TreePanelShown(view);
}

} // namespace ql
