/*
 * Checks the undo history of the tree. RecordTreeStep adds an entry, writes a numbered snapshot
 * under temp and refreshes the autosave; undo, redo and the jumps load a snapshot, move the index
 * and select a node worked out from the entry's caption and detail. The fixture records the
 * starting state as step 1, so the first edit in each test becomes step 2. Undone steps stay
 * available until a new edit drops them.
 */
#include "core/catalogue/tree_ops.h"
#include "core/catalogue/tree_select.h"
#include "core/commands/history/tree_steps.h"
#include "core/text/cp1251.h"
#include "support/archive_fixture.h"

namespace ql {
namespace {

using Titles = std::vector<std::string>;

class TreeHistoryTest : public test::ArchiveFixture {
protected:
  void SetUp() override {
    test::buildTree(state.tree, {{"Сеть", {{"Сокеты", {{"Первая", "a.html"}}}}}});
    RecordTreeStep(state, "", "");
  }
  // Appends at the end without sorting, as the order checks in the tests rely on: a category moves
  // to its sorted place once a snapshot is loaded.
  TreeNode* addCategory(const char* title) {
    TreeNode* node = state.tree.appendTop();
    node->setValue(ColTitle, text::win(title));
    node->setValue(ColCount, "0");
    RecordTreeStep(state, step::kAddCategory, text::win(title));
    return node;
  }
  std::vector<int> numbers() const {
    std::vector<int> out;
    for (const auto& entry : state.treeHistory.entries)
      out.push_back(ParseHistoryEntry(entry).number);
    return out;
  }
};

TEST_F(TreeHistoryTest, EntryFormatAndSnapshots) {
  addCategory("Базы");
  const auto& history = state.treeHistory;
  ASSERT_EQ(history.entries.size(), 2u);
  EXPECT_EQ(history.entries[0], "1^~");
  EXPECT_EQ(text::toUtf8(history.entries[1]), "2^Добавление категории~Базы");
  // The index counts from 0 while step numbers count from 1, so index 1 is step 2.
  EXPECT_EQ(history.index, 1);
  EXPECT_TRUE(std::filesystem::exists(dir / "temp" / "1.tmp"));
  EXPECT_EQ(test::readBytes(dir / "temp" / "2.tmp"), SerializeTree(state.tree));
  EXPECT_EQ(test::readBytes(dir / "tree.auto"), SerializeTree(state.tree));

  // The first "^" and the first "~" separate the parts. Anything after that belongs to the detail,
  // even another "~".
  const HistoryEntry parsed = ParseHistoryEntry(text::win("12^Удаление~a*1`b~c"));
  EXPECT_EQ(parsed.number, 12);
  EXPECT_EQ(text::toUtf8(parsed.caption), "Удаление");
  EXPECT_EQ(parsed.detail, text::win("a*1`b~c"));
}

TEST_F(TreeHistoryTest, UndoRedoOfAnAddedCategory) {
  addCategory("Базы");
  EXPECT_TRUE(TreeUndoEnabled(state, true));
  EXPECT_FALSE(TreeUndoEnabled(state, false));
  EXPECT_FALSE(TreeRedoEnabled(state, true));
  TreeUndo(state, ui);
  EXPECT_EQ(categories(), (Titles{"Сеть"}));
  EXPECT_EQ(state.tree.selectedCount(), 0);
  EXPECT_EQ(state.status.categories, 1);
  // Undo brings the autosave along, so a crash right after it would not bring the undone edit
  // back.
  EXPECT_EQ(test::readBytes(dir / "tree.auto"), test::readBytes(dir / "temp" / "1.tmp"));
  EXPECT_FALSE(TreeUndoEnabled(state, true));
  EXPECT_TRUE(TreeRedoEnabled(state, true));
  TreeRedo(state, ui);
  // "Базы" was appended last, but the reloaded tree is sorted.
  EXPECT_EQ(categories(), (Titles{"Базы", "Сеть"}));
  EXPECT_EQ(selectedTitle(), "Базы");
  EXPECT_EQ(state.tree.focused(), state.tree.selected(0));
}

TEST_F(TreeHistoryTest, NewEditAfterUndosDropsTheRedoPart) {
  addCategory("Б");
  addCategory("В");
  TreeUndo(state, ui);
  TreeUndo(state, ui);
  addCategory("Г");
  // Steps 2 and 3 were undone and dropped together with their snapshots. The new step gets 4, as
  // numbers are not reused.
  EXPECT_EQ(numbers(), (std::vector<int>{1, 4}));
  EXPECT_FALSE(std::filesystem::exists(dir / "temp" / "2.tmp"));
  EXPECT_FALSE(std::filesystem::exists(dir / "temp" / "3.tmp"));
  EXPECT_TRUE(std::filesystem::exists(dir / "temp" / "4.tmp"));
  EXPECT_EQ(categories(), (Titles{"Сеть", "Г"})); // appended, not yet sorted
}

TEST_F(TreeHistoryTest, DropDownsListStepsAndJump) {
  addCategory("Б");
  addCategory("В");
  addCategory("Г");
  EXPECT_TRUE(TreeHistoryForwardItems(state).empty());
  auto back = TreeHistoryBackItems(state);
  // Four steps are recorded but three are offered, newest first: step 1 is the starting state and
  // has nothing before it.
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0].number, 4);
  EXPECT_EQ(back[2].number, 2);
  EXPECT_EQ(back[0].caption, "Добавление категории");

  // Going back names the first step to undo, going forward the last step to redo. Before step 3
  // therefore means index 1, and forward to step 4 includes that step.
  GoBackBeforeStep(state, ui, 3); // the state after step 2
  EXPECT_EQ(categories(), (Titles{"Б", "Сеть"}));
  EXPECT_EQ(state.treeHistory.index, 1);
  auto forward = TreeHistoryForwardItems(state);
  // The forward list starts with the nearest step, so both lists have the closest move at the top.
  ASSERT_EQ(forward.size(), 2u);
  EXPECT_EQ(forward[0].number, 3);
  EXPECT_EQ(forward[1].number, 4);
  GoForwardToStep(state, ui, 4);
  EXPECT_EQ(categories(), (Titles{"Б", "В", "Г", "Сеть"}));
  EXPECT_EQ(selectedTitle(), "Г");
}

TEST_F(TreeHistoryTest, UnreadableSnapshotKeepsTreePositionAndAutosave) {
  addCategory("Б");
  const std::string autosave = test::readBytes(dir / "tree.auto");
  // Step 1's snapshot is what the undo needs. When it cannot be read, nothing may move: not the
  // tree, not the index, not the autosave.
  dir.write("temp/1.tmp", "damaged");
  TreeUndo(state, ui);
  EXPECT_EQ(categories(), (Titles{"Сеть", "Б"}));
  EXPECT_EQ(state.treeHistory.index, 1);
  EXPECT_EQ(test::readBytes(dir / "tree.auto"), autosave);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, MessageKind::Error);
}

TEST_F(TreeHistoryTest, NothingIsRecordedFromReadOnlyMedia) {
  state.startedFromHardDisk = false;
  addCategory("Б");
  EXPECT_EQ(state.treeHistory.entries.size(), 1u);
  EXPECT_FALSE(TreeUndoEnabled(state, true));
}

// Which node each kind of step selects after undo and after redo.
TEST_F(TreeHistoryTest, SelectionAfterNavigation) {
  struct Case {
    const char* caption;
    const char* detail;
    const char* afterUndo;
    const char* afterRedo;
  };
  // The tree is the same in every step, so a title that is not in it selects nothing. Additions
  // select the parent after undo and the new node after redo; deletions do the reverse. Titles
  // match without regard to case, but the level must fit: "сокеты" at level 0 finds no category,
  // while "СЕТЬ" finds "Сеть". An unreadable level or an unknown caption selects nothing.
  const Case cases[] = {
      {step::kAddSubCategory, "Сокеты*Сеть", "Сеть", "Сокеты"},
      {step::kAddArticle, "Первая*Сокеты", "Сокеты", "Первая"},
      {step::kDelete, "Первая*2`Сокеты", "Первая", "Сокеты"},
      {step::kDelete, "Сокеты*1`Сеть", "Сокеты", "Сеть"},
      {step::kDelete, "Сеть*0`", "Сеть", ""},
      {step::kRename, "сокеты*СЕТЬ`0*", "", "Сеть"},
      {step::kRename, "Первая*Вторая`2*Сокеты", "Первая", ""},
      {step::kProperties, "Старая*первая", "", "Первая"},
      {step::kMove, "Сокеты*1", "Сокеты", "Сокеты"},
      {step::kMove, "Первая*x", "", ""},
      {step::kMove, "Первая*2", "Первая", "Первая"},
      {step::kMark, "Первая", "Первая", "Первая"},
      {step::kLoadTree, "1*Сокеты`1", "Сокеты", ""},
      {step::kClearTree, "0*", "", ""},
      {"Что-то другое", "Сеть", "", ""},
  };
  for (const auto& c : cases) {
    // Each round ends with a redo to its own step, so the next one is recorded at the end of the
    // history; what the redo selected must not leak into it.
    state.tree.clearSelection();
    RecordTreeStep(state, c.caption, text::win(c.detail));
    TreeUndo(state, ui);
    EXPECT_EQ(selectedTitle(), c.afterUndo) << c.caption << " " << c.detail;
    TreeRedo(state, ui);
    EXPECT_EQ(selectedTitle(), c.afterRedo) << c.caption << " " << c.detail;
  }
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(TreeHistoryTest, MarkStepRefreshesResultListAndSelectionMarksViewed) {
  TreeNode* article = state.tree.top(0)->child(0)->child(0);
  // The result list holds its own row for the same file, and the file name is what ties it to the
  // article.
  TreeNode* item = state.found.appendTop();
  item->setValue(ColFileName, "a.html");
  article->setValue(ColState, "1");
  RecordTreeStep(state, step::kMark, std::string(article->value(ColTitle)));
  TreeUndo(state, ui);
  // The snapshot before the mark has no state for this article, so the row in the result list is
  // emptied as well.
  EXPECT_EQ(item->value(ColState), "");
  TreeRedo(state, ui);
  EXPECT_EQ(item->value(ColState), "1");
  // The node is looked up again by position because undo and redo have reloaded the tree since
  // article was taken. Selecting it after the redo marks it as viewed and opens the branches above
  // it.
  EXPECT_EQ(state.tree.top(0)->child(0)->child(0)->value(ColLook), "yes");
  EXPECT_TRUE(state.tree.top(0)->expanded());
  EXPECT_TRUE(state.tree.top(0)->child(0)->expanded());
}

TEST_F(TreeHistoryTest, SelectionDetail) {
  EXPECT_EQ(SelectionDetail(state), "0*");
  SelectSubCategoryByTitle(state.tree, text::win("сокеты"), false);
  // Count, title and level of the selection. The title comes from the node itself, not from the
  // lower-case text searched for.
  EXPECT_EQ(text::toUtf8(SelectionDetail(state)), "1*Сокеты`1");
}

} // namespace
} // namespace ql
