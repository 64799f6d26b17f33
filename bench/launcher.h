#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace ql::bench {

// Starts programs from a helper process forked while the caller is still
// small. A program started straight from a large process counts that
// process's resident set in its own peak (the kernel keeps the peak of the
// memory it replaced at exec), which would hide the program's own peak.
class Launcher {
public:
  Launcher(); // forks the helper: construct before building large data
  ~Launcher();
  Launcher(const Launcher&) = delete;
  Launcher& operator=(const Launcher&) = delete;

  // Runs `command` (looked up on PATH without a slash) with its output sent
  // to /dev/null and waits for it. Gives its peak resident set in bytes;
  // throws when it cannot start or exits with another status than 0.
  long long run(const std::vector<std::string>& command);

private:
  pid_t helper_ = -1;
  int toHelper_ = -1;
  int fromHelper_ = -1;
};

} // namespace ql::bench
