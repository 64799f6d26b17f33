#pragma once

#include "core/catalogue/tree_file.h"
#include "core/state/main_state.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/tree_builder.h"

#include <gtest/gtest.h>

namespace ql::test {

// A main window's data over an archive in a temporary folder.
class ArchiveFixture : public ::testing::Test {
protected:
  ArchiveFixture() {
    state.baseDir = dir.path();
    std::filesystem::create_directories(dir / "temp");
  }

  // Saves an outline as a tree file of the archive.
  void saveTree(const std::string& name, const std::vector<CategorySpec>& outline) {
    TreeList tree;
    buildTree(tree, outline);
    SaveTreeFile(tree, dir / name);
  }

  // Category titles of the current tree, UTF-8.
  std::vector<std::string> categories() const { return titlesOf(state.tree, nullptr); }

  std::string selectedTitle() const {
    const TreeNode* node = state.tree.selected(0);
    return node == nullptr ? "" : text::toUtf8(node->value(ColTitle));
  }

  TempDir dir;
  MainState state;
  ScriptedUi ui;
};

} // namespace ql::test
