#pragma once

#include "core/catalogue/tree_writer.h"
#include "core/history/snapshot_files.h"

#include <filesystem>
#include <optional>

namespace ql {

struct MainState;
class Ui;

// Loads the current tree at start, preferring tree.auto after an improper
// shutdown. Gives the file the tree came from, or nothing when nothing could
// be loaded.
std::optional<std::filesystem::path> StartupLoad(MainState& state, Ui& ui);

// The tree as it is now, serialised once for every copy of the start
// (state.startupCopies), sized by state.treeHistory.treeSize.
const TreeBytes& StartupTreeBytes(MainState& state);

// tree.first (once) and today's daily copy, keeping three older ones, from
// StartupTreeBytes; tree.last waits for WriteStartupCopies. Throws
// files::FileWriteError.
void TakeStartupSnapshots(MainState& state, const Date& today);

// Writes the start's copies that wait, if any: the first step's snapshot
// with tree.auto, and tree.last. Runs once the window is up, and before
// anything else writes tree.auto or the history. A copy that fails does not
// stop the other; then throws files::FileWriteError.
void WriteStartupCopies(MainState& state);

} // namespace ql
