/*
 * Drives the commands for marks, article properties and menu states through a fixture tree and
 * reads the results back from its columns. Nodes are found by title, a selection is made, one
 * command runs, and then the columns, the newest history entry and the collected messages are
 * compared. The history begins with one step, so the first recorded change is entry 2 and a
 * refused command leaves steps() at 1. Dialogs are scripted beforehand: the function put into
 * dialogs receives the form and plays the user. View facts decide whether a command looks at the
 * tree or at the search list.
 */
#include "core/catalogue/tree_ops.h"
#include "core/commands/catalogue/article_properties.h"
#include "core/commands/catalogue/edit_actions.h"
#include "core/commands/catalogue/marks.h"
#include "core/commands/catalogue/tree_menus.h"
#include "edit_fixture.h"

namespace ql {
namespace {

using text::win;
using Titles = std::vector<std::string>;

// The search list holds nodes of its own beside those of the tree, so one article can have two
// mark columns that must stay equal. These tests compare both after each command.
class MarksTest : public test::EditFixture {
protected:
  // tlSearch lists two articles of the tree.
  void listFound(std::initializer_list<const char*> titles) {
    // The values are copied as they are now, file name included. A mark given later reaches these
    // rows only when a command writes it to them.
    for (const char* title : titles) {
      TreeNode* item = state.found.appendTop();
      const auto values = node(title)->values();
      item->setValues({values.begin(), values.end()});
    }
  }
  // Rows count from 0 in the order in which listFound appended them.
  std::string foundMark(int index) const {
    return std::string(state.found.top(index)->value(ColState));
  }
  ViewFacts treePage;
  // With this flag the commands take their selection from state.found; the default facts of
  // treePage make them take it from state.tree.
  ViewFacts searchPage{.searchPageShown = true};
};

TEST_F(MarksTest, MarksEverySelectedArticleInBothLists) {
  listFound({"Сокет", "Окна"});
  select({"Окна", "Порт", "Сокет"});
  MarkSelected(state, treePage, kMarkFavorite);
  for (const char* title : {"Окна", "Порт", "Сокет"}) {
    EXPECT_EQ(node(title)->value(ColState), "1") << title;
    EXPECT_EQ(node(title)->imageIndex, 9) << title; // favourite, highlighted
  }
  EXPECT_EQ(foundMark(0), "1");
  EXPECT_EQ(foundMark(1), "1");
  // Three marked articles make one history step, named after the one that was selected first.
  EXPECT_EQ(lastEntry(), "2^Маркировка статьи~Окна");

  // Marking in tlSearch marks the tree's article of the same file.
  state.found.select(state.found.top(0));
  // The empty mark clears the column. Окна was selected in the tree for the first command and
  // still keeps its 1, because here only the row selected in the search list counts.
  MarkSelected(state, searchPage, "");
  EXPECT_EQ(node("Сокет")->value(ColState), "");
  EXPECT_EQ(node("Окна")->value(ColState), "1");
  EXPECT_EQ(lastEntry(), "3^Маркировка статьи~Сокет");

  // Taking back entry 3 restores the state of entry 2, where Сокет had mark 1, and selects the
  // article that the undone entry names.
  TreeUndo(state, ui);
  EXPECT_EQ(node("Сокет")->value(ColState), "1");
  EXPECT_EQ(foundMark(0), "1"); // marks of tlSearch follow the history
  EXPECT_EQ(selectedTitle(), "Сокет");
}

TEST_F(MarksTest, OnlyArticlesCarryMarks) {
  // A category and a subcategory: the command has nothing to mark, so no step may be recorded.
  select({"Сеть", "Формы"});
  MarkSelected(state, treePage, kMarkRead);
  EXPECT_EQ(node("Сеть")->value(ColState), "");
  // The row still has two columns, the title and the count. Reading ColState beyond them gives an
  // empty string.
  EXPECT_EQ(node("Сеть")->valueCount(), 2);
  EXPECT_EQ(steps(), 1u);
  // In a mixed selection the subcategory is skipped and the article is still marked. The entry is
  // named after Порт, although Формы comes first in the selection.
  select({"Формы", "Порт"});
  MarkSelected(state, treePage, kMarkRead);
  EXPECT_EQ(node("Формы")->valueCount(), 2);
  EXPECT_EQ(node("Порт")->value(ColState), "3");
  EXPECT_EQ(lastEntry(), "2^Маркировка статьи~Порт");
}

TEST_F(MarksTest, SetMarkByFileTakesTheFirstExactMatch) {
  // Two rows with the same file, to show that the search stops at the first one.
  listFound({"Порт", "Порт"});
  SetMarkByFile(state.found, "port.html", "2");
  EXPECT_EQ(foundMark(0), "2");
  EXPECT_EQ(foundMark(1), "");
  // The file name is compared with its letter case, so this finds nothing. The column staying
  // empty also shows that marking the search list directly did not touch the tree.
  SetMarkByFile(state.tree, "PORT.HTML", "2");
  EXPECT_EQ(node("Порт")->value(ColState), "");
  SetMarkByFile(state.tree, "port.html", "3");
  EXPECT_EQ(node("Порт")->value(ColState), "3");
}

TEST_F(MarksTest, SubMenuCaptionsAndPressedButton) {
  // The pressed index belongs to the mark that all selected articles share, and -1 means none is
  // pressed. Окна has no mark and presses button 3, the unread one; Кнопка with mark 2 and Диалоги
  // with mark 1 differ, so the pair gives -1. While the menu is hidden, the action captions are
  // empty.
  struct Case {
    std::vector<const char*> selected;
    bool visible;
    const char* caption;
    const char* firstAction;
    int pressed;
  } cases[] = {
      {{}, false, "&Отметить статью как", "", -1},
      {{"Сеть"}, false, "&Отметить статью как", "", -1},
      {{"Диалоги"}, true, "&Отметить статью как", "&избранную", 0},
      {{"Окна"}, true, "&Отметить статью как", "&избранную", 3},
      {{"Кнопка", "Диалоги"}, true, "&Отметить статьи [2] как", "&избранные", -1},
  };
  for (const auto& c : cases) {
    // Selecting a node adds to what is selected already, so every row of the table has to start
    // from an empty selection.
    state.tree.clearSelection();
    for (const char* title : c.selected)
      state.tree.select(node(title));
    const MarkMenu menu = PrepareMarkMenu(state, treePage);
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(menu.visible, c.visible);
    EXPECT_EQ(menu.caption, c.caption);
    EXPECT_EQ(menu.actionCaptions[0], c.firstAction);
    EXPECT_EQ(menu.pressedButton, c.pressed);
  }
  // Now both articles have mark 1, and the pair that gave -1 above presses button 0.
  node("Кнопка")->setValue(ColState, "1");
  select({"Кнопка", "Диалоги"});
  const MarkMenu same = PrepareMarkMenu(state, treePage);
  EXPECT_EQ(same.pressedButton, 0);
  EXPECT_EQ(same.actionCaptions[3], "н&епрочитанные");
  // A narrow panel hides it; the search page looks at tlSearch.
  EXPECT_FALSE(PrepareMarkMenu(state, ViewFacts{.leftPanelWidth = 18}).visible);
  // Two articles are still selected in the tree, but no row of the search list is, so the menu
  // stays hidden.
  EXPECT_FALSE(PrepareMarkMenu(state, searchPage).visible);
  listFound({"Порт"});
  state.found.select(state.found.top(0));
  EXPECT_TRUE(PrepareMarkMenu(state, searchPage).visible);
  EXPECT_EQ(CommandInfoOf(kMarkActions[1].command).shortcut, std::string("Ctrl+2"));
}

class PropertiesTest : public test::EditFixture {
protected:
  // The script runs while the form is open, and its edits are what the command checks afterwards.
  // Expectations inside the script are evaluated only if the form really opens.
  void editWith(std::function<void(AddArticleForm&)> script) {
    dialogs.onAddArticle = std::move(script);
    ArticlesProperties(state, ui, dialogs);
  }
};

TEST_F(PropertiesTest, OpensWithTheArticlesValues) {
  select({"Диалоги"});
  editWith([](AddArticleForm& form) {
    EXPECT_TRUE(form.propertiesMode());
    EXPECT_EQ(form.caption, "Редактирование свойств статьи");
    EXPECT_FALSE(form.tsImportant.visible);
    EXPECT_EQ(form.edName.text, "Диалоги");
    EXPECT_EQ(form.OldTitle, "Диалоги");
    EXPECT_EQ(form.OldFileName, "dialogs.html");
    // Диалоги carries mark 1, which the form shows as the favourite button.
    EXPECT_TRUE(form.rbFav.checked);
    EXPECT_FALSE(form.rbNew.checked);
    EXPECT_EQ(form.cbCats.selectedText(), "Интерфейс");
    EXPECT_EQ(form.lbSubCats.selectedText(), "Формы");
  });
  // Without this count a form that never opened would let the checks in the script pass unnoticed.
  EXPECT_EQ(dialogs.shown, 1);
  // A subcategory has no article properties: the dialog is not shown and the count stays at 1.
  select({"Формы"});
  ArticlesProperties(state, ui, dialogs);
  EXPECT_EQ(dialogs.shown, 1);
  EXPECT_FALSE(ArticlesPropertiesEnabled(state, ViewFacts{}));
  select({"Окна"});
  EXPECT_TRUE(ArticlesPropertiesEnabled(state, ViewFacts{}));
  EXPECT_FALSE(ArticlesPropertiesEnabled(state, ViewFacts{.searchPageShown = true}));
}

TEST_F(PropertiesTest, ChecksOnlyWhatChanged) {
  select({"Окна"});
  // The viewed flag is set so that the test can tell a change in place, which keeps it, from a
  // move, which clears it.
  node("Окна")->setValue(ColLook, "yes");
  // Letter case of the title only passes; the file of another article does not.
  editWith([](AddArticleForm& form) {
    form.edName.text = "ОКНА";
    // The article's own file is forms.html. The new name differs from it in letter case only and
    // so clashes with no other article.
    form.edFileName.text = "FORMS.html";
  });
  EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
  EXPECT_EQ(selectedTitle(), "ОКНА");
  EXPECT_EQ(node("ОКНА")->value(ColLook), "yes");
  // The entry holds the old title and the new one, separated by an asterisk.
  EXPECT_EQ(lastEntry(), "2^Изменение свойств статьи~Окна*ОКНА");

  editWith([](AddArticleForm& form) { form.edFileName.text = "dialogs.html"; });
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Такой файл уже присвоен статье\n\r\"Диалоги\"!");
  // Порт lies in another category, so titles are compared across the whole tree, and without
  // regard to letter case.
  editWith([](AddArticleForm& form) { form.edName.text = "порт"; });
  EXPECT_EQ(ui.messages.back().text, "Статья с таким названием уже существует!");
  EXPECT_EQ(steps(), 2u);

  // OK without changes still records the step.
  editWith([](AddArticleForm&) {});
  EXPECT_EQ(lastEntry(), "3^Изменение свойств статьи~ОКНА*ОКНА");
  // The first undo takes back the step without changes and the second the renaming, so two are
  // needed to get Окна back.
  TreeUndo(state, ui);
  TreeUndo(state, ui);
  EXPECT_EQ(selectedTitle(), "Окна");
}

TEST_F(PropertiesTest, AnotherSubCategoryMovesTheArticle) {
  dir.write("button.html", "<html></html>");
  select({"Кнопка"});
  node("Кнопка")->setValue(ColLook, "yes");
  editWith([](AddArticleForm& form) {
    form.cbCats.selectText(win("Сеть"));
    // The change handler is called by hand, as a user's choice would call it. It has to run before
    // the subcategory is chosen, since the offered subcategories depend on the category.
    form.cbCatsChange();
    form.lbSubCats.selectText(win("Протоколы"));
    form.checkMark("");
  });
  // The node is looked up again by title after the command, because its place in the tree has
  // changed.
  const TreeNode* moved = node("Кнопка");
  EXPECT_EQ(text::toUtf8(moved->parent()->value(ColTitle)), "Протоколы");
  EXPECT_EQ(moved->value(ColState), "");
  // Going to another subcategory clears the viewed flag, although the form never touched it.
  EXPECT_EQ(moved->value(ColLook), "");
  // Both ends of the move are counted: Кнопки goes from 1 to 0 and Протоколы from 0 to 1.
  EXPECT_EQ(count("Кнопки"), "0");
  EXPECT_EQ(count("Протоколы"), "1");
  EXPECT_EQ(state.tree.focused(), moved);
  EXPECT_EQ(lastEntry(), "2^Изменение свойств статьи~Кнопка*Кнопка");
}

class MenusTest : public test::EditFixture {
protected:
  ViewFacts view;
};

TEST_F(MenusTest, EditMenuShowsTheTitleBoxForOneNode) {
  select({"Формы"});
  EditMenuState menu = PrepareEditMenu(state, view, {});
  EXPECT_TRUE(menu.edCaptionVisible);
  EXPECT_EQ(menu.edCaptionText, "Формы");
  // Levels count from the top: 0 is a category, 1 a subcategory, 2 an article. Below, -1 tells
  // that there is no single node to edit.
  EXPECT_EQ(menu.editLevel, 1);
  EXPECT_FALSE(menu.markMenu.visible);
  EXPECT_FALSE(menu.dxNoteEnabled);
  select({"Формы", "Окна"});
  menu = PrepareEditMenu(state, view, {});
  EXPECT_FALSE(menu.edCaptionVisible);
  EXPECT_EQ(menu.edCaptionText, "");
  EXPECT_EQ(menu.editLevel, -1);
}

TEST_F(MenusTest, NoteItemsFollowTheNoteFile) {
  // The note is found through the address of the open page: forms.html leads to notes/forms.txt.
  NoteFacts notes{true, "file:///archive/base/forms.html", true};
  EditMenuState menu = PrepareEditMenu(state, view, notes);
  EXPECT_TRUE(menu.dxNoteEnabled);
  EXPECT_TRUE(menu.noteSaveEnabled);
  EXPECT_EQ(menu.noteAddCaption, "&Добавить заметки");
  EXPECT_FALSE(menu.noteDeleteEnabled);
  // The disk is looked at on each call, so writing the file between two calls is enough to turn
  // adding into changing and to enable deletion.
  dir.write("notes/forms.txt", "note");
  menu = PrepareEditMenu(state, view, notes);
  EXPECT_EQ(menu.noteAddCaption, "&Изменить примечание");
  EXPECT_TRUE(menu.noteDeleteEnabled);
}

TEST_F(MenusTest, SearchMenuAndChoosers) {
  SearchMenuState search = PrepareSearchMenu(state);
  EXPECT_TRUE(search.chooseCatEnabled && search.chooseSubCatEnabled && search.authorsEnabled &&
              search.showArticlesEnabled);
  const auto cats = CategoryChooserEntries(state.tree);
  ASSERT_EQ(cats.size(), 3u);
  EXPECT_EQ(cats[0].caption, "Интерфейс");
  // The caption is UTF-8 for display, while the title keeps the encoding of the tree, so that it
  // can be compared with node values.
  EXPECT_EQ(cats[0].title, ql::text::win("Интерфейс"));
  const auto groups = SubCategoryChooserGroups(state.tree);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[1].caption, "Сеть");
  ASSERT_EQ(groups[1].entries.size(), 2u);
  EXPECT_EQ(groups[1].entries[0].title, ql::text::win(groups[1].entries[0].caption));
  EXPECT_TRUE(groups[2].entries.empty()); // a category without subcategories
  // An empty tree leaves nothing to choose or list, and all four items go off together.
  state.tree.clear();
  search = PrepareSearchMenu(state);
  EXPECT_FALSE(search.chooseCatEnabled || search.chooseSubCatEnabled || search.authorsEnabled ||
               search.showArticlesEnabled);
}

TEST_F(MenusTest, SelectionCounterAndKeys) {
  select({"Окна", "Порт"});
  StatusField field = SelectedCountChanged(state.tree, true);
  EXPECT_EQ(field.caption, "Выбрано: 2");
  EXPECT_EQ(field.image, -1);
  EXPECT_EQ(node("Порт")->imageIndex, 5);
  // With false the caption is empty although two nodes are still selected.
  EXPECT_EQ(SelectedCountChanged(state.tree, false).caption, "");

  EXPECT_EQ(TreeKeyDown(state.tree, TreeKey::Enter, false, false), TreeKeyAction::OpenArticle);
  EXPECT_EQ(TreeKeyDown(state.tree, TreeKey::Enter, true, false), TreeKeyAction::None);
  EXPECT_EQ(TreeKeyDown(state.tree, TreeKey::ShiftF10, false, true), TreeKeyAction::PopupMenu);
  // F2 needs exactly one selected node: it does nothing for two and renames for one. Enter, in
  // contrast, opens an article with two selected.
  EXPECT_EQ(TreeKeyDown(state.tree, TreeKey::F2, false, false), TreeKeyAction::None);
  select({"Порт"});
  EXPECT_EQ(TreeKeyDown(state.tree, TreeKey::F2, false, false), TreeKeyAction::Rename);
  // The menu opens below the node: x stays 10 and y becomes 100 + 23 = 123.
  const ScreenPoint point = TreeMenuKeyPoint({10, 100}, 23);
  EXPECT_EQ(point.x, 10);
  EXPECT_EQ(point.y, 123);
}

TEST_F(MenusTest, UpdateHandlersOfTheEditActions) {
  // Adding needs no selection, moving refuses a category, and properties want exactly one article.
  // When the search page is shown or the panel is narrow, these five are off even though an
  // article is selected.
  struct Case {
    std::vector<const char*> selected;
    ViewFacts view;
    bool addCategory, addArticle, move, del, properties;
  } cases[] = {
      {{}, {}, true, true, false, false, false},
      {{"Сеть"}, {}, true, true, false, true, false},
      {{"Формы"}, {}, true, true, true, true, false},
      {{"Окна"}, {}, true, true, true, true, true},
      {{"Окна", "Порт"}, {}, true, true, true, true, false},
      {{"Окна"}, {.searchPageShown = true}, false, false, false, false, false},
      {{"Окна"}, {.leftPanelWidth = 10}, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    state.tree.clearSelection();
    for (const char* title : c.selected)
      state.tree.select(node(title));
    const EditActionStates states = UpdateEditActions(state, c.view);
    EXPECT_EQ(states.addCategory, c.addCategory);
    EXPECT_EQ(states.addArticle, c.addArticle);
    EXPECT_EQ(states.move, c.move);
    EXPECT_EQ(states.delArticleOrCat.enabled, c.del);
    EXPECT_EQ(states.articlesProperties, c.properties);
    // The check marks stay available in every row, also where the other actions are off.
    EXPECT_TRUE(states.checkMarks);
  }
  ASSERT_EQ(EditMenuItems().size(), 10u);
  EXPECT_EQ(TreeListMenuItems().back().name, std::string("dxShowFoundedArticles"));
  // The menu of the search list has two items more than the search menu.
  EXPECT_EQ(SearchListMenuItems().size(), SearchMenuItems().size() + 2);
}

} // namespace
} // namespace ql
