/*
 * Keeps one desktop launcher per browser button: builds its text, tells whether its icon path is
 * current, repairs that path, or removes the launcher. Each step starts from the button's TextsOf
 * entry, whose id names the launcher and whose icon file is looked up below the base folder. No
 * state is held here: ButtonState and FixButtonIcon read the launcher back through DesktopEntries
 * and parse it with the desktop_file functions.
 */
#include "core/desktop/browser_buttons.h"

#include "core/desktop/desktop_file.h"
#include "core/desktop/mail_links.h"
#include "core/ports/installation.h"

#include <algorithm>

namespace ql::desktop {
namespace {

constexpr ButtonTexts kMail{"quillora-ql-mail", "mail.ico", "QL Mail", "QL Отправить письмо"};
constexpr ButtonTexts kSite{"quillora-ql-site", "site.ico", "QL Site", "QL Перейти на сайт"};

// Trimmed and lower-cased in ASCII, as the stored path is compared.
std::string pathKey(std::string path) {
  const auto first = path.find_first_not_of(" \t\r\n");
  const auto last = path.find_last_not_of(" \t\r\n");
  // A path of blanks alone must not reach substr, which throws for a start of npos.
  path = first == std::string::npos ? std::string() : path.substr(first, last - first + 1);
  // Bytes of non-ASCII letters pass unchanged, so paths that differ in the case of a Cyrillic
  // letter count as different.
  std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return path;
}

bool fileExists(const std::filesystem::path& path) {
  // With an error code nothing is thrown; a path that cannot be examined counts as missing.
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

} // namespace

const ButtonTexts& TextsOf(BrowserButton button) {
  return button == BrowserButton::Mail ? kMail : kSite;
}

std::filesystem::path ButtonIconPath(const std::filesystem::path& baseDir, BrowserButton button) {
  return baseDir / "images" / TextsOf(button).iconFile;
}

std::string ButtonAddress(BrowserButton button) {
  return button == BrowserButton::Mail ? NewArticleMailAddress() : std::string(kSiteUrl);
}

std::string ButtonStatusText(BrowserButton button) {
  return button == BrowserButton::Mail
             ? std::string("Отправить статью или интересную работу на ") + kProjectMailAddress
             : std::string("Перейти на сайт проекта ") + kSiteUrl;
}

std::string LauncherText(const std::filesystem::path& baseDir, BrowserButton button) {
  const ButtonTexts& texts = TextsOf(button);
  // The address passes two layers: ExecArgument quotes it for the Exec line, then DesktopEntryText
  // escapes the whole value. The mail address holds a "?", a reserved character, so it ends up in
  // quotes.
  return DesktopEntryText({
      {"Type", "Application"},
      {"Name", texts.name},
      {"GenericName", texts.menuText},
      {"Comment", ButtonStatusText(button)},
      {"Exec", "xdg-open " + ExecArgument(ButtonAddress(button))},
      {"Icon", ButtonIconPath(baseDir, button).string()},
      {"Terminal", "false"},
      {"Categories", button == BrowserButton::Mail ? "Network;Email;" : "Network;WebBrowser;"},
  });
}

int ButtonState(const DesktopEntries& desktop, const std::filesystem::path& baseDir,
                BrowserButton button) {
  const auto launcher = desktop.readLauncher(TextsOf(button).id);
  if (!launcher)
    return 0;
  // A launcher without an Icon key compares as an empty path and so gives 2, not 0.
  const std::string icon = DesktopEntryValue(*launcher, "Icon").value_or(std::string());
  return pathKey(icon) == pathKey(ButtonIconPath(baseDir, button).string()) ? 1 : 2;
}

void FixButtonIcon(DesktopEntries& desktop, const std::filesystem::path& baseDir,
                   BrowserButton button) {
  const std::filesystem::path icon = ButtonIconPath(baseDir, button);
  const auto launcher = desktop.readLauncher(TextsOf(button).id);
  if (!launcher || !fileExists(icon))
    return;
  // Only the Icon line is replaced; changes the user made to other keys survive.
  desktop.writeLauncher(TextsOf(button).id, WithDesktopValue(*launcher, "Icon", icon.string()));
}

bool CreateButton(DesktopEntries& desktop, const std::filesystem::path& baseDir,
                  BrowserButton button) {
  // Tested before the desktop, so a missing icon gives false even where no launcher could be
  // written.
  if (!fileExists(ButtonIconPath(baseDir, button)))
    return false;
  if (desktop.available())
    desktop.writeLauncher(TextsOf(button).id, LauncherText(baseDir, button));
  return true;
}

void RemoveButton(DesktopEntries& desktop, BrowserButton button) {
  desktop.removeLauncher(TextsOf(button).id);
}

} // namespace ql::desktop
