/*
 * Checks how temporaries of interrupted atomic writes are recognised and removed.
 * AtomicWriteTarget works back from a temporary's name to the file it was meant for, and
 * RemoveAtomicWriteLeftovers asks the caller's predicate about that target before it deletes.
 * MoveAside uses the same naming on purpose, so a file it renamed is picked up by the next
 * cleaning if the program stops before deleting it.
 */
#include "core/files/atomic_leftovers.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace ql::files {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

// What a writer killed between mkstemp and rename leaves behind.
fs::path makeLeftover(const fs::path& target) {
  // For tree.info the pattern is ".tree.info.XXXXXX". mkstemp overwrites the six X's in the string
  // itself, so what is returned is the real name.
  std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX"));
  const int fd = ::mkstemp(pattern.data());
  EXPECT_GE(fd, 0);
  ::close(fd);
  return pattern;
}

// Accepts every target, for tests in which the form of the name and the kind of entry alone should
// decide.
bool any(std::string_view) {
  return true;
}

TEST(AtomicLeftovers, TargetOfATemporaryName) {
  const struct {
    const char* name;
    const char* target; // null: not a temporary
  } cases[] = {
      {".tree.info.a1B2c3", "tree.info"},
      {".x.ABCDEF", "x"},
      {".tree.info.a1B2c", nullptr},
      {".tree.info.a1B2c3d", nullptr},
      {"tree.info.ABCDEF", nullptr},
      {".tree.info.ab-cd_", nullptr},
      {"..ABCDEF", nullptr},
      {".hidden", nullptr},
      {".ABCDEF", nullptr},
      {"", nullptr},
  };
  // A temporary is a dot, the target, another dot and exactly six letters or digits, so
  // ".tree.info.a1B2c3" gives "tree.info". ".hidden" also has six letters after a dot but no
  // target in front of them, and "..ABCDEF" would leave an empty one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto target = AtomicWriteTarget(c.name);
    EXPECT_EQ(target.has_value(), c.target != nullptr);
    if (target && c.target) {
      EXPECT_EQ(*target, c.target);
    }
  }
}

// A big file leaves its name in one rename, and a crash leaves it to the
// cleaning; a link is moved, not what it points to.
TEST(AtomicLeftovers, MoveAsideRenamesToATemporaryTheCleaningRemoves) {
  TempDir dir;
  dir.write("tree.auto", "earlier");
  dir.write("elsewhere", "kept");
  fs::create_symlink(dir / "elsewhere", dir / "link.auto");
  for (const char* name : {"tree.auto", "link.auto"}) {
    SCOPED_TRACE(name);
    const auto aside = MoveAside(dir / name);
    ASSERT_TRUE(aside.has_value());
    // symlink_status looks at the entry itself. Following the link would test the file it points
    // to instead.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / name)));
    EXPECT_EQ(aside->parent_path(), dir.path());
    EXPECT_EQ(AtomicWriteTarget(aside->filename().string()), std::optional<std::string_view>(name));
  }
  EXPECT_EQ(test::readBytes(dir / "elsewhere"), "kept");
  EXPECT_EQ(RemoveAtomicWriteLeftovers(dir.path(), false, any), 1) << "the moved link is no file";
  EXPECT_FALSE(MoveAside(dir / "tree.auto").has_value()) << "nothing to move";
}

TEST(AtomicLeftovers, RemovesOnlyOurTemporariesInTheFolderItself) {
  TempDir dir;
  const fs::path leftover = makeLeftover(dir / "tree.info");
  const fs::path other = makeLeftover(dir / "form.ini");
  const fs::path survivors[] = {
      dir.write(".tree.info.ABCDE", "five characters"),
      dir.write("tree.info.ABCDEF", "no leading dot"),
      dir.write(".hidden", "the user's"),
      dir.write("images/.tree.info.ABCDEF", "in a sub-folder"),
      dir.write(".vimrc.backup", "not a target of ours"),
  };
  dir.write("outside/.tree.info.QWERTY", "outside");
  fs::create_directory_symlink(dir / "outside", dir / ".link.ABCDEF");
  // Both links carry the name of a temporary, so only their being links keeps them, and the file
  // they lead to, from being removed.
  fs::create_symlink(dir / "outside" / ".tree.info.QWERTY", dir / ".tree.info.LINKED");

  // ".vimrc.backup" has the form of a temporary, since "backup" is six letters long. Only this
  // predicate saves it, by turning down the target "vimrc".
  const auto ours = [](std::string_view target) { return target != "vimrc"; };
  // The two are the leftovers of tree.info and form.ini; the sub-folder is not entered.
  EXPECT_EQ(RemoveAtomicWriteLeftovers(dir.path(), false, ours), 2);
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_FALSE(fs::exists(other));
  for (const auto& survivor : survivors)
    EXPECT_TRUE(fs::exists(survivor)) << survivor;
  EXPECT_TRUE(fs::is_symlink(dir / ".link.ABCDEF"));
  EXPECT_TRUE(fs::is_symlink(dir / ".tree.info.LINKED"));
  EXPECT_TRUE(fs::exists(dir / "outside" / ".tree.info.QWERTY"));
}

TEST(AtomicLeftovers, AFolderThatIsALinkIsFollowedOnlyWhenAllowed) {
  TempDir dir;
  fs::create_directories(dir / "elsewhere");
  const fs::path leftover = makeLeftover(dir / "elsewhere" / "a.txt");
  fs::create_directory_symlink(dir / "elsewhere", dir / "notes");
  // The second argument says whether the folder itself may be a link. With false nothing behind it
  // is touched, and with true the leftover there is removed.
  EXPECT_EQ(RemoveAtomicWriteLeftovers(dir / "notes", false, any), 0);
  EXPECT_TRUE(fs::exists(leftover));
  EXPECT_EQ(RemoveAtomicWriteLeftovers(dir / "notes", true, any), 1);
  EXPECT_FALSE(fs::exists(leftover));
  // A missing folder counts as nothing to clean and raises no error.
  EXPECT_EQ(RemoveAtomicWriteLeftovers(dir / "missing", true, any), 0);
}

} // namespace
} // namespace ql::files
