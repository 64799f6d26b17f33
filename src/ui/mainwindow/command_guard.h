#pragma once

#include "core/ports/system_info.h"
#include "core/ports/ui.h"
#include "core/state/main_state.h"

#include <functional>

// How every part of the main window runs a command: the media is judged
// anew, and an error is shown to the user instead of ending the program (a
// file that could not be written abandons the command).
class CommandGuard {
public:
  CommandGuard(ql::MainState& state, ql::Ui& ui, const ql::SystemInfo& system)
      : state_(state), ui_(ui), system_(system) {}
  void run(const std::function<void()>& command) const;

private:
  ql::MainState& state_;
  ql::Ui& ui_;
  const ql::SystemInfo& system_;
};
