/*
 * Refreshes the start-up state, then runs the command inside a try block that turns a
 * std::exception into an error message, so callers carry on after a failure.
 */
#include "ui/mainwindow/command_guard.h"

#include "core/commands/history/snapshots.h"
#include "core/commands/life/startup.h"

#include <exception>

void CommandGuard::run(const std::function<void()>& command) const {
  state_.startedFromHardDisk = ql::StartedFromHardDisk(state_, system_);
  ql::HoldStartupTree(state_);
  try {
    command();
  } catch (const std::exception& error) {
    ui_.message(ql::MessageKind::Error, error.what(), ql::MessageButtons::Ok, 0);
  }
}
