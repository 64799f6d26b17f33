#include "crash_soak.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace ql {
namespace {

// Kills an editing process at random moments; the tree that the next start
// loads must never be damaged or older than the last completed step.
TEST(CrashSoak, NoTreeIsLostWhenKilledMidEdit) {
  test::TempDir dir;
  const auto result = test::RunCrashSoak(200, 20261220u, dir.path());
  EXPECT_EQ(result.kills, 200);
  EXPECT_EQ(result.unreadable, 0);
  EXPECT_EQ(result.lost, 0);
}

} // namespace
} // namespace ql
