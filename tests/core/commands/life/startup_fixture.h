/*
 * Gives the tests of the start and the close an archive in a temporary folder of their own, with
 * fakes for the UI, system, toolbars, placement, clock and restore dialog. A test first writes the
 * archive's files, then calls start(), then looks at state, the fakes or the files.
 */
#pragma once

#include "core/catalogue/tree_file.h"
#include "core/commands/life/startup.h"
#include "core/text/cp1251.h"
#include "support/life_fakes.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/tree_builder.h"

#include <gtest/gtest.h>

namespace ql::test {

// The life cycle over an archive folder "base" in a temporary folder.
class StartupTest : public ::testing::Test {
protected:
  // Only the path is set; the folder is not created here, so a test can put a plain file in its
  // place.
  StartupTest() { state.baseDir = dir.path() / "base"; }

  std::filesystem::path base(const std::string& name) const { return state.baseDir / name; }
  void writeMenuList() {
    dir.write("base/a.html", "a");
    dir.write("base/b.html", "b");
    // Tabs give the depth, and the third level is title|file. Яблоки stands before Груши, so file
    // order and title order differ.
    dir.write("base/menu.list", text::win("Яблоки\r\n\tСорта\r\n\t\tЗимние|b.html\r\n"
                                          "Груши\r\n\tДички\r\n\t\tЛесные|a.html\r\n"));
  }
  void writeTree(const std::string& name, const std::vector<CategorySpec>& outline) {
    TreeList tree;
    buildTree(tree, outline);
    std::filesystem::create_directories(state.baseDir);
    SaveTreeFile(tree, base(name));
  }
  void start(const std::optional<std::string>& parameter = std::nullopt) {
    RunStartupSequence(state, ports, parameter);
  }
  std::vector<int> topics() const {
    std::vector<int> result;
    for (const auto& message : ui.messages)
      result.push_back(message.helpTopic);
    return result;
  }

  TempDir dir;
  MainState state;
  ScriptedUi ui;
  FakeSystem system;
  FakeToolbars toolbars;
  FakePlacement placement;
  FixedClock clock;
  ScriptedRestoreDialog restoreDialog;
  // Refers to the fakes above, so a change to system.freeMB in a test acts on its next start.
  LifePorts ports{ui, system, toolbars, placement, clock, restoreDialog};
};

} // namespace ql::test
