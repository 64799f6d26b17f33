/*
 * Checks the lock that lets one process at a time use an archive, from the private folder it lives
 * in to its release. UserRuntimeFolder picks the folder, ArchiveId turns a user and an archive
 * into a file name, and ArchiveLockFile joins the two. FileLock then holds that file until it is
 * released, destroyed or its process dies. An attempt on a lock held elsewhere returns an object
 * that is not held, while a folder or file that must not be used throws LockError.
 */
#include "core/files/archive_lock.h"
#include "support/temp_dir.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace ql::files {
namespace {

using test::TempDir;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// lstat reports on a link itself and not on its target. The mask drops the file type but keeps the
// special bits, so a comparison with 0700 rules those out as well.
mode_t modeOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0);
  return status.st_mode & 07777;
}

TEST(ArchiveLock, RuntimeFolderIsTheUsersPrivateOne) {
  TempDir runtime; // mkdtemp: 0700, ours
  TempDir temp;
  const fs::path fallback = temp / ("quillora-" + std::to_string(::geteuid()));
  TempDir session;
  // The order of preference is the runtime folder, then the session folder, then a folder in temp
  // named after the effective user id.
  EXPECT_EQ(UserRuntimeFolder(runtime.path().c_str(), temp.path().c_str(), session.path()),
            runtime.path());
  EXPECT_EQ(UserRuntimeFolder(nullptr, temp.path().c_str(), session.path()), session.path());

  ::chmod(runtime.path().c_str(), 0755);
  ::chmod(session.path().c_str(), 0755);
  const struct {
    const char* name;
    const char* runtimeDir;
  } fallbacks[] = {{"open to others", runtime.path().c_str()},
                   {"unset", nullptr},
                   {"relative", "run/user"},
                   {"missing", "/nonexistent-runtime-folder"}};
  // Both private folders are now 0755, so neither qualifies and each case ends in temp. The first
  // call creates the fallback with mode 0700, and the later ones must accept it as it stands.
  for (const auto& c : fallbacks) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UserRuntimeFolder(c.runtimeDir, temp.path().c_str(), session.path()), fallback);
    EXPECT_EQ(UserRuntimeFolder(c.runtimeDir, temp.path().c_str(), ""), fallback);
    EXPECT_EQ(modeOf(fallback), 0700u);
  }
}

TEST(ArchiveLock, AnUnsafeFallbackFolderIsRefused) {
  TempDir temp;
  TempDir elsewhere;
  const fs::path fallback = temp / ("quillora-" + std::to_string(::geteuid()));
  fs::create_directory_symlink(elsewhere.path(), fallback);
  EXPECT_THROW(UserRuntimeFolder(nullptr, temp.path().c_str(), ""), LockError) << "a link";
  fs::remove(fallback);
  fs::create_directory(fallback);
  ::chmod(fallback.c_str(), 0777);
  EXPECT_THROW(UserRuntimeFolder(nullptr, temp.path().c_str(), ""), LockError) << "open to others";
  if (::geteuid() == 0) {
    ::chmod(fallback.c_str(), 0700);
    // Giving a folder away takes root, so other users skip this part. The mode is back at 0700 by
    // now, which leaves the owner as the one reason to refuse.
    ASSERT_EQ(::chown(fallback.c_str(), 65534, 65534), 0);
    EXPECT_THROW(UserRuntimeFolder(nullptr, temp.path().c_str(), ""), LockError)
        << "another user's";
  }
}

TEST(ArchiveLock, OneIdPerUserAndArchiveFolder) {
  TempDir dir;
  fs::create_directories(dir / "base");
  fs::create_directory_symlink(dir / "base", dir / "link");
  const std::string id = ArchiveId("reader", dir / "base");
  EXPECT_EQ(id.rfind("quillora-reader-", 0), 0u);
  // A trailing slash, a "." part, a link and a detour through a folder that does not exist all
  // lead to the same archive, so they must give the same id. Otherwise two processes could each
  // lock the archive under a different name.
  for (const fs::path& same : {dir / "base/", dir / "." / "base", dir / "link", dir / "x/../base"})
    EXPECT_EQ(ArchiveId("reader", same), id) << same;
  EXPECT_NE(ArchiveId("reader", dir / "other"), id);
  EXPECT_NE(ArchiveId("writer", dir / "base"), id);
  // The id becomes a file name, so a slash in the user part must not survive as a path separator.
  EXPECT_EQ(ArchiveId("a/b", dir.path()).find('/'), std::string::npos);
}

TEST(ArchiveLock, OneHolderAtATime) {
  TempDir dir;
  const fs::path file = dir / "a.lock";
  FileLock first = FileLock::tryLock(file);
  ASSERT_TRUE(first.held());
  // A lock owned by the process as a whole, as with fcntl, would be granted here a second time.
  EXPECT_FALSE(FileLock::tryLock(file).held()) << "a second holder in the same process";
  first.release();
  EXPECT_FALSE(first.held());
  {
    FileLock second = FileLock::tryLock(file);
    EXPECT_TRUE(second.held());
    // The lock goes over to the new object, and the end of the block must release it once although
    // both objects are destroyed there.
    FileLock moved = std::move(second);
    EXPECT_TRUE(moved.held());
    EXPECT_FALSE(FileLock::tryLock(file).held());
  }
  EXPECT_TRUE(FileLock::tryLock(file).held()) << "released when its holder goes";
  EXPECT_FALSE(fs::exists(file)) << "a released lock leaves no file";
}

TEST(ArchiveLock, WaitingTakesTheLockOnceReleased) {
  TempDir dir;
  const fs::path file = dir / "a.lock";
  FileLock holder = FileLock::tryLock(file);
  ASSERT_TRUE(holder.held());
  // Running out of time is no error: the result is merely not held.
  EXPECT_FALSE(FileLock::lockWaiting(file, 60ms).held());
  // The lock is released after 100 ms, well inside the 10 s wait. Until the join only this thread
  // touches holder.
  std::thread releaser([&holder] {
    std::this_thread::sleep_for(100ms);
    holder.release();
  });
  const FileLock waited = FileLock::lockWaiting(file, 10s);
  releaser.join();
  EXPECT_TRUE(waited.held());
}

TEST(ArchiveLock, AnotherProcessHoldsItUntilItDies) {
  TempDir dir;
  const fs::path file = dir / "a.lock";
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child reports whether it got the lock and then sleeps until it is killed, so no destructor
  // of its own lets go of the file.
  if (child == 0) {
    FileLock lock = FileLock::tryLock(file);
    const char answer = lock.held() ? 'y' : 'n';
    (void)!::write(ready[1], &answer, 1);
    ::pause();
    std::_Exit(0);
  }
  char answer = 0;
  // The read blocks until the child has made its attempt, so the check below cannot run too early.
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'y');
  EXPECT_FALSE(FileLock::tryLock(file).held());
  ::kill(child, SIGKILL);
  // Waiting for the child makes sure it is really gone, and its lock with it, before the next
  // attempt.
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(FileLock::tryLock(file).held()) << "a killed holder leaves its file unlocked";
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST(ArchiveLock, ALinkInPlaceOfTheLockFileIsRefused) {
  TempDir dir;
  dir.write("victim", "x");
  fs::create_symlink(dir / "victim", dir / "a.lock");
  // Throwing sets this apart from a lock that is merely taken, and the link's target keeps its
  // content.
  EXPECT_THROW(FileLock::tryLock(dir / "a.lock"), LockError);
  EXPECT_EQ(test::readBytes(dir / "victim"), "x");
}

TEST(ArchiveLock, TheArchiveLockLivesInTheRuntimeFolder) {
  TempDir runtime;
  TempDir base;
  ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  // The folder comes from the environment, so XDG_RUNTIME_DIR must be set before this call. It is
  // removed at the end because the folder it names is deleted with the test.
  const fs::path file = ArchiveLockFile("reader", base.path());
  EXPECT_EQ(file, runtime / (ArchiveId("reader", base.path()) + ".lock"));
  EXPECT_TRUE(FileLock::tryLock(file).held());
  // Holding the lock must leave nothing in the archive folder itself.
  EXPECT_TRUE(fs::is_empty(base.path()));
  ::unsetenv("XDG_RUNTIME_DIR");
}

} // namespace
} // namespace ql::files
