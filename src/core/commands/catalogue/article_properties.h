#pragma once

#include "core/ports/view_facts.h"

namespace ql {

struct MainState;
class Ui;
class EditDialogs;
class AddArticleForm;

// acArticlesProperties: TfmAddArticle in its properties mode for the one
// selected article; on OK the article is changed in place or moved to the
// chosen subcategory, and the step is recorded (also when nothing changed).
// Prepare gives false when the selection is not exactly one article.
bool PrepareArticleProperties(AddArticleForm& form, const MainState& state);
void ArticlesProperties(MainState& state, Ui& ui, EditDialogs& dialogs);

bool ArticlesPropertiesEnabled(const MainState& state, const ViewFacts& view);

} // namespace ql
