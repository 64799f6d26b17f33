#pragma once

#include "core/commands/history/tree_steps.h"
#include "core/forms/add_article_form.h"
#include "core/forms/add_cat_form.h"
#include "core/forms/move_form.h"
#include "core/ports/edit_dialogs.h"
#include "core/ports/input_box.h"
#include "core/text/cp1251.h"
#include "support/archive_fixture.h"
#include "support/fixed_width_measure.h"

#include <functional>
#include <optional>

namespace ql::test {

// Plays the user's part in a dialog: a script edits the form, then OK is
// pressed as the window would press it (closing only when btOkClick passes,
// at most `okTries` times) or the dialog is cancelled.
class ScriptedDialogs : public EditDialogs {
public:
  std::function<void(AddCatForm&)> onAddCat;
  std::function<void(AddArticleForm&)> onAddArticle;
  std::function<void(MoveForm&)> onMove;
  bool cancel = false;
  int shown = 0;

  bool showAddCat(AddCatForm& form) override {
    ++shown;
    if (onAddCat)
      onAddCat(form);
    return !cancel && form.btOkClick();
  }
  bool showAddArticle(AddArticleForm& form) override {
    ++shown;
    if (onAddArticle)
      onAddArticle(form);
    const bool ok = !cancel && form.btOkClick();
    if (afterAddArticleOk)
      afterAddArticleOk(form);
    return ok;
  }
  // Sees the form after its OK checks ran.
  std::function<void(AddArticleForm&)> afterAddArticleOk;
  bool showMove(MoveForm& form) override {
    ++shown;
    if (onMove)
      onMove(form);
    return !cancel;
  }
};

class ScriptedInputBox : public InputBox {
public:
  std::optional<std::string> answer;
  std::string caption, prompt, initial;
  int asked = 0;
  std::optional<std::string> inputQuery(const std::string& c, const std::string& p,
                                        const std::string& i) override {
    ++asked;
    caption = c;
    prompt = p;
    initial = i;
    return answer;
  }
};

// A small archive: two categories with subcategories, one without, and a
// first history step so that every edit can be undone.
class EditFixture : public ArchiveFixture {
protected:
  EditFixture() {
    buildTree(
        state.tree,
        {{"Интерфейс",
          {{"Формы", {{"Окна", "forms.html"}, {"Диалоги", "dialogs.html", "1"}}},
           {"Кнопки", {{"Кнопка", "button.html", "2"}}}}},
         {"Сеть",
          {{"Сокеты", {{"Сокет", "sock.html"}, {"Порт", "port.html"}, {"Адрес", "addr.html"}}},
           {"Протоколы", {}}}},
         {"Графика", {}}});
    dir.write("forms.html", "<html></html>");
    dir.write("new.html", "<html></html>");
    dir.write("sub/deep.html", "<html></html>");
    RecordTreeStep(state, "", "");
  }

  TreeNode* node(const char* utf8Title) const {
    TreeNode* found = nullptr;
    const std::string title = text::win(utf8Title);
    state.tree.forEachNode([&](TreeNode* n) {
      if (found == nullptr && n->value(ColTitle) == title)
        found = n;
    });
    return found;
  }
  void select(std::initializer_list<const char*> titles) {
    state.tree.clearSelection();
    for (const char* title : titles)
      state.tree.select(node(title));
  }
  std::string count(const char* title) const { return std::string(node(title)->value(ColCount)); }
  std::string lastEntry() const { return text::toUtf8(state.treeHistory.entries.back()); }
  std::size_t steps() const { return state.treeHistory.entries.size(); }
  std::vector<std::string> messageTexts() const {
    std::vector<std::string> out;
    for (const auto& m : ui.messages)
      out.push_back(m.text);
    return out;
  }

  ScriptedDialogs dialogs;
  ScriptedInputBox input;
  FixedWidthMeasure measure;
};

} // namespace ql::test
