#pragma once

#include <filesystem>

namespace ql::test {

struct CrashSoakResult {
  int kills = 0;
  int unreadable = 0; // the start-up load failed
  int lost = 0;       // it loaded a tree older than the last completed step
};

// Runs `kills` rounds: a child process edits a tree through the core,
// recording each edit as a history step, and is killed with SIGKILL at a
// random moment; then the start-up load after a crash must give the state
// of the last or the last-but-one step. Works in `folder`.
CrashSoakResult RunCrashSoak(int kills, unsigned seed, const std::filesystem::path& folder);

} // namespace ql::test
