#pragma once

#include "core/ports/desktop_entries.h"

#include <filesystem>
#include <functional>

namespace ql::desktop {

// Writes the picture of an .ico file as a PNG `size` pixels square; false
// when it cannot.
using IconConverter = std::function<bool(const std::filesystem::path& ico,
                                         const std::filesystem::path& png, int size)>;

// DesktopEntries as freedesktop.org files below a data folder (the user's
// $XDG_DATA_HOME): applications/, mime/packages/, icons/hicolor/. Writes
// that fail are not reported, as the desktop is an extra.
class XdgDesktopEntries : public DesktopEntries {
public:
  XdgDesktopEntries(std::filesystem::path dataHome, IconConverter convert);

  bool available() const override { return !dataHome_.empty(); }
  std::optional<std::string> readLauncher(std::string_view id) const override;
  bool writeLauncher(std::string_view id, const std::string& text) override;
  void removeLauncher(std::string_view id) override;
  bool writeMimePackage(std::string_view name, const std::string& xml) override;
  void installIcon(std::string_view name, const std::filesystem::path& icon) override;
  void refreshDatabases() override;

private:
  std::filesystem::path launcherPath(std::string_view id) const;

  std::filesystem::path dataHome_;
  IconConverter convert_;
};

} // namespace ql::desktop
