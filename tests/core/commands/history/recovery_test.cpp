/*
 * Checks how a damaged archive gets its tree back from the copies in its folder.
 * RecoveryCandidates lists the copies with their texts, and RecoverTree lets a dialog restore one
 * of them through a RestoreTreeSession. A scripted dialog stands for the user, so each test
 * decides which session calls are made and then checks the outcome, the tree and the messages.
 */
#include "core/commands/history/recovery.h"
#include "support/archive_fixture.h"

#include <functional>

namespace ql {
namespace {

using Titles = std::vector<std::string>;

// Plays the user's clicks in the recovery dialog.
class ScriptedRestoreDialog : public RestoreTreeDialog {
public:
  std::function<void(RestoreTreeSession&)> script;
  std::vector<std::string> shownTexts;
  void run(RestoreTreeSession& session) override {
    for (const auto& candidate : session.candidates())
      shownTexts.push_back(candidate.text);
    // Returning without ok() or cancel() on the session is what closing the window looks like to
    // RecoverTree.
    if (script)
      script(session);
  }
};

class RecoveryTest : public test::ArchiveFixture {
protected:
  ScriptedRestoreDialog dialog;
};

TEST_F(RecoveryTest, CandidatesInOrderWithTheirTexts) {
  // Written in another order than expected below, so the order must come from RecoveryCandidates:
  // first copy, autosave, daily copies by date, then other trees by name. A file with a foreign
  // extension is left out.
  for (const char* name : {"tree.auto", "tree.first", "tree_20040315.day", "tree_20031231.day",
                           "b.tree", "A.tree", "notes.txt"})
    dir.write(name, "x");
  std::vector<std::string> texts;
  for (const auto& candidate : RecoveryCandidates(dir.path()))
    texts.push_back(candidate.text);
  EXPECT_EQ(texts,
            (Titles{"Первоначальный вид дерева", "Копия автосохранения", "Копия за 31.12.2003",
                    "Копия за 15.03.2004", "Файл A.tree", "Файл b.tree"}));
}

// The date stands at fixed character positions of the name; a name with
// letters of two bytes in UTF-8 must not be cut inside one.
TEST_F(RecoveryTest, DailyCopyTextsCountCharactersNotBytes) {
  // Counting characters from 0, the year is 5 to 8, the month 9 to 10 and the day from 11 on. In
  // "tree_Ёж.day" that gives year "Ёж.d", month "ay" and an empty day, hence ".ay.Ёж.d".
  const std::pair<const char*, const char*> cases[] = {
      {"tree_200Я0315.day", "Копия за 15.03.200Я"},
      {"tree_2004031Я.day", "Копия за 1Я.03.2004"},
      {"tree_Ёж.day", "Копия за .ay.Ёж.d"},
      {"tree_.day", "Копия за ...day"},
  };
  for (const auto& [name, text] : cases) {
    dir.write(name, "x");
    const auto candidates = RecoveryCandidates(dir.path());
    ASSERT_EQ(candidates.size(), 1u) << name;
    EXPECT_EQ(candidates.front().text, text) << name;
    // The next name must be the sole candidate again.
    std::filesystem::remove(dir / name);
  }
}

TEST_F(RecoveryTest, NoCopiesGivesEmptyTreeAndMessage27) {
  // A scrap left by a failed load, which must not survive when there is nothing to restore.
  test::buildTree(state.tree, {{"Обрывок", {}}});
  EXPECT_EQ(RecoverTree(state, ui, dialog), RestoreOutcome::Continue);
  EXPECT_TRUE(state.tree.empty());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].helpTopic, 27);
  EXPECT_EQ(ui.messages[0].kind, MessageKind::Error);
  EXPECT_TRUE(dialog.shownTexts.empty());
}

TEST_F(RecoveryTest, DamagedCopyThenGoodCopyThenOk) {
  dir.write("tree.first", "damaged");
  saveTree("tree_20040315.day", {{"Сеть", {}}, {"Базы", {}}});
  state.treeFileName = "x.tree";
  // Index 0 is tree.first and index 1 the daily copy. Each failed restore reports topic 78 and the
  // good one 77, and ok() adds no question once a tree has been restored.
  dialog.script = [](RestoreTreeSession& session) {
    EXPECT_FALSE(session.restore(0));
    EXPECT_TRUE(session.restore(1));
    EXPECT_FALSE(session.restore(0)); // a later failure keeps the restored tree
    EXPECT_TRUE(session.ok());
  };
  EXPECT_EQ(RecoverTree(state, ui, dialog), RestoreOutcome::Continue);
  EXPECT_EQ(categories(), (Titles{"Базы", "Сеть"})); // recounted and sorted
  EXPECT_EQ(state.treeFileName, "tree.info");
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[0].helpTopic, 78);
  EXPECT_EQ(ui.messages[1].helpTopic, 77);
  EXPECT_EQ(ui.messages[2].helpTopic, 78);
}

TEST_F(RecoveryTest, OkWithoutRestoreAsksAndCancelEnds) {
  saveTree("tree.last", {{"Сеть", {}}});
  struct Case {
    MessageResult answer;
    bool thenCancel;
    RestoreOutcome outcome;
  };
  const Case cases[] = {
      {MessageResult::Ok, false, RestoreOutcome::Continue},
      {MessageResult::Cancel, true, RestoreOutcome::EndProgram},
      {MessageResult::Cancel, false, RestoreOutcome::EndProgram}, // window closed
  };
  for (const auto& c : cases) {
    ui.messages.clear();
    ui.answers = {c.answer};
    test::buildTree(state.tree, {{"Обрывок", {}}});
    // With nothing restored, ok() asks first. Answering Cancel keeps the dialog open, so ok()
    // returns false, and leaving it after that ends the program, whether through cancel() or by
    // closing the window.
    dialog.script = [&c](RestoreTreeSession& session) {
      const bool closes = session.ok();
      EXPECT_EQ(closes, c.answer == MessageResult::Ok);
      if (c.thenCancel)
        session.cancel();
    };
    EXPECT_EQ(RecoverTree(state, ui, dialog), c.outcome);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].helpTopic, 75);
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::OkCancel);
    if (c.outcome == RestoreOutcome::Continue) {
      EXPECT_TRUE(state.tree.empty());
    }
    state.tree.clear();
  }
}

} // namespace
} // namespace ql
