/*
 * Moves articles and subcategories through the move dialog, through UpdateArticleNode and by
 * dragging, and checks what becomes of titles, counts, marks, viewed flags and selection. The
 * dialog path asks for a target, reports progress for each moved node and records one history
 * step. Dragging first asks TreeDragOver whether the levels fit, then TreeDragDrop does the move
 * without a dialog. The two paths differ in one point that the tests pin down: the dialog clears
 * the viewed flag of a moved article, a drop keeps it. The tests also cover the shortening of
 * titles for the progress window.
 */
#include "core/catalogue/tree_lookup.h"
#include "core/catalogue/tree_ops.h"
#include "core/commands/catalogue/move_command.h"
#include "core/commands/catalogue/move_nodes.h"
#include "core/commands/catalogue/tree_drag.h"
#include "edit_fixture.h"

namespace ql {
namespace {

using text::win;
using Titles = std::vector<std::string>;

// The seen fields keep what the dialog showed when it opened. They hold older values if a command
// is refused before the dialog.
class MoveTest : public test::EditFixture {
protected:
  // Runs acMove choosing the category and (for articles) the subcategory.
  void moveTo(const char* category, const char* sub = nullptr) {
    // The arguments are captured by value because the function stays in dialogs after moveTo has
    // returned.
    dialogs.onMove = [=, this](MoveForm& form) {
      // These are read before anything is chosen, so they tell what the form offers by itself: the
      // present place of the selected node.
      seenCaption = form.caption;
      seenCategory = form.cbCats.selectedText();
      seenSub = form.cbSubCats.selectedText();
      seenSubVisible = form.cbSubCats.visible;
      seenHeight = form.clientHeight;
      form.cbCats.selectText(win(category));
      // The handler follows the choice of the category and comes before that of the subcategory,
      // whose list depends on it.
      form.cbCatsChange();
      if (sub != nullptr)
        form.cbSubCats.selectText(win(sub));
    };
    MoveSelected(state, ui, dialogs, measure);
  }
  // Looks through all levels of the tree, so a leftover is found wherever it hangs.
  bool anyTitleStartsWith(std::string_view prefix) const {
    bool found = false;
    state.tree.forEachNode(
        [&](const TreeNode* n) { found = found || n->value(ColTitle).starts_with(prefix); });
    return found;
  }
  std::string seenCaption, seenCategory, seenSub;
  // Starts as true, so that a later false can only come from a form that was really shown.
  bool seenSubVisible = true;
  int seenHeight = 0;
};

TEST_F(MoveTest, PreChecksRefuseWithTheirMessages) {
  // A selection that mixes levels.
  select({"Окна", "Кнопки"});
  moveTo("Сеть");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("разных уровней"), std::string::npos);
  EXPECT_EQ(ui.messages[0].helpTopic, 20);
  // Categories never move; the command is disabled for them.
  select({"Сеть"});
  moveTo("Сеть");
  EXPECT_FALSE(MoveEnabled(state, ViewFacts{}));
  EXPECT_EQ(dialogs.shown, 0);

  state.tree.clear();
  // One category with one subcategory: neither the subcategory nor the article has anywhere else
  // to go.
  test::buildTree(state.tree, {{"Одна", {{"Единственная", {{"Статья", "s.html"}}}}}});
  select({"Единственная"});
  moveTo("Одна");
  select({"Статья"});
  moveTo("Одна");
  // One message is from the mixed levels and two are from this small tree. The attempt to move a
  // category added none.
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[1].text,
            "Перемещение не может быть произведено, т.к. есть только одна категория");
  EXPECT_EQ(ui.messages[1].helpTopic, 43);
  EXPECT_EQ(ui.messages[2].text,
            "Перемещение не может быть произведено, т.к. есть только одна подкатегория");
  EXPECT_EQ(ui.messages[2].helpTopic, 44);
  EXPECT_EQ(dialogs.shown, 0);
  EXPECT_EQ(steps(), 1u);
}

TEST_F(MoveTest, OneArticleLosesItsViewedFlagKeepsItsNote) {
  // The note belongs to Окна through the common stem of forms.html and forms.txt. A move must
  // leave it on the disk.
  dir.write("notes/forms.txt", "note");
  node("Окна")->setValue(ColLook, "yes");
  select({"Окна"});
  moveTo("Сеть", "Сокеты");
  EXPECT_EQ(seenCaption, "Перемещение");
  EXPECT_EQ(seenCategory, "Интерфейс");
  EXPECT_EQ(seenSub, "Формы");
  const TreeNode* moved = node("Окна");
  EXPECT_EQ(text::toUtf8(moved->parent()->value(ColTitle)), "Сокеты");
  EXPECT_EQ(moved->value(ColLook), "");
  EXPECT_EQ(moved->value(ColFileName), "forms.html");
  // Формы goes from 2 articles to 1 and Сокеты from 3 to 4.
  EXPECT_EQ(count("Формы"), "1");
  EXPECT_EQ(count("Сокеты"), "4");
  EXPECT_EQ(state.tree.focused(), moved);
  EXPECT_TRUE(moved->isSelected());
  EXPECT_TRUE(moved->parent()->expanded());
  EXPECT_TRUE(std::filesystem::exists(dir / "notes" / "forms.txt"));
  // The number after the asterisk is the level of the moved node, 2 for an article and 1 for a
  // subcategory.
  EXPECT_EQ(lastEntry(), "2^Перемещение~Окна*2");
  EXPECT_EQ(ui.progressLog, (std::vector<std::string>{"open Перемещение", "outer 1/1", "inner 1/1",
                                                      "text 1 из 1 Окна", "close"}));
  TreeUndo(state, ui);
  EXPECT_EQ(text::toUtf8(node("Окна")->parent()->value(ColTitle)), "Формы");
  EXPECT_EQ(selectedTitle(), "Окна");
}

TEST_F(MoveTest, SeveralArticlesOnlyTheLastStaysSelected) {
  select({"Сокет", "Порт", "Адрес"});
  moveTo("Интерфейс", "Кнопки");
  EXPECT_EQ(seenCaption, "Перемещение [3]");
  // The target is sorted by title, whatever order the articles arrived in.
  EXPECT_EQ(test::titlesOf(state.tree, node("Кнопки")),
            (Titles{"Адрес", "Кнопка", "Порт", "Сокет"}));
  EXPECT_EQ(count("Сокеты"), "0");
  EXPECT_EQ(count("Кнопки"), "4");
  EXPECT_EQ(state.tree.selectedCount(), 1);
  // Articles are moved in the order of selection, so Адрес is the last one and the only one left
  // selected.
  EXPECT_EQ(selectedTitle(), "Адрес");
  EXPECT_EQ(lastEntry(), "2^Перемещение~Сокет*2");
  // After the opening line each article logs an outer, an inner and a text line. Index 1 + 3 = 4
  // is therefore the outer line of the second article, and index 6 its text.
  EXPECT_EQ(ui.progressLog[4], "outer 2/3");
  EXPECT_EQ(ui.progressLog[6], "text 2 из 3 Порт");
}

// A window that would not show the label now is not given one: fitting a
// title measures it, for each of many moved articles.
TEST_F(MoveTest, NoTitleIsFittedThatTheWindowWouldNotShow) {
  // The window reports that it wants no texts. The counter of the measure then proves that no
  // title was even measured.
  ui.textsWanted = false;
  select({"Сокет", "Порт", "Адрес"});
  moveTo("Интерфейс", "Кнопки");
  EXPECT_EQ(test::titlesOf(state.tree, node("Кнопки")),
            (Titles{"Адрес", "Кнопка", "Порт", "Сокет"}));
  EXPECT_EQ(measure.measured, 0);
  // The bars still advance for all three articles; only the text lines are absent.
  EXPECT_EQ(ui.progressLog,
            (std::vector<std::string>{"open Перемещение", "outer 1/3", "inner 1/3", "outer 2/3",
                                      "inner 2/3", "outer 3/3", "inner 3/3", "close"}));
}

TEST_F(MoveTest, SamePlaceMovesNothing) {
  node("Окна")->setValue(ColLook, "yes");
  select({"Окна", "Диалоги"});
  // Both titles differ from the present place in letter case only, which counts as the same place.
  moveTo("интерфейс", "ФОРМЫ");
  // The second run names a real target, but the cancelled dialog ends it. Neither run may change a
  // count, clear the flag, record a step or open the progress window.
  dialogs.cancel = true;
  moveTo("Сеть", "Сокеты");
  EXPECT_EQ(count("Формы"), "2");
  EXPECT_EQ(node("Окна")->value(ColLook), "yes");
  EXPECT_EQ(steps(), 1u);
  EXPECT_TRUE(ui.progressLog.empty());
}

TEST_F(MoveTest, ArticlesFromSeveralSubCategoriesGatherInTheFirstOnesPlace) {
  node("Окна")->setValue(ColLook, "yes");
  // Окна is already in the target and Порт is not, so the command has to go ahead for one of them.
  select({"Окна", "Порт"});
  moveTo("Интерфейс", "Формы");
  EXPECT_EQ(text::toUtf8(node("Порт")->parent()->value(ColTitle)), "Формы");
  EXPECT_EQ(node("Окна")->value(ColLook), "yes"); // already there: changed in place
  // Only Порт is counted: 2 + 1 = 3 here, and 3 - 1 = 2 in Сокеты.
  EXPECT_EQ(count("Формы"), "3");
  EXPECT_EQ(count("Сокеты"), "2");
  EXPECT_EQ(steps(), 2u);
}

TEST_F(MoveTest, SubCategoryIsRecreatedWithItsArticles) {
  select({"Формы"});
  moveTo("Сеть");
  // For a subcategory only the category is asked, so the second list is hidden.
  EXPECT_FALSE(seenSubVisible);
  EXPECT_EQ(seenHeight, 111);
  EXPECT_EQ(seenCategory, "Интерфейс");
  EXPECT_EQ(test::titlesOf(state.tree, node("Сеть")), (Titles{"Протоколы", "Сокеты", "Формы"}));
  EXPECT_EQ(test::titlesOf(state.tree, node("Формы")), (Titles{"Диалоги", "Окна"}));
  // The articles come along with their columns; the mark of Диалоги is still 1.
  EXPECT_EQ(node("Диалоги")->value(ColState), "1");
  EXPECT_EQ(count("Интерфейс"), "1");
  EXPECT_EQ(count("Сеть"), "3");
  EXPECT_EQ(count("Формы"), "2");
  // No title with this prefix may be left anywhere once the move has ended.
  EXPECT_FALSE(anyTitleStartsWith("_for_del_"));
  // The selection goes to the last article of the moved subcategory. After the undo below it is
  // the subcategory itself.
  EXPECT_EQ(selectedTitle(), "Окна");
  EXPECT_EQ(lastEntry(), "2^Перемещение~Формы*1");
  EXPECT_EQ(ui.progressLog.back(), "close");
  // The inner bar counts the two articles of the subcategory and begins at 0. Its position in the
  // log does not matter here, so the line is searched for.
  EXPECT_NE(std::find(ui.progressLog.begin(), ui.progressLog.end(), "inner 0/2"),
            ui.progressLog.end());
  TreeUndo(state, ui);
  EXPECT_EQ(text::toUtf8(node("Формы")->parent()->value(ColTitle)), "Интерфейс");
  EXPECT_EQ(selectedTitle(), "Формы");
}

TEST_F(MoveTest, EmptySubCategoryLeavesNothingSelected) {
  select({"Протоколы"});
  moveTo("Графика");
  EXPECT_EQ(test::titlesOf(state.tree, node("Графика")), (Titles{"Протоколы"}));
  EXPECT_EQ(count("Графика"), "1");
  EXPECT_EQ(count("Сеть"), "1");
  // With no article below it there is no last article to select, so the selection stays empty.
  EXPECT_EQ(state.tree.selectedCount(), 0);
  // The total is unchanged, since the subcategory has only changed its category.
  EXPECT_EQ(state.status.subCategories, 4);
}

TEST_F(MoveTest, UpdateArticleNodeInPlaceOrElsewhere) {
  TreeNode* article = node("Окна");
  article->setValue(ColLook, "yes");
  // The target is where the article already lies, so the same node is changed and sorted anew, and
  // its viewed flag survives.
  TreeNode* same = UpdateArticleNode(state, article, win("Окно"), false, "3", "w.html",
                                     win("Формы"), win("Интерфейс"), win("Формы"));
  EXPECT_EQ(same, article);
  EXPECT_EQ(article->value(ColState), "3");
  EXPECT_EQ(article->value(ColLook), "yes");
  EXPECT_EQ(article->imageIndex, 10);
  EXPECT_EQ(test::titlesOf(state.tree, node("Формы")), (Titles{"Диалоги", "Окно"}));
  // An unknown target or an empty title changes nothing.
  EXPECT_EQ(UpdateArticleNode(state, article, win("Окно"), false, "", "w.html", win("Формы"),
                              win("Интерфейс"), win("Сокеты")),
            nullptr);
  EXPECT_EQ(UpdateArticleNode(state, article, win("Окно"), false, "", "w.html", win("Формы"), "",
                              win("Формы")),
            nullptr);
  // The first refused call names Сокеты, which lies under Сеть and not under Интерфейс, so the
  // pair leads nowhere. Neither call touched the count.
  EXPECT_EQ(count("Формы"), "2");
  node("Формы")->setValue(ColCount, "много"); // not a number: counts as 1
  UpdateArticleNode(state, article, win("Окно"), true, "", "w.html", win("Формы"), win("Сеть"),
                    win("Протоколы"));
  // The count is worked out from the column, 1 - 1 = 0, and not from the children: Диалоги is
  // still below Формы.
  EXPECT_EQ(count("Формы"), "0");
  EXPECT_EQ(count("Протоколы"), "1");
}

TEST(FitTextToWidth, CutsByThreeAndAddsDots) {
  test::FixedWidthMeasure measure;
  // Three characters go at a time while the text is too wide and longer than three. Ten characters
  // shrink 10, 7, 4, and four fit into 36; the dots then make it seven again, a length that was
  // too wide before. Seven characters shrink to one, which fits into 6 and gets dots, but not into
  // 0.
  struct Case {
    const char* text;
    int width;
    const char* result;
  } cases[] = {
      {"Окна", 24, "Окна"},          // fits: unchanged, no dots
      {"   ", 0, "   "},             // blank: unchanged
      {"abc", 6, "abc"},             // three characters never shrink
      {"abcdefghij", 36, "abcd..."}, // cut to 4, then dots beyond the width
      {"abcdefg", 6, "a..."},
      {"abcdefg", 0, "a"}, // still too wide at one character: no dots
  };
  for (const auto& c : cases)
    EXPECT_EQ(text::toUtf8(FitTextToWidth(win(c.text), c.width, measure)), c.result) << c.text;
}

class DragTest : public test::EditFixture {};

TEST_F(DragTest, DragOverTellsWhereTheNodesMayGo) {
  // With nothing selected no answer is given, even over a category.
  EXPECT_FALSE(TreeDragOver(state.tree, node("Сеть"), true).decided);
  // A drop is accepted when the target lies exactly one level above every dragged node. A drag
  // from elsewhere is refused, yet still gets the caption that names the target.
  struct Case {
    std::vector<const char*> selected;
    const char* target;
    bool fromTree;
    bool accept;
    const char* caption;
  } cases[] = {
      {{"Окна"}, "Сокеты", true, true, "Переместить в \"Сокеты\""},
      {{"Окна"}, "Сокеты", false, false, "Переместить в \"Сокеты\""},
      {{"Формы", "Кнопки"}, "Сеть", true, true, "Переместить в \"Сеть\""},
      {{"Окна"}, "Сеть", true, false, "Сюда переместить нельзя!"},
      {{"Формы"}, "Сокеты", true, false, "Сюда переместить нельзя!"},
      {{"Окна", "Формы"}, "Сеть", true, false, "Сюда переместить нельзя!"},
      {{"Окна"}, nullptr, true, false, "Сюда переместить нельзя!"},
  };
  for (const auto& c : cases) {
    state.tree.clearSelection();
    for (const char* title : c.selected)
      state.tree.select(node(title));
    const DragOverAnswer answer =
        TreeDragOver(state.tree, c.target == nullptr ? nullptr : node(c.target), c.fromTree);
    EXPECT_TRUE(answer.decided);
    EXPECT_EQ(answer.accept, c.accept) << c.caption;
    EXPECT_EQ(answer.status.caption, c.caption);
    // The refusal image appears only for a drag from the tree that does not fit. A refused drag
    // from elsewhere keeps -1.
    EXPECT_EQ(answer.status.image, c.accept || !c.fromTree ? -1 : kRefusedDropImage) << c.caption;
  }
}

TEST_F(DragTest, DropKeepsEveryColumnAndFixesCounts) {
  // A drop keeps this flag, whereas the dialog would clear it.
  node("Окна")->setValue(ColLook, "yes");
  select({"Окна", "Кнопка"});
  TreeDragDrop(state, ui, node("Сокеты"));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(test::titlesOf(state.tree, node("Сокеты")),
            (Titles{"Адрес", "Кнопка", "Окна", "Порт", "Сокет"}));
  EXPECT_EQ(node("Окна")->value(ColLook), "yes");
  EXPECT_EQ(node("Кнопка")->value(ColState), "2");
  // Two articles from different subcategories arrive together: 3 + 2 = 5, and each source loses
  // one.
  EXPECT_EQ(count("Сокеты"), "5");
  EXPECT_EQ(count("Формы"), "1");
  EXPECT_EQ(count("Кнопки"), "0");
  EXPECT_EQ(state.tree.selectedCount(), 0);
  // The entry is named after Кнопка, although Окна was selected first. Undo selects the same
  // article.
  EXPECT_EQ(lastEntry(), "2^Перемещение~Кнопка*2");
  // The snapshot holds the tree after the counts were fixed.
  EXPECT_EQ(test::readBytes(dir / "temp" / "2.tmp"), SerializeTree(state.tree));
  TreeUndo(state, ui);
  EXPECT_EQ(count("Сокеты"), "3");
  EXPECT_EQ(selectedTitle(), "Кнопка");
}

TEST_F(DragTest, DropThatBreaksTheLevelsIsRefused) {
  select({"Окна"});
  // An article dropped on a category would end up one level too high.
  TreeDragDrop(state, ui, node("Сеть"));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, MessageKind::Error);
  EXPECT_EQ(ui.messages[0].helpTopic, 30);
  // Searching backwards from position 0 tests only whether the text begins with these words.
  EXPECT_EQ(ui.messages[0].text.rfind("При перемещении не должна быть нарушена структура", 0), 0u);
  // A drop on no node leaves the article where it was and records nothing.
  TreeDragDrop(state, ui, nullptr);
  EXPECT_EQ(text::toUtf8(node("Окна")->parent()->value(ColTitle)), "Формы");
  EXPECT_EQ(steps(), 1u);
}

} // namespace
} // namespace ql
