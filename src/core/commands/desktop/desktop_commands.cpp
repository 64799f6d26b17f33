/*
 * Connects the window's desktop commands to the helpers in `desktop`, adding the state's base
 * folder, the messages and the addresses. The browser launchers go through one state number: 0
 * means there is none, 2 means its icon is stale, and other values need no work.
 * PrepareIntegration turns that state into ticks before the dialog, and ApplyIntegration turns the
 * ticks back into created or removed launchers. The mail and page commands only build an address;
 * SendArticleByMail and SayToFriend also hand it to the shell.
 */
#include "core/commands/desktop/desktop_commands.h"

#include "core/desktop/browser_buttons.h"
#include "core/desktop/mail_links.h"
#include "core/desktop/short_hint.h"
#include "core/desktop/tree_types.h"
#include "core/ports/installation.h"

#include <vector>

namespace ql {
namespace {

using desktop::BrowserButton;

constexpr const char* kNoSiteIcon =
    "Нельзя создать кнопку в браузере для перехода на web-сайт проекта, т.к. не найден файл "
    "иконки!";
constexpr const char* kNoMailIcon =
    "Нельзя создать кнопку в браузере для отправки почты, т.к. не найден файл иконки!";
constexpr int kNoSiteIconTopic = 37;
constexpr int kNoMailIconTopic = 38;

// Gives the tick of one box: any state but 0 counts as an existing launcher. A stale one is
// repaired here and still ticked, because the state was read before the repair.
bool prepareBox(const MainState& state, DesktopEntries& entries, BrowserButton button) {
  const int buttonState = desktop::ButtonState(entries, state.baseDir, button);
  if (buttonState == 2)
    desktop::FixButtonIcon(entries, state.baseDir, button);
  return buttonState != 0;
}

// Brings one launcher in line with its box. Unticking removes it without a message. Ticking
// creates it only from state 0, so an existing launcher is not made again, and `failure` is shown
// only when that creation fails.
void applyBox(const MainState& state, DesktopEntries& entries, Ui& ui, BrowserButton button,
              bool ticked, const char* failure, int helpTopic) {
  if (!ticked) {
    desktop::RemoveButton(entries, button);
    return;
  }
  if (desktop::ButtonState(entries, state.baseDir, button) == 0 &&
      !desktop::CreateButton(entries, state.baseDir, button))
    ui.message(MessageKind::Error, failure, MessageButtons::Ok, helpTopic);
}

} // namespace

void RegisterTreeFileTypes(const MainState& state, DesktopPorts& desktop) {
  desktop::RegisterTreeFileTypes(desktop.entries, state.baseDir, desktop.programFile);
}

// Touches only launchers in state 2; one the user never made or has removed (state 0) is not
// brought back.
void FixStaleButtons(const MainState& state, DesktopEntries& entries) {
  for (const BrowserButton button : {BrowserButton::Mail, BrowserButton::Site})
    if (desktop::ButtonState(entries, state.baseDir, button) == 2)
      desktop::FixButtonIcon(entries, state.baseDir, button);
}

bool IntegrationEnabled(const DesktopEntries& entries) {
  return entries.available();
}

IntegrationChoice PrepareIntegration(const MainState& state, DesktopEntries& entries) {
  IntegrationChoice choice;
  choice.site = prepareBox(state, entries, BrowserButton::Site);
  choice.mail = prepareBox(state, entries, BrowserButton::Mail);
  return choice;
}

// Each box is applied on its own and a failure is only reported, so a missing site icon does not
// keep the mail launcher from being handled.
void ApplyIntegration(const MainState& state, DesktopEntries& entries, Ui& ui,
                      const IntegrationChoice& choice) {
  applyBox(state, entries, ui, BrowserButton::Site, choice.site, kNoSiteIcon, kNoSiteIconTopic);
  applyBox(state, entries, ui, BrowserButton::Mail, choice.mail, kNoMailIcon, kNoMailIconTopic);
}

std::string NewsLocation() {
  return std::string(kSiteUrl) + "/_news_.html";
}

std::string ProjectHomeLocation() {
  return kSiteUrl;
}

void SendArticleByMail(Shell& shell) {
  shell.openAddress(desktop::NewArticleMailAddress());
}

void SayToFriend(Shell& shell, const SystemInfo& system) {
  shell.openAddress(desktop::TellAFriendAddress(system.userName()));
}

// The rule gets the whole table besides the hint asked for, and the list is built anew at each
// call.
std::string CommandTooltip(Command command) {
  std::vector<desktop::HintedAction> actions;
  for (const CommandInfo& info : CommandTable())
    actions.push_back({info.name, info.caption, info.hint});
  return desktop::ShortHintRule(actions, CommandInfoOf(command).hint);
}

} // namespace ql
