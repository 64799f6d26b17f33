#pragma once

#include "core/history/snapshot_files.h"

namespace ql {

struct MainState;
class Ui;

// Loads the current tree at start, preferring tree.auto after an improper
// shutdown. False when nothing could be loaded.
bool StartupLoad(MainState& state, Ui& ui);

// tree.first (once), tree.last, and today's daily copy, keeping three
// older ones. Throws files::FileWriteError.
void TakeStartupSnapshots(MainState& state, const Date& today);

} // namespace ql
