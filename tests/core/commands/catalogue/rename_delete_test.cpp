/*
 * Renames nodes through an input box or the title box of the menu and deletes nodes with
 * everything below them. Both ways of renaming trim the answer and check it, but only the input
 * box reports a refusal. Deleting asks first, then removes nodes, lowers the counts of the parents
 * that stay and removes the notes no remaining article shares. Successful commands add a history
 * entry that carries titles, level and parent, from which undo and redo find the node to select.
 */
#include "core/catalogue/tree_ops.h"
#include "core/commands/catalogue/add_nodes.h"
#include "core/commands/catalogue/edit_actions.h"
#include "core/commands/catalogue/rename_delete.h"
#include "edit_fixture.h"

namespace ql {
namespace {

using text::win;
using Titles = std::vector<std::string>;

class RenameTest : public test::EditFixture {
protected:
  // An answer of std::nullopt stands for a cancelled box. The selection is replaced on each call,
  // so one call does not affect the next.
  void renameWith(const char* selected, std::optional<std::string> answer) {
    select({selected});
    input.answer = std::move(answer);
    RenameWithInputBox(state, ui, input);
  }
};

TEST_F(RenameTest, InputBoxAsksWithThePromptOfTheLevel) {
  const std::pair<const char*, const char*> cases[] = {
      {"Сеть", "Заголовок категории"},
      {"Формы", "Заголовок подкатегории"},
      {"Окна", "Заголовок статьи"},
  };
  for (const auto& [title, prompt] : cases) {
    renameWith(title, std::nullopt);
    EXPECT_EQ(input.caption, "Изменить заголовок");
    EXPECT_EQ(input.prompt, prompt);
    EXPECT_EQ(input.initial, title);
  }
  // Three cancelled boxes have recorded nothing.
  EXPECT_EQ(steps(), 1u);
  // Not exactly one node selected: nothing is asked.
  state.tree.clearSelection();
  EXPECT_EQ(RenameWithInputBox(state, ui, input), -1);
  select({"Сеть", "Формы"});
  EXPECT_EQ(RenameWithInputBox(state, ui, input), -1);
  // The box was opened only for the three single selections above; the last two calls returned -1
  // without asking.
  EXPECT_EQ(input.asked, 3);
}

TEST_F(RenameTest, RefusalsAndSilentEnds) {
  // A blank answer, or one equal to the old title after trimming, ends without a message. A title
  // is compared with others of its own level, ignoring letter case, so графика clashes with
  // Графика. The asterisk is refused; history entries use it as a separator.
  struct Case {
    const char* selected;
    const char* answer;
    const char* message; // nullptr: ends silently
    int topic;
  } cases[] = {
      {"Сеть", "   ", nullptr, 0},
      {"Сеть", " Сеть ", nullptr, 0},
      {"Сеть", "Се*ть", "В заголовке используются недопустимые символы!", 35},
      {"Сеть", "графика", "Категория с таким названием уже существует!", 32},
      {"Формы", "СОКЕТЫ", "Подкатегория с таким названием уже существует!", 33},
      {"Окна", "порт", "Статья с таким названием уже существует!", 34},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // Messages pile up from row to row, so they are emptied before the count is compared.
    ui.messages.clear();
    renameWith(c.selected, c.answer);
    EXPECT_EQ(ui.messages.size(), c.message == nullptr ? 0u : 1u);
    if (c.message != nullptr) {
      EXPECT_EQ(ui.messages[0].text, c.message);
      EXPECT_EQ(ui.messages[0].helpTopic, c.topic);
    }
    // The node must still be found under its old title.
    EXPECT_NE(node(c.selected), nullptr);
    EXPECT_EQ(steps(), 1u);
  }
}

TEST_F(RenameTest, RenamesSortsRecordsAndUndoes) {
  // An article is already called Окна, but the name is free among the subcategories, so it is
  // accepted. The blanks around it are trimmed.
  renameWith("Формы", " Окна ");
  EXPECT_EQ(test::titlesOf(state.tree, node("Интерфейс")), (Titles{"Кнопки", "Окна"}));
  // The entry reads old title, new title, level after the backquote, and parent title.
  EXPECT_EQ(lastEntry(), "2^Изменение заголовка~Формы*Окна`1*Интерфейс");
  EXPECT_EQ(selectedTitle(), "Окна");
  EXPECT_EQ(node("Окна")->value(ColCount), "2");

  TreeUndo(state, ui);
  EXPECT_EQ(selectedTitle(), "Формы");
  EXPECT_EQ(state.tree.selected(0)->level(), 1);
  // After the redo a subcategory and an article are both called Окна. The level in the entry picks
  // the right one, which the check for level 1 confirms.
  TreeRedo(state, ui);
  EXPECT_EQ(selectedTitle(), "Окна");
  EXPECT_EQ(state.tree.selected(0)->level(), 1);

  // Letter case only is always allowed; a category has an empty parent part.
  renameWith("Сеть", "СЕТЬ");
  EXPECT_EQ(lastEntry(), "3^Изменение заголовка~Сеть*СЕТЬ`0*");
  // An article keeps its file, mark and viewed flag.
  node("Диалоги")->setValue(ColLook, "yes");
  renameWith("Диалоги", "Модальные окна");
  const TreeNode* renamed = node("Модальные окна");
  EXPECT_EQ(renamed->value(ColFileName), "dialogs.html");
  EXPECT_EQ(renamed->value(ColState), "1");
  EXPECT_EQ(renamed->value(ColLook), "yes");
}

TEST_F(RenameTest, NotEncodableAnswerIsRefusedWithAMessage) {
  renameWith("Сеть", "Сеть ✓");
  ASSERT_EQ(ui.messages.size(), 1u);
  // The message quotes the character that the encoding of the tree cannot hold.
  EXPECT_NE(ui.messages[0].text.find("✓"), std::string::npos);
  EXPECT_EQ(ui.messages[0].kind, MessageKind::Warning);
  EXPECT_EQ(steps(), 1u);
}

TEST_F(RenameTest, TitleBoxRenamesOnEnterAndRefusesSilently) {
  ViewFacts view;
  select({"Кнопки"});
  struct Case {
    const char* typed;
    bool renamed;
  } refusals[] = {
      {"  ", false}, {"Кн~опки", false}, {"формы", false}, {"Кнопки", false}, {"Кн ✓", false}};
  for (const auto& c : refusals) {
    // Each row gets a string of its own, because the function writes the trimmed text back into
    // it.
    std::string box = c.typed;
    EXPECT_FALSE(RenameFromTitleBox(state, box, 1, view)) << c.typed;
  }
  std::string box = " Клавиши ";
  // The renaming is refused while the tree is hidden, but the text has already been trimmed by
  // then.
  view.treeVisible = false;
  EXPECT_FALSE(RenameFromTitleBox(state, box, 1, view));
  EXPECT_EQ(box, "Клавиши");
  view.treeVisible = true;
  EXPECT_TRUE(RenameFromTitleBox(state, box, 1, view));
  // None of the refusals above has shown a message; this is where the title box differs from the
  // input box.
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(lastEntry(), "2^Изменение заголовка~Кнопки*Клавиши`1*Интерфейс");
  // With two nodes selected it is unclear which one the text belongs to, so nothing is renamed.
  select({"Клавиши", "Сеть"});
  box = "Другое";
  EXPECT_FALSE(RenameFromTitleBox(state, box, 1, view));
}

class DeleteTest : public test::EditFixture {
protected:
  void writeNote(const char* name) { dir.write(std::string("notes/") + name, "note"); }
  bool noteExists(const char* name) const { return std::filesystem::exists(dir / "notes" / name); }
};

TEST_F(DeleteTest, CategoryWithEverythingBelowAndItsNotes) {
  // The first two notes belong to articles below Сеть, while forms.txt belongs to Окна in another
  // category and has to survive.
  writeNote("sock.txt");
  writeNote("port.txt");
  writeNote("forms.txt");
  dir.write("sock.html", "<html></html>");
  select({"Сеть"});
  DeleteSelected(state, ui);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Вы действительно хотите удалить\n\r\"Сеть\"?");
  EXPECT_EQ(ui.messages[0].kind, MessageKind::Confirmation);
  EXPECT_EQ(ui.messages[0].buttons, MessageButtons::OkCancel);
  EXPECT_EQ(ui.messages[0].helpTopic, 41);
  EXPECT_EQ(categories(), (Titles{"Интерфейс", "Графика"}));
  EXPECT_FALSE(noteExists("sock.txt"));
  EXPECT_FALSE(noteExists("port.txt"));
  EXPECT_TRUE(noteExists("forms.txt"));
  EXPECT_TRUE(std::filesystem::exists(dir / "sock.html")); // the article file stays
  // The entry holds title, level and parent. A category has no parent, so nothing follows the
  // backquote.
  EXPECT_EQ(lastEntry(), "2^Удаление~Сеть*0`");
  // Сеть took its three articles with it: 6 - 3 = 3.
  EXPECT_EQ(state.status.articles, 3);
  EXPECT_EQ(state.tree.selectedCount(), 0);

  TreeUndo(state, ui);
  EXPECT_EQ(selectedTitle(), "Сеть");
  EXPECT_EQ(state.status.articles, 6);
}

TEST_F(DeleteTest, CountsDropByTheChildrenRemoved) {
  // Each parent that stays loses only its own children: Формы goes 2 to 1, Сокеты 3 to 1 and
  // Интерфейс, without Кнопки, 2 to 1. Сеть keeps 2, since both of its subcategories remain.
  select({"Окна", "Сокет", "Порт", "Кнопки"});
  DeleteSelected(state, ui);
  EXPECT_EQ(ui.messages[0].text, "Удалить выделенные узлы [4] дерева?");
  EXPECT_EQ(ui.messages[0].helpTopic, 40);
  EXPECT_EQ(count("Формы"), "1");
  EXPECT_EQ(count("Сокеты"), "1");
  EXPECT_EQ(count("Интерфейс"), "1");
  EXPECT_EQ(count("Сеть"), "2");
  EXPECT_EQ(lastEntry(), "2^Удаление~Окна*2`Формы");
  TreeUndo(state, ui);
  EXPECT_EQ(selectedTitle(), "Окна");
  TreeRedo(state, ui);
  // The deleted node is gone again after a redo, so its parent from the entry is selected and
  // expanded instead.
  EXPECT_EQ(selectedTitle(), "Формы");
  EXPECT_TRUE(node("Формы")->expanded());
}

TEST_F(DeleteTest, NodesBelowASelectedNodeChangeNoCount) {
  // Порт goes together with Сокеты and must not be subtracted a second time. Сеть drops by one,
  // and of six articles 3 + 2 disappear, which leaves one.
  select({"Сокеты", "Порт", "Формы"});
  DeleteSelected(state, ui);
  EXPECT_EQ(count("Сеть"), "1");
  EXPECT_EQ(count("Интерфейс"), "1");
  EXPECT_EQ(state.status.articles, 1);
}

TEST_F(DeleteTest, NoteSharedWithAnArticleThatStaysIsKept) {
  writeNote("forms.txt");
  // Another article with the same file-name part, in a subfolder.
  AddArticleByPath(state, win("Копия"), win("Кнопки"), false, "", "old\\forms.html",
                   win("Интерфейс"));
  // Копия still shares the stem forms, so the note outlives Окна.
  select({"Окна"});
  DeleteSelected(state, ui);
  EXPECT_TRUE(noteExists("forms.txt"));
  // Now the last article with this stem goes, and the note goes with it.
  select({"Копия"});
  DeleteSelected(state, ui);
  EXPECT_FALSE(noteExists("forms.txt"));
}

// A few notes going are compared with each article that stays, many are
// looked up by their stems: either way only the note an article that stays
// shares is kept, whatever folder or extension its file has.
TEST_F(DeleteTest, OfFewOrManyNotesOnlyTheSharedOneStays) {
  // One small and one large batch, so that both ways of comparing are run.
  for (const int going : {3, 12}) {
    SCOPED_TRACE(going);
    // The number is part of every name, because the article kept in the first round is still in
    // the tree during the second.
    const std::string sub = "Пачка " + std::to_string(going);
    std::vector<std::string> notes;
    for (int i = 0; i < going; ++i) {
      const std::string stem = "n" + std::to_string(going) + "_" + std::to_string(i);
      AddArticleByPath(state, win("Статья " + std::to_string(i)), win(sub), false, "",
                       "many/" + stem + ".html", win("Графика"));
      notes.push_back(stem + ".txt");
      writeNote(notes.back().c_str());
    }
    // Shares the stem of the second note going, from another folder.
    AddArticleByPath(state, win("Остаётся " + std::to_string(going)), win("Кнопки"), false, "",
                     "kept\\n" + std::to_string(going) + "_1.htm", win("Интерфейс"));
    // Only the subcategory is selected; its articles and their notes go because they lie below it.
    select({sub.c_str()});
    DeleteSelected(state, ui);
    // Only the note at index 1 may remain: n3_1.txt is shared with kept\n3_1.htm in the first
    // round, and n12_1.txt with kept\n12_1.htm in the second.
    for (int i = 0; i < going; ++i)
      EXPECT_EQ(noteExists(notes[static_cast<std::size_t>(i)].c_str()), i == 1) << notes[i];
  }
}

TEST_F(DeleteTest, CancelKeepsEverything) {
  writeNote("sock.txt");
  ui.answers = {MessageResult::Cancel};
  select({"Сеть"});
  DeleteSelected(state, ui);
  EXPECT_EQ(categories().size(), 3u);
  EXPECT_TRUE(noteExists("sock.txt"));
  EXPECT_EQ(steps(), 1u);
  // With nothing selected no question is asked, so the message count stays at the one from before.
  state.tree.clearSelection();
  DeleteSelected(state, ui);
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(DeleteTest, ActionCaptionFollowsTheSelection) {
  ViewFacts view;
  // With nothing selected the caption falls back to the article form and the action is disabled. A
  // subcategory selected together with two articles gives the subcategory wording, and the number
  // counts all three nodes.
  struct Case {
    std::vector<const char*> selected;
    const char* caption;
  } cases[] = {
      {{}, "&Удалить статью"},
      {{"Сеть"}, "&Удалить категорию"},
      {{"Формы"}, "&Удалить подкатегорию"},
      {{"Окна"}, "&Удалить статью"},
      {{"Сеть", "Графика"}, "&Удалить категории [2]"},
      {{"Формы", "Окна", "Порт"}, "&Удалить подкатегории [3]"},
      {{"Окна", "Порт"}, "&Удалить статьи [2]"},
  };
  for (const auto& c : cases) {
    state.tree.clearSelection();
    for (const char* title : c.selected)
      state.tree.select(node(title));
    const ActionState action = DelArticleOrCatState(state, view);
    EXPECT_EQ(action.caption, c.caption);
    EXPECT_EQ(action.enabled, !c.selected.empty());
  }
  // Two articles are still selected, yet the narrow panel alone disables the action.
  view.leftPanelWidth = 18;
  EXPECT_FALSE(DelArticleOrCatState(state, view).enabled);
}

} // namespace
} // namespace ql
