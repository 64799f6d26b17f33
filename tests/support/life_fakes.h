/*
 * Replaces the machine, toolbars, window placement, restart and clock with objects that a test
 * steers and inspects through public fields. Nothing here touches the real system.
 */
#pragma once

#include "core/commands/history/recovery.h"
#include "core/commands/life/startup.h"
#include "core/commands/life/window_ports.h"
#include "core/ports/clock.h"
#include "core/ports/system_info.h"

#include <functional>
#include <string>
#include <vector>

namespace ql::test {

// A machine whose media and free space the test decides.
class FakeSystem : public SystemInfo {
public:
  bool hardDisk = true;
  std::int64_t freeMB = 1000;
  // The path is ignored: one answer holds for every folder.
  bool isHardDisk(const std::filesystem::path&) const override { return hardDisk; }
  std::int64_t diskFreeMB(const std::filesystem::path&, bool) const override { return freeMB; }
  std::string osVersion() const override { return "Debian GNU/Linux 12"; }
  std::int64_t totalMemoryKB() const override { return 524288; }
  std::string userName() const override { return "reader"; }
};

// restoreLayout() records the bytes and reports success but leaves `layout` alone, so a later
// saveLayout() still returns the test's own value.
class FakeToolbars : public ToolbarLayout {
public:
  std::string layout = "layout-1";
  std::vector<std::string> restored;
  BarStyle current = BarStyle::Standard;
  std::string saveLayout() const override { return layout; }
  bool restoreLayout(const std::string& bytes) override {
    restored.push_back(bytes);
    return true;
  }
  BarStyle barStyle() const override { return current; }
  void setBarStyle(BarStyle style) override { current = style; }
};

// A missing Width key sets width to 0, not back to 750, so a restore from an ini without it is
// visible.
class FakePlacement : public WindowPlacement {
public:
  int width = 750;
  int restores = 0;
  void storeTo(IniFile& ini) const override { ini.setInt("fmQL6Main", "Width", width); }
  void restoreFrom(const IniFile& ini) override {
    ++restores;
    width = ini.intValue("fmQL6Main", "Width", 0);
  }
};

// Records the folder of each requested restart and starts no program.
class FakeRestart : public SelfRestart {
public:
  std::vector<std::filesystem::path> starts;
  void restart(const std::filesystem::path& baseDir) override { starts.push_back(baseDir); }
};

// The date stays put until a test changes it, and sleepMs() returns at once, so waits cost no
// time.
class FixedClock : public Clock {
public:
  Date date{2004, 3, 15};
  Date today() const override { return date; }
  void sleepMs(int) override {}
};

// Plays the user's clicks in the recovery dialog.
class ScriptedRestoreDialog : public RestoreTreeDialog {
public:
  // When empty, run() counts the showing and leaves the session untouched.
  std::function<void(RestoreTreeSession&)> script;
  int shown = 0;
  void run(RestoreTreeSession& session) override {
    ++shown;
    if (script)
      script(session);
  }
};

} // namespace ql::test
