#pragma once

namespace ql {

class AddCatForm;
class AddArticleForm;
class MoveForm;

// Shows the catalogue dialogs modally. Each form carries its controls and
// handlers; the window calls the handlers as the user works and the form's
// btOkClick decides whether OK may close it. True when it closed with OK.
class EditDialogs {
public:
  virtual ~EditDialogs() = default;
  virtual bool showAddCat(AddCatForm& form) = 0;
  virtual bool showAddArticle(AddArticleForm& form) = 0;
  virtual bool showMove(MoveForm& form) = 0;
};

} // namespace ql
