/*
 * Prepares the main window's data and runs the operations that change it as a whole.
 * ImportMenuList does not touch the status counts, so UpdateStatusCounts has to follow for them to
 * match the tree.
 */
#include "core/state/main_state.h"

#include "core/pages/page_table.h"
#include "core/ports/program_folder.h"
#include "core/state/archive_folder.h"

namespace ql {

MainState::MainState() : baseDir(DefaultBaseDir()) {
  SetupMainColumns(tree);
  SetupSearchColumns(found);
  // The caption of a generated page names its row of the fixed page table.
  viewer.pageTitleByFile = [](std::string_view fileName) {
    return pages::FindPageTitleByFile(fileName);
  };
}

std::filesystem::path DefaultBaseDir() {
  return ChooseBaseDir(ProgramFolder(), UserDataHome());
}

void UpdateStatusCounts(MainState& state) {
  state.status = CountTree(state.tree);
}

MenuListImport ImportMenuList(MainState& state, Ui& ui) {
  const auto listFile = state.baseDir / "menu.list";
  // The overload with five arguments does the work, so this is no recursion.
  MenuListImport result = ImportMenuList(state.tree, state.baseDir, listFile, ui);
  if (result.imported) {
    state.listImportProblems = result.problems;
    state.importedFromList = true;
  }
  return result;
}

} // namespace ql
