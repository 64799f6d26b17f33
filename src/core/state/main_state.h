#pragma once

#include "core/catalogue/menu_list.h"
#include "core/catalogue/tree_list.h"
#include "core/catalogue/tree_ops.h"
#include "core/history/tree_history.h"
#include "core/ports/ui.h"
#include "core/search/search_state.h"
#include "core/viewer/viewer_state.h"

#include <filesystem>
#include <string>

namespace ql {

// The data of the main window: everything that lives longer than one
// command. Commands are plain operations on it.
struct MainState {
  MainState();

  std::filesystem::path baseDir; // the archive folder
  std::string treeFileName = "tree.info";
  bool crashFound = false;
  bool importedFromList = false;
  bool listImportProblems = false;
  bool firstRunLayout = false;
  // False when the program runs from read-only or removable media: then
  // nothing is written.
  bool startedFromHardDisk = true;
  // The recovery was cancelled: the program ends without its close sequence.
  bool endProgram = false;
  // The tree stands for the tree file on disk: it was loaded or restored
  // from a copy, or there was no file to load. Otherwise the close keeps the
  // file that could not be read.
  bool saveTreeAtClose = false;
  // This process holds the archive's lock (core/files/archive_lock.h): no other
  // program of ours writes the archive now.
  bool holdsArchiveLock = false;

  TreeList tree;    // tlMain
  ResultList found; // tlSearch
  StatusCounts status;
  TreeHistory treeHistory;
  StartupCopies startupCopies;
  ViewerState viewer;         // address list, navigation history, caption, note panel
  search::SearchState search; // phrase history, highlight words, left page

  std::filesystem::path treePath() const { return baseDir / treeFileName; }
};

// The archive folder when none is given (ChooseBaseDir).
std::filesystem::path DefaultBaseDir();

void UpdateStatusCounts(MainState& state);

// Imports BaseDir + "menu.list" and sets ImportedFromList and
// ListImportProblems; does nothing when the list does not exist.
MenuListImport ImportMenuList(MainState& state, Ui& ui);

} // namespace ql
