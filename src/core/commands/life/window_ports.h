#pragma once

#include "core/files/ini_file.h"

#include <filesystem>
#include <string>

namespace ql {

// The three looks of the toolbars.
enum class BarStyle : int { Standard = 0, Enhanced = 1, Flat = 2 };

// The toolbar layout storage: the layout of every bar as opaque bytes, and
// the style.
class ToolbarLayout {
public:
  virtual ~ToolbarLayout() = default;
  virtual std::string saveLayout() const = 0;
  // False when the bytes are not a layout of this window.
  virtual bool restoreLayout(const std::string& bytes) = 0;
  virtual BarStyle barStyle() const = 0;
  virtual void setBarStyle(BarStyle style) = 0;
};

// The window placement storage: the window's position, size and state and
// its stored properties, kept in form.ini.
class WindowPlacement {
public:
  virtual ~WindowPlacement() = default;
  virtual void storeTo(IniFile& ini) const = 0;
  virtual void restoreFrom(const IniFile& ini) = 0;
};

// Starts the program again on the same archive after an import run.
class SelfRestart {
public:
  virtual ~SelfRestart() = default;
  virtual void restart(const std::filesystem::path& baseDir) = 0;
};

} // namespace ql
