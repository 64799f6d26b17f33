/*
 * Exercises adding categories, subcategories and articles through form objects, without a real
 * window. A script stored in dialogs fills the form, the scripted dialog then presses OK unless
 * cancel is set, and the tests read the outcome from the tree, the history entries and
 * ui.messages. The fixture has already recorded one history step, so an accepted edit becomes step
 * 2 and a refused or cancelled one leaves steps() at 1. Presets are checked on forms that a
 * Prepare function filled directly. Dropped files enter by their own command and reach the same
 * article dialog, or replace the whole tree.
 */
#include "core/catalogue/article_file.h"
#include "core/catalogue/tree_lookup.h"
#include "core/catalogue/tree_ops.h"
#include "core/commands/catalogue/add_commands.h"
#include "core/commands/catalogue/dropped_files.h"
#include "core/history/snapshot_files.h"
#include "core/ports/file_dialogs.h"
#include "edit_fixture.h"

namespace ql {
namespace {

using text::win;
using Titles = std::vector<std::string>;

class AddCatTest : public test::EditFixture {
protected:
  // Leaves its script behind in dialogs.onAddCat, so the lambda captures by value: name is copied
  // as a string and stays usable after this call has returned. A null category keeps the one the
  // dialog preselected.
  void addWith(bool subCategory, const std::string& name, const char* category = nullptr) {
    dialogs.onAddCat = [=](AddCatForm& form) {
      form.rbAddCat.checked = !subCategory;
      form.rbAddSubCat.checked = subCategory;
      // Called by hand for both modes, and only after both radio flags hold their new values.
      form.rbAddCatClick();
      (subCategory ? form.edSubCatName : form.edCatName).text = name;
      // selectText is given text in the archive's code page, hence win(), while the edit boxes
      // take the UTF-8 literal as it is.
      if (category != nullptr)
        form.cbCats.selectText(win(category));
    };
    AddCategory(state, ui, dialogs, view);
  }
  ViewFacts view;
};

// With no categories there is nothing to put a subcategory under, so the form drops the choice of
// mode and shrinks to the one group.
TEST_F(AddCatTest, EmptyTreeShowsOnlyTheCategoryGroup) {
  state.tree.clear();
  AddCatForm form(state, ui);
  PrepareAddCatForm(form, state, view);
  EXPECT_TRUE(form.categoryOnly());
  EXPECT_FALSE(form.rbAddCat.visible);
  EXPECT_FALSE(form.rbAddSubCat.visible);
  EXPECT_FALSE(form.gbAddSubCat.visible);
  EXPECT_EQ(form.gbAddCat.caption, "Добавить новую категорию");
  // The shortened window is measured from the remaining group: the caption, the space above the
  // group, and twice the group's own height.
  EXPECT_EQ(form.height, view.captionHeight + form.gbAddCat.top + 2 * form.gbAddCat.height);
  EXPECT_EQ(form.activeControl, "edCatName");

  // The surrounding blanks are trimmed before the title is stored, selected and written to the
  // history.
  addWith(false, "  Базы ");
  EXPECT_EQ(categories(), (Titles{"Базы"}));
  EXPECT_EQ(selectedTitle(), "Базы");
  // An entry starts with its step number, which equals the number of entries once it has been
  // added; the caption follows ^ and the title follows ~.
  EXPECT_EQ(lastEntry(), std::to_string(steps()) + "^Добавление категории~Базы");
  EXPECT_FALSE(AddArticleEnabled(state, view)); // a category without subcategories
  EXPECT_TRUE(AddCategoryEnabled(state, view));
}

// The selected node's level decides the mode. No selection or a category gives category mode; a
// subcategory or an article gives subcategory mode with the category above it preselected. "Порт"
// shows the longest climb: article, then "Сокеты", then "Сеть". Without a selection the first
// category in sorted order, "Графика", is taken.
TEST_F(AddCatTest, SelectionChoosesModeAndCategory) {
  struct Case {
    const char* selected;
    bool subMode;
    const char* category;
  } cases[] = {{nullptr, false, "Графика"},
               {"Сеть", false, "Сеть"},
               {"Кнопки", true, "Интерфейс"},
               {"Порт", true, "Сеть"}};
  for (const auto& c : cases) {
    state.tree.clearSelection();
    if (c.selected != nullptr)
      select({c.selected});
    // A new form for each case, so no control state carries over from the case before.
    AddCatForm form(state, ui);
    PrepareAddCatForm(form, state, view);
    SCOPED_TRACE(c.selected == nullptr ? "none" : c.selected);
    EXPECT_EQ(form.rbAddSubCat.checked, c.subMode);
    EXPECT_EQ(form.rbAddCat.checked, !c.subMode);
    EXPECT_EQ(form.cbCats.selectedText(), c.category);
    EXPECT_EQ(form.activeControl, c.subMode ? "edSubCatName" : "edCatName");
    EXPECT_EQ(form.edSubCatName.readOnly, !c.subMode);
    EXPECT_EQ(form.edCatName.tabStop, !c.subMode);
    EXPECT_EQ(form.lbIn.enabled, c.subMode);
  }
  // The sorted list of every category.
  AddCatForm form(state, ui);
  // "Графика" has no subcategories and is still offered here, unlike in the article dialog,
  // because a subcategory may be its first.
  PrepareAddCatForm(form, state, view);
  EXPECT_EQ(form.cbCats.items, (Titles{"Графика", "Интерфейс", "Сеть"}));
}

// Each input fails one check and must give exactly one message, with its own help topic and kind.
// Titles are compared after trimming and without regard to letter case, so " СЕТЬ " collides with
// "Сеть". The characters ~, ` and ^ are refused; ~ and ^ also serve as separators in history
// entries.
TEST_F(AddCatTest, ChecksInOrderWithTheirMessages) {
  struct Case {
    bool sub;
    const char* typed;
    const char* message; // nullptr: accepted
    int topic;
    MessageKind kind;
  } cases[] = {
      {false, "", "Введите название категории!", 68, MessageKind::Information},
      {false, "   ", "Введите название категории!", 68, MessageKind::Information},
      {false, "Сеть~2", "В заголовке используются недопустимые символы!", 35, MessageKind::Warning},
      {false, "a`b", "В заголовке используются недопустимые символы!", 35, MessageKind::Warning},
      {false, " СЕТЬ ", "Категория с таким названием уже существует!", 32,
       MessageKind::Information},
      {true, "", "Введите название подкатегории!", 71, MessageKind::Information},
      {true, "Про^", "В заголовке используются недопустимые символы!", 35, MessageKind::Warning},
      // Unique across the whole tree, not only within the chosen category.
      {true, "формы", "Подкатегория с таким названием уже существует!", 33,
       MessageKind::Information},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ui.messages.clear();
    // Taken before the attempt, so that the comparison below shows a refused name records no
    // history step.
    const std::size_t before = steps();
    addWith(c.sub, c.typed, "Сеть");
    // ASSERT rather than EXPECT, since the lines below index messages[0], which must exist.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, c.message);
    EXPECT_EQ(ui.messages[0].helpTopic, c.topic);
    EXPECT_EQ(ui.messages[0].kind, c.kind);
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(steps(), before);
  }
  // A character the archive's code page lacks is named, not replaced.
  ui.messages.clear();
  // The message has to quote the character itself, and the tree must still hold the fixture's
  // three categories.
  addWith(false, "Смайлы 😀");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("😀"), std::string::npos);
  EXPECT_EQ(categories().size(), 3u);
}

// The new title lands in sorted position among the fixture's "Сокеты" and "Протоколы", and the
// category's count goes from 2 to 3.
TEST_F(AddCatTest, SubCategoryStepAndItsUndo) {
  addWith(true, " Меню ", "Сеть");
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(test::titlesOf(state.tree, node("Сеть")), (Titles{"Меню", "Протоколы", "Сокеты"}));
  EXPECT_EQ(count("Сеть"), "3");
  EXPECT_EQ(selectedTitle(), "Меню");
  // For a subcategory the entry also carries its parent after *, here "Меню" under "Сеть" as step
  // 2.
  EXPECT_EQ(lastEntry(), "2^Добавление подкатегории~Меню*Сеть");

  // Undo selects and expands the category that held the removed node, although nothing was
  // selected before the edit. Redo selects the added node again.
  TreeUndo(state, ui);
  EXPECT_EQ(node("Меню"), nullptr);
  EXPECT_EQ(selectedTitle(), "Сеть");
  EXPECT_TRUE(node("Сеть")->expanded());
  TreeRedo(state, ui);
  EXPECT_EQ(selectedTitle(), "Меню");
  EXPECT_EQ(count("Сеть"), "3");
}

// A category has no parent to fall back on, so undo leaves the selection empty; the "Формы"
// selected before the edit does not come back. The status count returns to 3 along with the tree.
TEST_F(AddCatTest, CategoryStepAndItsUndo) {
  select({"Формы"});
  addWith(false, "Базы");
  EXPECT_EQ(categories(), (Titles{"Базы", "Графика", "Интерфейс", "Сеть"}));
  EXPECT_EQ(lastEntry(), "2^Добавление категории~Базы");
  TreeUndo(state, ui);
  EXPECT_EQ(node("Базы"), nullptr);
  EXPECT_EQ(state.tree.selectedCount(), 0);
  EXPECT_EQ(state.status.categories, 3);
  TreeRedo(state, ui);
  EXPECT_EQ(selectedTitle(), "Базы");
}

// The script still fills in a valid name, but OK is not pressed, so neither the tree nor the
// history may change.
TEST_F(AddCatTest, CancelChangesNothing) {
  dialogs.cancel = true;
  addWith(false, "Базы");
  EXPECT_EQ(categories().size(), 3u);
  EXPECT_EQ(steps(), 1u);
}

// The effect depends on the control's type: an edit box turns grey, read-only and leaves the tab
// order, while a plain control is disabled. Switching the box on again must restore both colours
// as well as the flags.
TEST(SetControlEditable, GreyedWhenOff) {
  form::EditBox box;
  form::SetControlEditable(box, false);
  EXPECT_EQ(box.fontColour, 0x999999u);
  EXPECT_EQ(box.colour, 0xE6E6E6u); // lighter than the 0xC0C0C0 face
  EXPECT_TRUE(box.readOnly);
  EXPECT_FALSE(box.tabStop);
  form::SetControlEditable(box, true);
  EXPECT_EQ(box.colour, 0xFFFFFFu);
  EXPECT_EQ(box.fontColour, 0u);
  EXPECT_FALSE(box.readOnly);
  form::ListBox combo;
  form::SetControlEditable(combo, false);
  EXPECT_EQ(combo.fontColour, 0x999999u);
  form::Control label;
  form::SetControlEditable(label, false);
  EXPECT_FALSE(label.enabled);
}

class AddArticleTest : public test::EditFixture {
protected:
  // Fills the dialog as a user would; null keeps what the dialog preset.
  void addWith(const char* name, const char* file, const char* category = nullptr,
               const char* sub = nullptr) {
    // The pointers are captured by value because the script outlives this call; the callers pass
    // string literals, which stay valid.
    dialogs.onAddArticle = [=](AddArticleForm& form) {
      form.edName.text = name;
      if (file != nullptr)
        form.edFileName.text = file;
      // cbCatsChange has to run before a subcategory is picked, because the subcategory list
      // depends on the chosen category.
      if (category != nullptr) {
        form.cbCats.selectText(win(category));
        form.cbCatsChange();
      }
      if (sub != nullptr)
        form.lbSubCats.selectText(win(sub));
    };
    // Copies page and focus out while the form is at hand, since the checks run after the dialog
    // has returned. The scripted dialog calls this whether or not OK was accepted.
    dialogs.afterAddArticleOk = [this](AddArticleForm& form) {
      lastPage = form.pageIndex;
      lastControl = form.activeControl;
    };
    ShowAddArticleDialog(state, ui, dialogs, "");
  }
  int lastPage = -1;
  std::string lastControl;
};

// The article dialog lists only categories that have subcategories. With no selection it starts at
// the first of them, "Интерфейс", and that category's first subcategory in sorted order, "Кнопки".
// A selected article leads to its own subcategory, as "Порт" does to "Сокеты", and "Графика" falls
// back to the same start as no selection.
TEST_F(AddArticleTest, PreselectsTheSelectedNodesPlace) {
  struct Case {
    const char* selected;
    const char* category;
    const char* sub;
  } cases[] = {{nullptr, "Интерфейс", "Кнопки"},
               {"Сеть", "Сеть", "Протоколы"},
               {"Формы", "Интерфейс", "Формы"},
               {"Порт", "Сеть", "Сокеты"},
               {"Графика", "Интерфейс", "Кнопки"}}; // no subcategories: not listed
  for (const auto& c : cases) {
    state.tree.clearSelection();
    if (c.selected != nullptr)
      select({c.selected});
    AddArticleForm form(state, ui);
    PrepareAddArticleForm(form, state, "a.html");
    SCOPED_TRACE(c.selected == nullptr ? "none" : c.selected);
    EXPECT_EQ(form.cbCats.items, (Titles{"Интерфейс", "Сеть"}));
    EXPECT_EQ(form.cbCats.selectedText(), c.category);
    EXPECT_EQ(form.lbSubCats.selectedText(), c.sub);
    EXPECT_EQ(form.edFileName.text, "a.html");
    EXPECT_FALSE(form.propertiesMode());
    EXPECT_TRUE(form.rbNew.checked);
  }
}

// Each case breaks one rule and leaves the other fields acceptable, so the single message, the
// page and the focused control belong to that rule. " Forms.html" is trimmed and matched without
// letter case to the file of "Окна", whose title the message quotes. A null message marks the
// cases whose text must be built from the typed file name and the base folder.
TEST_F(AddArticleTest, ChecksInOrderWithPageAndFocus) {
  dir.write("outside.html", "x");
  struct Case {
    const char* name;
    const char* file;
    const char* message;
    int topic;
    int page;
    const char* control;
  } cases[] = {
      {"  ", "new.html", "Введите название статьи!", 79, 0, "edName"},
      {"a*b", "new.html", "В заголовке используются недопустимые символы!", 35, 0, "edName"},
      {" ОКНА", "new.html", "Статья с таким названием уже существует!", 34, 0, "edName"},
      {"Новая", " Forms.html", "Такой файл уже присвоен статье\n\r\"Окна\"!", 80, 0, "edFileName"},
      {"Новая", "", "Нужно выбрать файл статьи!", 81, 0, "edFileName"},
      {"Новая", "missing.html", nullptr, 51, 0, "edFileName"},
      {"Новая", "../outside.html", nullptr, 51, 0, "edFileName"},
  };
  const std::string base = BaseDirText(state.baseDir);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + std::string(" / ") + c.file);
    ui.messages.clear();
    addWith(c.name, c.file);
    ASSERT_EQ(ui.messages.size(), 1u);
    const std::string expected =
        c.message != nullptr ? c.message
                             : "Присваиваемый статье файл\n\r\"" + std::string(c.file) +
                                   "\"\n\r\n\rдолжен располагаться в каталоге\n\r\"" + base + "\"";
    EXPECT_EQ(ui.messages[0].text, expected);
    EXPECT_EQ(ui.messages[0].helpTopic, c.topic);
    EXPECT_EQ(lastPage, c.page);
    EXPECT_EQ(lastControl, c.control);
    EXPECT_EQ(steps(), 1u);
  }
}

// The script presses OK twice itself, first without a category and then without a subcategory, and
// the scripted dialog presses it a third time. Two messages and one added article are therefore
// expected.
TEST_F(AddArticleTest, MissingCategoryOrSubCategory) {
  dialogs.onAddArticle = [](AddArticleForm& form) {
    form.edName.text = "Новая";
    form.edFileName.text = "sub\\deep.html"; // below BaseDir: accepted
    // An index of -1 means that nothing is selected in the list.
    form.cbCats.itemIndex = -1;
    EXPECT_FALSE(form.btOkClick());
    EXPECT_EQ(form.pageIndex, AddArticleForm::PageCats);
    EXPECT_EQ(form.activeControl, "cbCats");
    EXPECT_TRUE(form.cbCats.droppedDown);
    form.cbCats.selectFirst();
    form.lbSubCats.itemIndex = -1;
    EXPECT_FALSE(form.btOkClick());
    EXPECT_EQ(form.activeControl, "lbSubCats");
    // Gives the form a valid subcategory again; otherwise the final OK would be refused with a
    // third message.
    form.cbCatsChange();
  };
  ShowAddArticleDialog(state, ui, dialogs, "");
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, "Нужно выбрать категорию!");
  EXPECT_EQ(ui.messages[0].helpTopic, 82);
  EXPECT_EQ(ui.messages[1].text, "Нужно выбрать подкатегорию!");
  EXPECT_EQ(ui.messages[1].helpTopic, 83);
  ASSERT_NE(node("Новая"), nullptr);
  // The file name is stored as typed, with its backslash and subfolder.
  EXPECT_EQ(node("Новая")->value(ColFileName), "sub\\deep.html");
}

// A subcategory counts its articles and a category its subcategories, so "Формы" goes from 2 to 3
// while "Интерфейс" stays at 2. Undo moves the selection to the subcategory that held the article.
TEST_F(AddArticleTest, AddsWithMarkRecordsAndUndoes) {
  dialogs.onAddArticle = [](AddArticleForm& form) {
    form.edName.text = " Новая ";
    form.edFileName.text = "new.html";
    form.cbCats.selectText(win("Интерфейс"));
    form.cbCatsChange();
    form.lbSubCats.selectText(win("Формы"));
    form.checkMark("1");
  };
  ShowAddArticleDialog(state, ui, dialogs, "");
  EXPECT_TRUE(ui.messages.empty());
  ASSERT_NE(node("Новая"), nullptr);
  EXPECT_EQ(node("Новая")->value(ColState), "1");
  EXPECT_EQ(count("Формы"), "3");
  EXPECT_EQ(count("Интерфейс"), "2");
  EXPECT_EQ(selectedTitle(), "Новая");
  EXPECT_EQ(lastEntry(), "2^Добавление статьи~Новая*Формы");

  TreeUndo(state, ui);
  EXPECT_EQ(node("Новая"), nullptr);
  EXPECT_EQ(selectedTitle(), "Формы");
  TreeRedo(state, ui);
  EXPECT_EQ(selectedTitle(), "Новая");
  // AddArticleByPath by itself leaves this value empty; after the dialog and a redo it reads
  // "yes".
  EXPECT_EQ(node("Новая")->value(ColLook), "yes");
}

// Stands in for the system's file chooser: it keeps the last request for inspection and returns
// picked, where an empty value means the user cancelled.
class PickingDialogs : public FileDialogs {
public:
  FileDialogRequest seen;
  std::optional<std::filesystem::path> picked;
  std::optional<std::filesystem::path> openFile(const FileDialogRequest& request) override {
    seen = request;
    return picked;
  }
  std::optional<std::filesystem::path> saveFile(const FileDialogRequest&) override {
    return std::nullopt;
  }
};

// The chosen path's folder is dropped, even when it lies elsewhere, and the chooser opens in the
// base folder. The current name is offered as a preset only if that file exists there, after
// trimming.
TEST_F(AddArticleTest, ChooserKeepsOnlyTheBareName) {
  AddArticleForm form(state, ui);
  PrepareAddArticleForm(form, state, " forms.html ");
  PickingDialogs files;
  files.picked = "/somewhere/else/picked.html";
  form.btChooseFileClick(files);
  EXPECT_EQ(form.edFileName.text, "picked.html");
  EXPECT_EQ(files.seen.initialFolder, state.baseDir);
  EXPECT_EQ(files.seen.presetName, "forms.html");
  EXPECT_EQ(files.seen.defaultExtension, "html");
  EXPECT_TRUE(files.seen.mustExist);
  // A cancelled chooser must leave the name picked before in the field.
  files.picked.reset();
  form.btChooseFileClick(files);
  EXPECT_EQ(form.edFileName.text, "picked.html");
  EXPECT_EQ(files.seen.presetName, ""); // picked.html is not in BaseDir
  EXPECT_EQ(form.mailToLink(),
            std::string("mailto:") + kProjectMailAddress + "?subject=NewArticle");
}

class DroppedFilesTest : public test::EditFixture {};

// Six drops give five messages and one dialog: only the single A.HTM in the base folder is
// accepted, which also shows that the extension's letter case is ignored. An empty drop gets the
// same message as two files.
TEST_F(DroppedFilesTest, EachKindOfDrop) {
  dir.write("A.HTM", "<html></html>");
  std::filesystem::create_directories(dir / "elsewhere");
  dir.write("elsewhere/A.HTM", "<html></html>");
  std::string preset;
  dialogs.onAddArticle = [&](AddArticleForm& form) { preset = form.edFileName.text; };
  // The dialog opens and the script can read its preset, but no article is added, so the step
  // count stays at 1.
  dialogs.cancel = true;

  FilesDropped(state, ui, dialogs, {dir / "a.html", dir / "b.html"});
  FilesDropped(state, ui, dialogs, {dir / "A.HTM"});
  EXPECT_EQ(preset, "A.HTM");
  FilesDropped(state, ui, dialogs, {dir / "elsewhere" / "A.HTM"});
  // The detour through sub/.. leads to the same outside folder and must give the same refusal.
  FilesDropped(state, ui, dialogs, {dir / "sub" / ".." / "elsewhere" / "A.HTM"});
  FilesDropped(state, ui, dialogs, {dir / "notes.txt"});
  FilesDropped(state, ui, dialogs, {});
  EXPECT_EQ(dialogs.shown, 1);

  const std::string location = "Присваиваемый статье файл\n\r\"A.HTM\"\n\r\n\rдолжен "
                               "располагаться в каталоге\n\r\"" +
                               BaseDirText(state.baseDir) + "\"";
  // Listed in the order of the drops, without the accepted one; index 3, checked again below, is
  // notes.txt.
  const std::vector<std::pair<std::string, int>> expected = {
      {"Перетаскивать файлы в программу нужно по одному!", 53},
      {location, 51},
      {location, 51},
      {"Этот формат файлов не используется!", 52},
      {"Перетаскивать файлы в программу нужно по одному!", 53}};
  ASSERT_EQ(ui.messages.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(ui.messages[i].text, expected[i].first);
    EXPECT_EQ(ui.messages[i].helpTopic, expected[i].second);
  }
  EXPECT_EQ(ui.messages[3].kind, MessageKind::Warning);
  EXPECT_EQ(steps(), 1u);
}

// Loading replaces the whole tree instead of merging: only "Другое" remains, with its one article.
// The load counts as one history step, so a single undo brings the three old categories back. The
// article's s.html is not created here, and the load gives no message about it.
TEST_F(DroppedFilesTest, TreeFileIsLoadedAndUndoable) {
  saveTree("tree.last", {{"Другое", {{"Одно", {{"Статья", "s.html"}}}}}});
  FilesDropped(state, ui, dialogs, {dir / " TREE.LAST"}); // the name itself does not exist
  EXPECT_EQ(ui.messages.size(), 1u);                      // damaged: old tree kept
  EXPECT_EQ(categories().size(), 3u);
  ui.messages.clear();

  FilesDropped(state, ui, dialogs, {dir / "tree.last"});
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(categories(), (Titles{"Другое"}));
  EXPECT_EQ(state.status.articles, 1);
  // The parsed caption is still in the archive's code page, so the expected text goes through
  // win().
  EXPECT_EQ(ParseHistoryEntry(state.treeHistory.entries.back()).caption, win("Загрузка дерева"));
  TreeUndo(state, ui);
  EXPECT_EQ(categories().size(), 3u);
}

// The name and the dropped file are both acceptable, so the check gets as far as the category, and
// the empty list must be refused with a message.
TEST_F(DroppedFilesTest, ArticleOnEmptyTreeStopsAtTheCategory) {
  state.tree.clear();
  dialogs.onAddArticle = [](AddArticleForm& form) {
    EXPECT_TRUE(form.cbCats.items.empty());
    form.edName.text = "Новая";
  };
  FilesDropped(state, ui, dialogs, {dir / "new.html"});
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Нужно выбрать категорию!");
}

} // namespace
} // namespace ql
