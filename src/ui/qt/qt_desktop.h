#pragma once

#include "core/desktop/xdg_desktop_entries.h"
#include "core/ports/shell.h"

#include <filesystem>

namespace ql {

// The desktop's opener through Qt (xdg-open and the portal behind it).
class QtShell : public Shell {
public:
  void openAddress(const std::string& address) override;
};

// The largest picture of an .ico file, scaled to `size`, as a PNG.
bool ConvertIconToPng(const std::filesystem::path& ico, const std::filesystem::path& png, int size);

// The user's desktop folders, icons converted by Qt.
desktop::XdgDesktopEntries UserDesktopEntries();

} // namespace ql
