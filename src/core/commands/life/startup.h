#pragma once

#include "core/commands/desktop/desktop_commands.h"
#include "core/commands/history/recovery.h"
#include "core/commands/history/startup_preload.h"
#include "core/commands/life/window_ports.h"
#include "core/ports/clock.h"
#include "core/ports/system_info.h"
#include "core/ports/ui.h"
#include "core/state/main_state.h"

#include <optional>
#include <string>

namespace ql {

// What the start-up, first show and close sequences talk to.
struct LifePorts {
  Ui& ui;
  const SystemInfo& system;
  ToolbarLayout& toolbars;
  WindowPlacement& placement;
  Clock& clock;
  RestoreTreeDialog& restoreDialog;
  DesktopPorts* desktop = nullptr; // none: the start leaves the desktop alone
};

// Files of the archive folder that the life cycle keeps.
inline constexpr const char* kCrashMarker = "tmp.tmp";
inline constexpr const char* kInterfaceIni = "interface.ini";
inline constexpr const char* kInterfaceBak = "interface.bak";
inline constexpr const char* kFormIni = "form.ini";
inline constexpr const char* kMenuList = "menu.list";
inline constexpr const char* kHistoryFolder = "temp";
inline constexpr const char* kNotesFolder = "notes";

// False when the archive lies on read-only or removable media; evaluated on
// every use, as the media may change while the program runs.
bool StartedFromHardDisk(const MainState& state, const SystemInfo& system);

// The tree file named on the command line, when the parameter looks like
// one: its file name without the folder, as the tree is always looked for
// in BaseDir.
std::optional<std::string> TreeFileParameter(const std::string& parameter);

// The start-up load of an existing BaseDir + TreeFileName, preferring
// tree.auto after a crash; then the first history entry and the start-up
// snapshots, from one serialisation; those that only guard against a crash
// wait for RunAfterFirstShow. A damaged tree leads to the recovery. True
// when loaded. `preload`, when given, may hold the file read already.
bool StartupLoadTree(MainState& state, LifePorts& ports, StartupTreePreload* preload = nullptr);

// Main window creation: folders, CrashMarker, leftovers of killed writes
// (only while the archive's lock is held), the command-line tree file, the
// tree, counters, toolbar layout, window placement, free space. A step that
// fails is reported and the rest still runs. `parameter` is the first
// command-line parameter, if any; `preload` as for StartupLoadTree.
void RunStartupSequence(MainState& state, LifePorts& ports,
                        const std::optional<std::string>& parameter,
                        StartupTreePreload* preload = nullptr);

// The tree file a start without a parameter loads first: tree.auto after a
// crash, tree.info otherwise. The file to preload while the window is built.
std::filesystem::path LikelyStartupTreeFile(const std::filesystem::path& baseDir);

// The first show; returns true when the window must close at once (the
// import run).
bool RunFirstShow(MainState& state, LifePorts& ports);

// Once the shown window has been drawn: the start-up copies that only guard
// against a crash (the close writes them when this never ran).
void RunAfterFirstShow(MainState& state, LifePorts& ports);

struct CloseResult {
  bool closed = false;    // false: a write failed, the window stays open
  bool treeSaved = false; // tree.info was written
};
// Saves the tree only over a file it was loaded from (saveTreeAtClose);
// a tree built after a failed load first moves the unread file aside.
CloseResult RunCloseSequence(MainState& state, LifePorts& ports);

// After the window is gone: an import run whose tree was saved starts the
// program again so that it loads tree.info.
bool RestartAfterImport(const MainState& state, const CloseResult& close, SelfRestart& restart);

// acRestoreToolbars: enabled while interface.bak exists.
bool CanRestoreToolbars(const MainState& state);
void RestoreToolbars(MainState& state, LifePorts& ports);

// interface.ini and interface.bak: the layout bytes in a small ini.
void SaveToolbarLayout(const ToolbarLayout& toolbars, const std::filesystem::path& path);
bool LoadToolbarLayout(ToolbarLayout& toolbars, const std::filesystem::path& path);

// Stored sort state of tlMain in form.ini. The restore sorts the tree when
// the directions change or the tree was imported from menu.list.
void StoreSortState(const MainState& state, IniFile& ini);
void RestoreSortState(MainState& state, const IniFile& ini);

} // namespace ql
