#pragma once

#include "core/ports/desktop_entries.h"

#include <filesystem>
#include <string>

namespace ql::desktop {

// The two launchers that stand for the Windows browser's toolbar buttons:
// a new mail to the project and the project's site.
enum class BrowserButton { Mail, Site };

struct ButtonTexts {
  const char* id;       // the launcher's file name without ".desktop"
  const char* iconFile; // in BaseDir/images
  const char* name;     // ButtonText
  const char* menuText; // MenuText
};
const ButtonTexts& TextsOf(BrowserButton button);

// BaseDir/images/ + the button's icon file.
std::filesystem::path ButtonIconPath(const std::filesystem::path& baseDir, BrowserButton button);
// The address the button opens: the new-article mail or SiteUrl.
std::string ButtonAddress(BrowserButton button);
// MenuStatusBar: what the button does.
std::string ButtonStatusText(BrowserButton button);
// The whole launcher, UTF-8.
std::string LauncherText(const std::filesystem::path& baseDir, BrowserButton button);

// 0: no launcher; 1: its Icon is the current icon path (compared trimmed
// and lower-cased); 2: it shows another path (the program folder moved).
int ButtonState(const DesktopEntries& desktop, const std::filesystem::path& baseDir,
                BrowserButton button);
// Points the launcher's Icon at the current path, when the icon file and
// the launcher exist.
void FixButtonIcon(DesktopEntries& desktop, const std::filesystem::path& baseDir,
                   BrowserButton button);
// Writes the launcher; false only when the icon file is missing. Nothing is
// written, and the answer is true, when the desktop folders are unknown.
bool CreateButton(DesktopEntries& desktop, const std::filesystem::path& baseDir,
                  BrowserButton button);
void RemoveButton(DesktopEntries& desktop, BrowserButton button);

} // namespace ql::desktop
