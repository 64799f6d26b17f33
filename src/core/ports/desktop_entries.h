#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ql {

// The user's desktop: launchers, MIME types and icons under the user's data
// folder, where the program ties itself into the file manager and menus.
// It stands where the Windows program used the registry.
class DesktopEntries {
public:
  virtual ~DesktopEntries() = default;

  // False when the user's data folder is unknown: nothing can be written.
  virtual bool available() const = 0;

  // The text of the launcher applications/ID.desktop, or nothing.
  virtual std::optional<std::string> readLauncher(std::string_view id) const = 0;
  // False when the file cannot be written.
  virtual bool writeLauncher(std::string_view id, const std::string& text) = 0;
  virtual void removeLauncher(std::string_view id) = 0;

  // mime/packages/NAME.xml.
  virtual bool writeMimePackage(std::string_view name, const std::string& xml) = 0;
  // The picture of `icon` (an .ico file) as the theme icon NAME of the
  // user's hicolor theme, in the MIME type and application folders.
  virtual void installIcon(std::string_view name, const std::filesystem::path& icon) = 0;
  // Runs the MIME and desktop database tools where they exist.
  virtual void refreshDatabases() = 0;
};

} // namespace ql
