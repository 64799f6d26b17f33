#include "core/files/placing_queue.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ql::files {
namespace {

constexpr std::chrono::milliseconds kGathering{50};

// The folders of one round, each opened once.
class RoundFolders {
public:
  RoundFolders() = default;
  RoundFolders(const RoundFolders&) = delete;
  RoundFolders& operator=(const RoundFolders&) = delete;
  ~RoundFolders() {
    for (const Folder& folder : folders_)
      ::close(folder.fd);
  }

  bool add(const std::filesystem::path& path) {
    // Most files of a round share a few folders: a name seen is not opened again.
    for (const std::filesystem::path& seen : paths_)
      if (seen == path)
        return true;
    paths_.push_back(path);
    const int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
      if (fd >= 0)
        ::close(fd);
      return false;
    }
    for (const Folder& folder : folders_)
      if (folder.device == info.st_dev && folder.inode == info.st_ino) {
        ::close(fd);
        return true;
      }
    folders_.push_back({fd, info.st_dev, info.st_ino});
    return true;
  }

  // Every file system of the round once: the data and the sizes of its
  // temporaries on disk.
  bool syncFileSystems() const {
    for (std::size_t i = 0; i < folders_.size(); ++i) {
      bool seen = false;
      for (std::size_t j = 0; j < i; ++j)
        seen = seen || folders_[j].device == folders_[i].device;
      if (!seen && ::syncfs(folders_[i].fd) != 0)
        return false;
    }
    return true;
  }

  // The renames on disk; a rename lost to a power cut leaves the old file
  // whole, which the next run fetches again.
  void syncFolders() const {
    for (const Folder& folder : folders_)
      ::fsync(folder.fd);
  }

private:
  struct Folder {
    int fd;
    dev_t device;
    ino_t inode;
  };
  std::vector<Folder> folders_;
  std::vector<std::filesystem::path> paths_;
};

} // namespace

PlacingQueue::PlacingQueue() : thread_([this] { run(); }) {}

PlacingQueue::~PlacingQueue() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void PlacingQueue::add(std::filesystem::path temporary, std::filesystem::path target) {
  bool first = false;
  {
    const std::lock_guard lock(mutex_);
    if (failed_) {
      ::unlink(temporary.c_str());
      return;
    }
    first = queued_.empty();
    queued_.push_back({std::move(temporary), std::move(target)});
    ++waiting_;
  }
  // Only an empty queue is waited on: while a round gathers, the thread
  // waits for its time or for placeAll, not for each file.
  if (first)
    wake_.notify_one();
}

std::uint64_t PlacingQueue::placed() const {
  const std::lock_guard lock(mutex_);
  return placed_;
}

bool PlacingQueue::placeAll() {
  std::unique_lock lock(mutex_);
  waited_ = true;
  wake_.notify_one();
  done_.wait(lock, [this] { return waiting_ == 0; });
  waited_ = false;
  const bool placed = !failed_;
  failed_ = false;
  return placed;
}

void PlacingQueue::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
    if (queued_.empty())
      return; // stopping, with nothing left
    // Each round commits the file system's journal, which stalls the
    // downloads' writes meanwhile: a round gathers what comes for a while,
    // unless someone waits for it.
    wake_.wait_for(lock, kGathering, [this] { return stopping_ || waited_; });
    std::vector<Entry> round;
    round.swap(queued_);
    lock.unlock();

    RoundFolders folders;
    bool ok = true;
    for (const Entry& entry : round)
      ok = ok && folders.add(entry.target.parent_path());
    ok = ok && folders.syncFileSystems();
    std::uint64_t renamed = 0;
    for (const Entry& entry : round) {
      ok = ok && std::rename(entry.temporary.c_str(), entry.target.c_str()) == 0;
      if (ok)
        ++renamed;
      else
        ::unlink(entry.temporary.c_str());
    }
    folders.syncFolders();

    lock.lock();
    failed_ = failed_ || !ok;
    waiting_ -= round.size();
    placed_ += renamed;
    if (failed_) {
      // What came after a failure is not placed either: the order holds.
      for (const Entry& entry : queued_)
        ::unlink(entry.temporary.c_str());
      waiting_ -= queued_.size();
      queued_.clear();
    }
    if (waiting_ == 0)
      done_.notify_all();
  }
}

} // namespace ql::files
