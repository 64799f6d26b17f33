/*
 * Checks the commands that load, save and clear the whole tree, and the deletion of folders that
 * clearing relies on. Paths come from a fake file dialog and answers from a scripted user
 * interface. Loading and clearing record a history step, so the tests look at the tree, the
 * messages and the history together. The last two tests call DeleteFolderTree directly on folders
 * with links, hidden files and read-only files.
 */
#include "core/commands/history/tree_commands.h"
#include "core/commands/history/tree_steps.h"
#include "core/files/folder_tree.h"
#include "core/ports/file_dialogs.h"
#include "support/archive_fixture.h"

#include <sys/stat.h>

namespace ql {
namespace {

using Titles = std::vector<std::string>;

class FakeFileDialogs : public FileDialogs {
public:
  // Empty means the user cancelled the dialog, which is also the state each test starts in.
  std::optional<std::filesystem::path> answer;
  FileDialogRequest lastRequest;
  std::optional<std::filesystem::path> openFile(const FileDialogRequest& request) override {
    lastRequest = request;
    return answer;
  }
  std::optional<std::filesystem::path> saveFile(const FileDialogRequest& request) override {
    lastRequest = request;
    return answer;
  }
};

class TreeCommandsTest : public test::ArchiveFixture {
protected:
  void SetUp() override {
    test::buildTree(state.tree, {{"Сеть", {{"Сокеты", {}}}}});
    // Step 1 is the starting state. Without it there would be nothing for an undo to go back to,
    // and later steps would not begin at number 2.
    RecordTreeStep(state, "", "");
  }
  FakeFileDialogs dialogs;
};

TEST_F(TreeCommandsTest, LoadRecordsStepAndUndoes) {
  saveTree("backup.tree", {{"Базы", {}}, {"Delphi", {}}});
  dialogs.answer = dir / "backup.tree";
  // The selection before the load goes into the step's detail, which is how the undo below finds
  // its way back to this node.
  state.tree.select(state.tree.top(0)->child(0));
  TreeLoad(state, ui, dialogs);
  EXPECT_TRUE(dialogs.lastRequest.mustExist);
  EXPECT_EQ(dialogs.lastRequest.defaultExtension, "tree");
  EXPECT_EQ(dialogs.lastRequest.initialFolder, dir.path());
  EXPECT_EQ(categories(), (Titles{"Базы", "Delphi"})); // file order, no sort
  EXPECT_EQ(state.status.categories, 2);
  ASSERT_EQ(state.treeHistory.entries.size(), 2u);
  // The detail reads as one node selected, its title, and its level, where 1 is a subcategory.
  EXPECT_EQ(text::toUtf8(state.treeHistory.entries[1]), "2^Загрузка дерева~1*Сокеты`1");
  TreeUndo(state, ui);
  EXPECT_EQ(categories(), (Titles{"Сеть"}));
  EXPECT_EQ(selectedTitle(), "Сокеты");
}

TEST_F(TreeCommandsTest, DamagedFileBringsBackThePreviousTree) {
  dialogs.answer = dir.write("bad.tree", "\xFF\xFF\xFF\xFF\x09\x00");
  TreeLoad(state, ui, dialogs);
  EXPECT_EQ(categories(), (Titles{"Сеть"}));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].helpTopic, 45);
  // Two entries: the starting state and the load, which counts as a step although its tree was not
  // kept.
  EXPECT_EQ(state.treeHistory.entries.size(), 2u); // the step is still recorded
}

TEST_F(TreeCommandsTest, CancelledLoadDoesNothing) {
  TreeLoad(state, ui, dialogs);
  EXPECT_EQ(state.treeHistory.entries.size(), 1u);
}

TEST_F(TreeCommandsTest, BackupsOnlyInTheArchiveFolder) {
  dialogs.answer = dir / "my.tree";
  TreeSave(state, ui, dialogs);
  EXPECT_TRUE(dialogs.lastRequest.confirmOverwrite);
  EXPECT_EQ(test::readBytes(dir / "my.tree"), SerializeTree(state.tree));

  std::filesystem::create_directories(dir / "elsewhere");
  // A subfolder of the archive is refused too; the file must lie directly in the archive folder.
  dialogs.answer = dir / "elsewhere" / "my.tree";
  TreeSave(state, ui, dialogs);
  EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere" / "my.tree"));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].helpTopic, 39);
  EXPECT_EQ(ui.messages[0].kind, MessageKind::Warning);
  // The closing quote straight after the path shows that the folder is named without a trailing
  // slash.
  EXPECT_NE(ui.messages[0].text.find(dir.path().string() + "\""), std::string::npos);
}

TEST_F(TreeCommandsTest, ClearAsksRecordsAndOffersToDeleteNotes) {
  dir.write("notes/a.txt", "note");
  // Cancel on the first question must leave everything alone, including the history, as the step
  // number 2 further down confirms.
  ui.answers = {MessageResult::Cancel};
  TreeClear(state, ui);
  EXPECT_EQ(categories(), (Titles{"Сеть"}));

  ui.messages.clear();
  // The first answer is for clearing the tree, the second for deleting the notes folder.
  ui.answers = {MessageResult::Ok, MessageResult::Ok};
  TreeClear(state, ui);
  EXPECT_TRUE(state.tree.empty());
  EXPECT_EQ(state.status.categories, 0);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].helpTopic, 48);
  EXPECT_EQ(ui.messages[1].helpTopic, 49);
  EXPECT_FALSE(std::filesystem::exists(dir / "notes"));
  // "0*" says that no node was selected when the tree was cleared.
  EXPECT_EQ(text::toUtf8(state.treeHistory.entries.back()), "2^Очистка дерева~0*");
  EXPECT_FALSE(TreeClearEnabled(state, true));
  TreeUndo(state, ui);
  EXPECT_EQ(categories(), (Titles{"Сеть"}));
}

// On read-only or removable media the tree is still cleared, but the notes
// are neither offered nor touched; a file named "notes" is never a notes
// folder to delete.
TEST_F(TreeCommandsTest, ClearKeepsNotesItMayNotDelete) {
  const struct {
    const char* name;
    bool hardDisk;
    bool notesFolder;
  } cases[] = {{"read-only media", false, true}, {"a file named notes", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // "notes" is a folder in one case and a file in the other, so the old one must be gone before
    // the new one is written.
    std::filesystem::remove_all(dir / "notes");
    if (c.notesFolder)
      dir.write("notes/a.txt", "note");
    else
      dir.write("notes", "the user's own file");
    test::buildTree(state.tree, {{"Сеть", {}}});
    state.startedFromHardDisk = c.hardDisk;
    ui.messages.clear();
    // The second Ok is there on purpose: if the notes question were asked after all, it would be
    // agreed to and the loss would show below.
    ui.answers = {MessageResult::Ok, MessageResult::Ok};
    TreeClear(state, ui);
    EXPECT_TRUE(state.tree.empty());
    std::vector<int> topics;
    for (const auto& message : ui.messages)
      topics.push_back(message.helpTopic);
    EXPECT_EQ(topics, std::vector<int>{48}) << "only the clearing question";
    EXPECT_EQ(test::readBytes(c.notesFolder ? dir / "notes" / "a.txt" : dir / "notes"),
              c.notesFolder ? "note" : "the user's own file");
  }
}

TEST_F(TreeCommandsTest, ReadOnlyMediaLoadsAndSavesNothing) {
  state.startedFromHardDisk = false;
  saveTree("backup.tree", {{"Базы", {}}});
  dialogs.answer = dir / "backup.tree";
  TreeLoad(state, ui, dialogs);
  EXPECT_EQ(categories(), (Titles{"Сеть"}));
  dialogs.answer = dir / "new.tree";
  TreeSave(state, ui, dialogs);
  EXPECT_FALSE(std::filesystem::exists(dir / "new.tree"));
}

TEST(DeleteFolderTree, RemovesEverythingIncludingHiddenAndReadOnly) {
  test::TempDir dir;
  dir.write("temp/.hidden", "x");
  dir.write("temp/sub/deeper/1.tmp", "x");
  const auto locked = dir.write("temp/locked.tmp", "x");
  ::chmod(locked.c_str(), 0444);
  // The link points back at the folder that contains "temp". Following it would delete the whole
  // test folder, not just "temp".
  std::filesystem::create_directory_symlink(dir.path(), dir / "temp" / "link");
  test::ScriptedUi ui;
  EXPECT_TRUE(DeleteFolderTree(dir / "temp", ui));
  EXPECT_FALSE(std::filesystem::exists(dir / "temp"));
  EXPECT_TRUE(std::filesystem::exists(dir.path())); // the link was not followed
  EXPECT_TRUE(ui.messages.empty());
  // A folder that does not exist is reported as false, not as already deleted.
  EXPECT_FALSE(DeleteFolderTree(dir / "none", ui));
}

// A working folder replaced by a link: the link goes, what it points at
// stays, wherever that is.
TEST(DeleteFolderTree, AFolderThatIsALinkLosesOnlyTheLink) {
  test::TempDir dir;
  dir.write("elsewhere/keep.txt", "x");
  std::filesystem::create_directory_symlink(dir / "elsewhere", dir / "notes");
  test::ScriptedUi ui;
  EXPECT_TRUE(DeleteFolderTree(dir / "notes", ui));
  // symlink_status looks at the link itself. A plain exists would follow it and answer for
  // "elsewhere", which must still be there.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir / "notes")));
  EXPECT_TRUE(std::filesystem::exists(dir / "elsewhere" / "keep.txt"));
  EXPECT_TRUE(ui.messages.empty());
}

} // namespace
} // namespace ql
