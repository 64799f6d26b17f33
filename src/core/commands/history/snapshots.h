#pragma once

#include "core/catalogue/tree_writer.h"
#include "core/history/snapshot_files.h"

#include <filesystem>
#include <optional>

namespace ql {

struct MainState;
class StartupTreePreload;
class Ui;

// Loads the current tree at start, preferring tree.auto after an improper
// shutdown. Gives the file the tree came from, or nothing when nothing could
// be loaded. A file that `preload` read already is taken from it.
std::optional<std::filesystem::path> StartupLoad(MainState& state, Ui& ui,
                                                 StartupTreePreload* preload = nullptr);

// The tree as it is now, serialised once for every copy of the start
// (state.startupCopies), sized by state.treeHistory.treeSize.
const TreeBytes& StartupTreeBytes(MainState& state);

// While start-up copies wait, keeps the tree as it is now for them: every
// command runs this first, so that they hold the tree as loaded, before any
// change of the run.
void HoldStartupTree(MainState& state);

// tree.first (once) and today's daily copy, keeping three older ones, from
// StartupTreeBytes (serialised here only when one of them is missing);
// tree.last waits for WriteStartupCopies. Throws files::FileWriteError.
void TakeStartupSnapshots(MainState& state, const Date& today);

// Writes the start's copies that wait, if any: the first step's snapshot
// with tree.auto, and tree.last, serialising the tree unless that was done.
// Runs once the window is up, and before anything else writes tree.auto or
// the history. A copy that fails does not stop the other; then throws
// files::FileWriteError.
void WriteStartupCopies(MainState& state);

} // namespace ql
