// Kills an editing process at random moments and counts the trees that the
// next start could not load or loaded older than the last completed step.
#include "crash_soak.h"

#include "scratch_dir.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const int kills = argc > 1 ? std::atoi(argv[1]) : 1000;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1u;
  ql::bench::ScratchDir scratch;
  const auto result = ql::test::RunCrashSoak(kills, seed, scratch.path());
  std::printf("kills %d, unreadable %d, lost %d\n", result.kills, result.unreadable, result.lost);
  return result.unreadable == 0 && result.lost == 0 ? 0 : 1;
}
