#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace ql::files {

// Puts whole temporaries over their targets from a thread of its own, so
// that the disk is waited for once per round instead of once per file: a
// round takes every temporary queued within a short while, waits until the file
// systems that hold them have them on disk, renames them in the order they
// came and then syncs their folders. A target is thus replaced only by a
// body that is on disk. A round that fails removes its temporaries and
// those queued after it, until `placeAll` has reported the failure.
class PlacingQueue {
public:
  PlacingQueue();
  // Places what is queued first.
  ~PlacingQueue();
  PlacingQueue(const PlacingQueue&) = delete;
  PlacingQueue& operator=(const PlacingQueue&) = delete;

  // Takes a closed temporary in the target's folder, its write-back
  // started.
  void add(std::filesystem::path temporary, std::filesystem::path target);
  // How many temporaries are in place over the queue's life; without
  // waiting. Those are the first ones taken, as the order holds.
  std::uint64_t placed() const;
  // Waits until the queue is empty. False when a temporary could not be
  // placed since the last call; the queue then takes new ones again.
  bool placeAll();

private:
  struct Entry {
    std::filesystem::path temporary;
    std::filesystem::path target;
  };
  void run();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<Entry> queued_;
  std::uint64_t waiting_ = 0;
  std::uint64_t placed_ = 0;
  bool failed_ = false;
  bool waited_ = false; // placeAll waits: no gathering
  bool stopping_ = false;
  std::thread thread_;
};

} // namespace ql::files
