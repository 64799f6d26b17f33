#pragma once

#include "core/ports/clock.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace ql {

struct MainState;
class Ui;
class FileDialogs;

// Loads a tree the user chose, keeping the current one in tree.auto to
// fall back on when the file is damaged.
void LoadTreeWithFallback(MainState& state, Ui& ui, const std::filesystem::path& file);

// Before a tree built elsewhere (the command line's menu.list import)
// replaces the archive's tree file: the file's bytes as they are, in
// BaseDir "before_import_yyyymmdd.tree" ("_2", "_3", ... when taken), a
// backup that the tree load and the recovery offer. Nothing when there is
// no file or it already holds `replacement`. Throws when the file cannot be
// read or the copy not written.
std::optional<std::filesystem::path> KeepTreeBeforeImport(const std::filesystem::path& treeFile,
                                                          std::string_view replacement,
                                                          const Date& today);

// acTreeLoad, acTreeSave, acTreeClear.
void TreeLoad(MainState& state, Ui& ui, FileDialogs& dialogs);
void TreeSave(MainState& state, Ui& ui, FileDialogs& dialogs);
void TreeClear(MainState& state, Ui& ui);

bool TreeLoadEnabled(const MainState& state, bool treePanelShown);
bool TreeSaveEnabled(const MainState& state, bool treePanelShown);
bool TreeClearEnabled(const MainState& state, bool treePanelShown);

} // namespace ql
