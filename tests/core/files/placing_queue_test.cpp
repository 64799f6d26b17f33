#include "core/files/placing_queue.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace ql::files {
namespace {

namespace fs = std::filesystem;

// A whole temporary beside the target `name`, as a download leaves it.
fs::path body(const test::TempDir& dir, const std::string& name, const std::string& bytes) {
  return dir.write("." + name + ".Ab1234", bytes);
}

TEST(PlacingQueue, PlacesInOrderAndCountsWhatIsInPlace) {
  test::TempDir dir;
  dir.write("a.html", "old");
  PlacingQueue queue;
  queue.add(body(dir, "a.html", "first"), dir / "a.html");
  queue.add(body(dir, "b.html", "b"), dir / "b.html");
  EXPECT_TRUE(queue.placeAll());
  EXPECT_EQ(queue.placed(), 2u);
  EXPECT_EQ(test::readBytes(dir / "a.html"), "first");
  EXPECT_EQ(test::readBytes(dir / "b.html"), "b");
  EXPECT_FALSE(fs::exists(dir / ".a.html.Ab1234"));
}

TEST(PlacingQueue, AFailedRoundRemovesItsTemporariesUntilReported) {
  test::TempDir dir;
  dir.write("a.html", "old");
  PlacingQueue queue;
  // The target's folder is gone: the round cannot sync it.
  queue.add(body(dir, "x.html", "x"), dir / "gone/x.html");
  queue.add(body(dir, "a.html", "new"), dir / "a.html");
  EXPECT_FALSE(queue.placeAll());
  EXPECT_EQ(queue.placed(), 0u);
  EXPECT_EQ(test::readBytes(dir / "a.html"), "old");
  EXPECT_FALSE(fs::exists(dir / ".x.html.Ab1234"));
  EXPECT_FALSE(fs::exists(dir / ".a.html.Ab1234"));

  // Reported: the queue places again.
  queue.add(body(dir, "a.html", "again"), dir / "a.html");
  EXPECT_TRUE(queue.placeAll());
  EXPECT_EQ(queue.placed(), 1u);
  EXPECT_EQ(test::readBytes(dir / "a.html"), "again");
}

} // namespace
} // namespace ql::files
