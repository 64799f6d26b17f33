/*
 * Creates, moves and removes the launchers of the two browser buttons in a temporary data folder,
 * then checks how the archive folder is chosen and seeded. A launcher keeps the absolute path of
 * its icon, so the tests make it against one base folder and ask ButtonState about the same or
 * another one. The answer is 0 without a launcher, 1 when its icon lies in the base asked about
 * and 2 when it points elsewhere. FixStaleButtons and PrepareIntegration take the current base
 * from the state, so baseDir has to be set before either is called.
 */
#include "core/commands/desktop/desktop_commands.h"
#include "core/desktop/browser_buttons.h"
#include "core/desktop/desktop_file.h"
#include "core/desktop/xdg_desktop_entries.h"
#include "core/state/archive_folder.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace ql::desktop {
namespace {

namespace fs = std::filesystem;

// A data folder and two program folders (before and after a move), each
// with an archive whose images hold the icons asked for.
struct LauncherFixture : ::testing::Test {
  test::TempDir dir;
  // Members are built in the order written, so dir must stay above entries, which needs its path.
  XdgDesktopEntries entries{dir / "data", nullptr};
  MainState state;

  // The images folder is made even for an empty icon list, which gives a base that is complete but
  // for its icons.
  fs::path archive(const char* name, std::initializer_list<const char*> icons) {
    const fs::path base = dir / name;
    fs::create_directories(base / "images");
    for (const char* icon : icons)
      dir.write(std::string(name) + "/images/" + icon, "ico");
    return base;
  }
  std::string launcher(BrowserButton button) {
    // A missing launcher reads as empty text, so a failed creation shows up as a failed comparison
    // and not as access to an empty optional.
    return entries.readLauncher(TextsOf(button).id).value_or("");
  }
};

TEST_F(LauncherFixture, StatesCreateMoveAndRemove) {
  const fs::path before = archive("before", {"mail.ico", "site.ico"});
  EXPECT_EQ(ButtonState(entries, before, BrowserButton::Mail), 0);
  ASSERT_TRUE(CreateButton(entries, before, BrowserButton::Mail));
  EXPECT_EQ(ButtonState(entries, before, BrowserButton::Mail), 1);
  EXPECT_EQ(ButtonState(entries, before, BrowserButton::Site), 0);
  const std::string text = launcher(BrowserButton::Mail);
  EXPECT_EQ(DesktopEntryValue(text, "Name"), "QL Mail");
  EXPECT_EQ(DesktopEntryValue(text, "Comment"),
            "Отправить статью или интересную работу на quillora@example.org");
  EXPECT_EQ(DesktopEntryValue(text, "Exec"),
            "xdg-open \"mailto:quillora@example.org?subject=NewArticle\"");
  EXPECT_EQ(DesktopEntryValue(text, "Icon"), (before / "images" / "mail.ico").string());

  // The folder moved: state 2, then the start fixes the icon.
  const fs::path after = archive("after", {"mail.ico"});
  // The launcher still names before/images/mail.ico while the base asked about is now "after",
  // hence 2 and not 0.
  EXPECT_EQ(ButtonState(entries, after, BrowserButton::Mail), 2);
  state.baseDir = after;
  FixStaleButtons(state, entries);
  EXPECT_EQ(ButtonState(entries, after, BrowserButton::Mail), 1);
  EXPECT_EQ(DesktopEntryValue(launcher(BrowserButton::Mail), "Name"), "QL Mail");

  RemoveButton(entries, BrowserButton::Mail);
  EXPECT_EQ(ButtonState(entries, after, BrowserButton::Mail), 0);
}

TEST_F(LauncherFixture, PathsCompareTrimmedAndIgnoringCase) {
  const fs::path base = archive("Base", {"site.ico"});
  // Written by hand, because the path must differ from the real one in letter case and in the
  // spaces around it. Compared as plain text it would count as stale and give 2.
  entries.writeLauncher(TextsOf(BrowserButton::Site).id,
                        "[Desktop Entry]\nIcon=  " + (dir / "BASE/images/SITE.ICO").string() +
                            " \n");
  EXPECT_EQ(ButtonState(entries, base, BrowserButton::Site), 1);
}

TEST_F(LauncherFixture, StaleIconStaysWhenTheNewIconIsMissing) {
  const fs::path before = archive("before", {"site.ico"});
  ASSERT_TRUE(CreateButton(entries, before, BrowserButton::Site));
  // The new base has an images folder but no site.ico, so there is no icon to switch to and the
  // launcher keeps its old path.
  state.baseDir = archive("after", {});
  FixStaleButtons(state, entries);
  EXPECT_EQ(ButtonState(entries, state.baseDir, BrowserButton::Site), 2);
}

TEST_F(LauncherFixture, IntegrationDialogSteps) {
  test::ScriptedUi ui;
  state.baseDir = archive("base", {"mail.ico"});
  // The site's icon is missing: its message, and the mail box still counts.
  ApplyIntegration(state, entries, ui, {true, true});
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].helpTopic, 37);
  EXPECT_EQ(ui.messages[0].kind, MessageKind::Error);
  EXPECT_EQ(ButtonState(entries, state.baseDir, BrowserButton::Mail), 1);
  EXPECT_EQ(ButtonState(entries, state.baseDir, BrowserButton::Site), 0);

  // The ticks mirror the launchers that exist: mail was created above, site was not.
  const auto choice = PrepareIntegration(state, entries);
  EXPECT_TRUE(choice.mail);
  EXPECT_FALSE(choice.site);

  // The choice lists site first and mail second. With mail.ico gone, {false, true} asks for a mail
  // launcher that is already there, so no icon is looked for and the count stays at 1.
  fs::remove(state.baseDir / "images" / "mail.ico");
  ApplyIntegration(state, entries, ui, {false, true}); // exists already: nothing to say
  EXPECT_EQ(ui.messages.size(), 1u);
  ApplyIntegration(state, entries, ui, {false, false});
  EXPECT_EQ(ButtonState(entries, state.baseDir, BrowserButton::Mail), 0);
  // Now neither launcher exists and neither icon can be found, so each box adds its own message,
  // site (37) before mail (38), and the count goes from 1 to 3.
  ApplyIntegration(state, entries, ui, {true, true});
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[1].helpTopic, 37);
  EXPECT_EQ(ui.messages[2].helpTopic, 38);
}

TEST_F(LauncherFixture, PrepareFixesAStaleIconAndTicksTheBox) {
  const fs::path before = archive("before", {"site.ico"});
  ASSERT_TRUE(CreateButton(entries, before, BrowserButton::Site));
  state.baseDir = archive("after", {"site.ico"});
  // The launcher is in state 2 at this point. Preparing the dialog repairs the icon path first, so
  // the box comes up ticked and the state is 1 afterwards.
  EXPECT_TRUE(PrepareIntegration(state, entries).site);
  EXPECT_EQ(ButtonState(entries, state.baseDir, BrowserButton::Site), 1);
}

TEST_F(LauncherFixture, UnknownDataFolderWritesNothing) {
  XdgDesktopEntries none({}, nullptr);
  const fs::path base = archive("base", {"mail.ico"});
  EXPECT_FALSE(IntegrationEnabled(none));
  // The result tells whether the icon was found, not whether a launcher was stored: mail.ico
  // exists and gives true although the state stays 0, while the absent site.ico gives false.
  EXPECT_TRUE(CreateButton(none, base, BrowserButton::Mail));
  EXPECT_EQ(ButtonState(none, base, BrowserButton::Mail), 0);
  EXPECT_FALSE(CreateButton(none, base, BrowserButton::Site));
}

TEST(ArchiveFolder, PortableInstalledAndSeeded) {
  test::TempDir dir;
  const fs::path data = dir / "user";
  // A portable copy keeps "base" beside itself.
  dir.write("portable/base/menu.list", "");
  EXPECT_EQ(ChooseBaseDir(dir / "portable", data), dir / "portable" / "base");
  // A plain writable folder without one makes it there.
  fs::create_directories(dir / "plain");
  EXPECT_EQ(ChooseBaseDir(dir / "plain", data), dir / "plain" / "base");
  // An installed program takes the user's folder and seeds it once.
  dir.write("prefix/share/quillora/base/menu.list", "Категория\n");
  fs::create_directories(dir / "prefix/bin");
  // This folder is as writable as "plain" and has no "base" either. What the test sets up
  // differently is the shared archive in ../share/quillora/base, and the choice falls on the
  // user's data folder.
  const fs::path chosen = ChooseBaseDir(dir / "prefix/bin", data);
  EXPECT_EQ(chosen, data / "quillora" / "base");
  EXPECT_TRUE(SeedArchive(chosen, dir / "prefix/bin"));
  EXPECT_EQ(test::readBytes(chosen / "menu.list"), "Категория\n");
  dir.write("user/quillora/base/menu.list", "changed");
  // A menu.list that is already there stops the seeding, so what the user changed survives the
  // next start.
  EXPECT_FALSE(SeedArchive(chosen, dir / "prefix/bin"));
  EXPECT_EQ(test::readBytes(chosen / "menu.list"), "changed");
  // Nothing is copied when the program folder has no shared archive next to it.
  EXPECT_FALSE(SeedArchive(dir / "other", dir / "plain"));
}

} // namespace
} // namespace ql::desktop
