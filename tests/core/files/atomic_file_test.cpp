/*
 * Checks that a file is replaced as a whole or not at all, and that reading tells an empty file
 * from one that cannot be read. Writing throws FileWriteError on failure, while reading returns an
 * empty optional.
 */
#include "core/files/atomic_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace ql::files {
namespace {

using test::readBytes;
using test::TempDir;

TEST(AtomicFile, CreatesAndReplacesWithoutLeavingTemporaries) {
  TempDir dir;
  const auto target = dir / "tree.info";
  writeFileAtomically(target, "old");
  // The length is given because a plain literal would end at the zero byte: 3 + 1 + 5 = 9.
  writeFileAtomically(target, std::string("new\0bytes", 9));
  EXPECT_EQ(readBytes(target), std::string("new\0bytes", 9));
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
    ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(AtomicFile, ReplacesReadOnlyFileAndMakesItWritable) {
  TempDir dir;
  const auto target = dir.write("form.ini", "from a CD");
  ::chmod(target.c_str(), 0444);
  // The old file's mode must neither stop the replacement nor pass to the new file.
  writeFileAtomically(target, "ours");
  EXPECT_EQ(readBytes(target), "ours");
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_NE(st.st_mode & S_IWUSR, 0u);
}

TEST(AtomicFile, FailureThrowsAndLeavesOldFileWhole) {
  TempDir dir;
  const auto blocker = dir.write("notafolder", "x");
  EXPECT_THROW(writeFileAtomically(blocker / "tree.info", "data"), FileWriteError);
  EXPECT_EQ(readBytes(blocker), "x");
  // A missing parent folder is an error; it is not created.
  EXPECT_THROW(writeFileAtomically(dir / "missing" / "tree.info", "data"), FileWriteError);
}

TEST(AtomicFile, ReadWholeFile) {
  TempDir dir;
  EXPECT_EQ(readWholeFile(dir.write("a", "abc")), "abc");
  EXPECT_EQ(readWholeFile(dir.write("empty", "")), "");
  EXPECT_FALSE(readWholeFile(dir / "none").has_value());
  EXPECT_FALSE(readWholeFile(dir.path()).has_value());
}

} // namespace
} // namespace ql::files
