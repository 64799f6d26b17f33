/*
 * Checks which tree file the start loads and which safety copies it makes. StartupLoad chooses
 * between tree.info and the autosave by the crash flag and by what is readable.
 * TakeStartupSnapshots and WriteStartupCopies then run in that order, and the tests change the
 * tree between calls to see which copies are rewritten.
 */
#include "core/commands/history/snapshots.h"
#include "support/archive_fixture.h"

namespace ql {
namespace {

using Titles = std::vector<std::string>;

class StartupLoadTest : public test::ArchiveFixture {};

TEST_F(StartupLoadTest, PrefersReadableAutosaveAfterACrash) {
  saveTree("tree.info", {{"Из info", {}}});
  saveTree("tree.auto", {{"Из auto", {}}});
  struct Case {
    bool crash;
    const char* autosave; // nullptr: no tree.auto; "damaged": unreadable
    const char* loaded;
    bool told;
  };
  const Case cases[] = {
      {false, "ok", "Из info", false},
      {true, "ok", "Из auto", true},
      {true, "damaged", "Из info", false},
      {true, nullptr, "Из info", false},
  };
  for (const auto& c : cases) {
    // Each case sets up its own autosave, so the one from the case before has to go first.
    std::filesystem::remove(dir / "tree.auto");
    if (c.autosave != nullptr && std::string(c.autosave) == "ok")
      saveTree("tree.auto", {{"Из auto", {}}});
    else if (c.autosave != nullptr)
      dir.write("tree.auto", "\xFF\xFF\xFF\xFF\x05");
    state.crashFound = c.crash;
    ui.messages.clear();
    ASSERT_TRUE(StartupLoad(state, ui));
    EXPECT_EQ(categories(), (Titles{c.loaded}));
    // The user is told just when the autosave was really loaded; falling back to tree.info after a
    // crash is silent.
    ASSERT_EQ(ui.messages.size(), c.told ? 1u : 0u);
    if (c.told) {
      EXPECT_EQ(ui.messages[0].helpTopic, 24);
      EXPECT_EQ(ui.messages[0].kind, MessageKind::Information);
    }
  }
}

TEST_F(StartupLoadTest, DamagedTreeFails) {
  dir.write("tree.info", "junk");
  EXPECT_FALSE(StartupLoad(state, ui));
}

class StartupSnapshotsTest : public test::ArchiveFixture {
protected:
  void SetUp() override { test::buildTree(state.tree, {{"Сеть", {}}}); }
  std::vector<std::string> dailyFiles() const {
    std::vector<std::string> names;
    for (const auto& file : FilesWithExtension(dir.path(), ".day"))
      names.push_back(file.filename().string());
    return names;
  }
};

TEST_F(StartupSnapshotsTest, FirstOnceLastAlwaysDailyOncePerDay) {
  TakeStartupSnapshots(state, {2004, 3, 15});
  WriteStartupCopies(state);
  const std::string first = test::readBytes(dir / "tree.first");
  EXPECT_EQ(first, SerializeTree(state.tree));
  // A changed title makes any copy written from here on differ from the first one.
  state.tree.top(0)->setValue(ColTitle, "Другое");
  TakeStartupSnapshots(state, {2004, 3, 15});
  // tree.last still holds the previous start's tree here, and WriteStartupCopies below is what
  // replaces it.
  EXPECT_EQ(test::readBytes(dir / "tree.last"), first) << "tree.last waits for the window";
  WriteStartupCopies(state);
  EXPECT_EQ(test::readBytes(dir / "tree.first"), first);
  EXPECT_EQ(test::readBytes(dir / "tree.last"), SerializeTree(state.tree));
  EXPECT_EQ(test::readBytes(dir / "tree_20040315.day"), first); // written once that day
  EXPECT_EQ(dailyFiles(), (std::vector<std::string>{"tree_20040315.day"}));
}

TEST_F(StartupSnapshotsTest, KeepsThreeOlderDailyCopies) {
  // Five older copies and today's make six. Today's copy does not count towards the three kept, so
  // those of 12, 13 and 14 January stay and the two oldest leave the list, whatever the case of
  // their names.
  for (const char* name : {"tree_20040110.day", "TREE_20040111.DAY", "tree_20040112.day",
                           "tree_20040113.day", "tree_20040114.day"})
    dir.write(name, "old");
  TakeStartupSnapshots(state, {2004, 3, 15});
  EXPECT_EQ(dailyFiles(), (std::vector<std::string>{"tree_20040112.day", "tree_20040113.day",
                                                    "tree_20040114.day", "tree_20040315.day"}));
}

TEST_F(StartupSnapshotsTest, ReadOnlyMediaWritesNothing) {
  state.startedFromHardDisk = false;
  TakeStartupSnapshots(state, {2004, 3, 15});
  WriteStartupCopies(state);
  EXPECT_FALSE(std::filesystem::exists(dir / "tree.first"));
  EXPECT_FALSE(std::filesystem::exists(dir / "tree.last"));
  EXPECT_TRUE(dailyFiles().empty());
}

// Month and day take two digits each, so name order is date order and the date keeps its fixed
// place in the name.
TEST(DailyCopyName, PadsDate) {
  EXPECT_EQ(DailyCopyName({2004, 3, 5}), "tree_20040305.day");
  EXPECT_EQ(DailyCopyName({2026, 12, 20}), "tree_20261220.day");
}

} // namespace
} // namespace ql
