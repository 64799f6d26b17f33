#pragma once

#include "core/ports/view_facts.h"

#include <string>

namespace ql {

struct MainState;
class Ui;
class EditDialogs;
class AddCatForm;
class AddArticleForm;

// acAddCategory: TfmAddCat prepared from the tree and the selection, then
// the new category or subcategory with its history step.
void PrepareAddCatForm(AddCatForm& form, const MainState& state, const ViewFacts& view);
void AddCategory(MainState& state, Ui& ui, EditDialogs& dialogs, const ViewFacts& view);

// acAddArticle runs this with an empty name; a dropped file passes its bare
// name (UTF-8).
void PrepareAddArticleForm(AddArticleForm& form, const MainState& state,
                           const std::string& fileName);
void ShowAddArticleDialog(MainState& state, Ui& ui, EditDialogs& dialogs,
                          const std::string& fileName);

bool AddCategoryEnabled(const MainState& state, const ViewFacts& view);
bool AddArticleEnabled(const MainState& state, const ViewFacts& view);

} // namespace ql
