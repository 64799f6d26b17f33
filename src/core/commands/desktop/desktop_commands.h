#pragma once

#include "core/ports/commands.h"
#include "core/ports/desktop_entries.h"
#include "core/ports/shell.h"
#include "core/ports/system_info.h"
#include "core/ports/ui.h"
#include "core/state/main_state.h"

#include <filesystem>
#include <string>

namespace ql {

// What the desktop commands write to: the user's desktop folders and the
// program's own file, which the tree file types run.
struct DesktopPorts {
  DesktopEntries& entries;
  std::filesystem::path programFile;
};

// At start, once BaseDir is known: the tree file types, when
// BaseDir/images/tree.ico exists.
void RegisterTreeFileTypes(const MainState& state, DesktopPorts& desktop);
// After the first show: the mail launcher's icon, then the site's, when
// the program folder moved since they were made.
void FixStaleButtons(const MainState& state, DesktopEntries& desktop);

// acAppInIE: enabled while the user's desktop folders are known.
bool IntegrationEnabled(const DesktopEntries& desktop);
// The integration dialog's check boxes.
struct IntegrationChoice {
  bool site = false;
  bool mail = false;
};
// Before the dialog shows: a box per launcher that exists; a stale icon is
// fixed on the way.
IntegrationChoice PrepareIntegration(const MainState& state, DesktopEntries& desktop);
// OK: the site launcher first, then the mail launcher; a launcher whose
// icon file is missing is reported and the other is still done.
void ApplyIntegration(const MainState& state, DesktopEntries& desktop, Ui& ui,
                      const IntegrationChoice& choice);

// acGetNews and acProjectHome: the pages to open in the window's browser.
std::string NewsLocation();
std::string ProjectHomeLocation();
// acSendArticleByMail and acSayToFriend: mails through the desktop.
void SendArticleByMail(Shell& shell);
void SayToFriend(Shell& shell, const SystemInfo& system);

// The tooltip of a command of the window, by the hint rule over the
// command table.
std::string CommandTooltip(Command command);

} // namespace ql
