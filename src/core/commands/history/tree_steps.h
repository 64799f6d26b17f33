#pragma once

#include "core/history/tree_history.h"

#include <string>
#include <vector>

namespace ql {

struct MainState;
class Ui;

// Records the tree as it is now as a new step, dropping the redo part
// first, and rewrites tree.auto. `caption` is UTF-8, `detail` in the
// archive's code page. Throws files::FileWriteError when a snapshot cannot
// be written; the entry is then already in the history.
void RecordTreeStep(MainState& state, const std::string& caption, const std::string& detail);

// The start's first step, made after the load from `loadedFrom` with
// StartupTreeBytes: the entry now, its snapshot and tree.auto once the
// window is up (WriteStartupCopies). Until then tree.auto either holds
// the loaded tree or is gone, so that a crash loses nothing: the tree file
// still holds it. Throws files::FileWriteError.
void RecordStartupStep(MainState& state, const std::filesystem::path& loadedFrom);

// Step `number`'s snapshot and tree.auto, both from `bytes`.
void WriteTreeStepFiles(const MainState& state, int number, const TreeBytes& bytes);

// Shows the state after `target`; `undone` is the entry being taken back
// (undo) or empty (redo). False when the snapshot could not be read: the
// tree, the position and tree.auto stay as they were and the user is told.
bool GoToTreeStep(MainState& state, Ui& ui, const std::string& target, const std::string& undone);

bool TreeUndoEnabled(const MainState& state, bool treePanelShown);
bool TreeRedoEnabled(const MainState& state, bool treePanelShown);
void TreeUndo(MainState& state, Ui& ui);
void TreeRedo(MainState& state, Ui& ui);

// Items of the drop-downs on the undo and redo buttons.
struct HistoryMenuItem {
  std::string caption; // UTF-8
  int number = 0;
};
std::vector<HistoryMenuItem> TreeHistoryBackItems(const MainState& state);
std::vector<HistoryMenuItem> TreeHistoryForwardItems(const MainState& state);
// Back to the state before step `number`; forward to the state after it.
void GoBackBeforeStep(MainState& state, Ui& ui, int number);
void GoForwardToStep(MainState& state, Ui& ui, int number);

// The detail of "Загрузка дерева" and "Очистка дерева": the number of
// selected nodes, "*", then the first one's title, a grave accent and its
// level.
std::string SelectionDetail(const MainState& state);

} // namespace ql
