#pragma once

#include <filesystem>

namespace ql {

struct MainState;
class Ui;
class FileDialogs;

// Loads a tree the user chose, keeping the current one in tree.auto to
// fall back on when the file is damaged.
void LoadTreeWithFallback(MainState& state, Ui& ui, const std::filesystem::path& file);

// acTreeLoad, acTreeSave, acTreeClear.
void TreeLoad(MainState& state, Ui& ui, FileDialogs& dialogs);
void TreeSave(MainState& state, Ui& ui, FileDialogs& dialogs);
void TreeClear(MainState& state, Ui& ui);

bool TreeLoadEnabled(const MainState& state, bool treePanelShown);
bool TreeSaveEnabled(const MainState& state, bool treePanelShown);
bool TreeClearEnabled(const MainState& state, bool treePanelShown);

} // namespace ql
