#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace ql {

// The cores this machine has, 1 when unknown, at most 16: past that the
// threads cost more than they save on a catalogue's work.
unsigned HardwareThreads();

// How many parts a job of `count` items splits into: at least `each` items
// a part, at most `threads` parts. With 0, up to four a core: threads that
// wake late find fewer parts left, and the others take them.
unsigned PartsFor(std::size_t count, std::size_t each, unsigned threads);

// Returns once `value` is no longer `from`: busily for `busy` first, since
// a sleeping thread takes longer to wake than most waits last, then asleep.
void AwaitChange(const std::atomic<unsigned>& value, unsigned from, std::chrono::microseconds busy);

// Threads kept waiting for parts of a job: starting a thread costs about as
// much as judging a thousand titles, so they start once and are reused.
class WorkerPool {
public:
  // HardwareThreads() - 1 workers, started on first use.
  static WorkerPool& shared();

  explicit WorkerPool(unsigned workers);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Calls job(part) once for each part in [0, parts), on the workers and
  // the caller, and returns when all are done. A job run from inside a job,
  // or while another thread's job runs, runs on the caller alone.
  void run(unsigned parts, const std::function<void(unsigned)>& job);

  // The same in steps, for a caller that goes on meanwhile: start gives
  // false, and starts nothing, where run would run the job on the caller.
  // `job` must live until finish, which runs the parts left on the caller
  // and waits for all; takeOne runs one of them, false when none is left.
  bool start(unsigned parts, const std::function<void(unsigned)>& job);
  bool takeOne();
  void finish();

  // Wakes the workers to wait busily for a job that is about to start.
  void wake();

private:
  void work();

  // The job's fields, held for a few instructions only: a thread that
  // finds them taken spins instead of sleeping, since every sleeper needs
  // a wake, and those come one after the other.
  class SpinLock {
  public:
    void lock();
    void unlock() { taken_.clear(std::memory_order_release); }

  private:
    std::atomic_flag taken_;
  };

  std::mutex mutex_; // one job at a time: busy_
  SpinLock claim_;   // job_, parts_, next_
  const std::function<void(unsigned)>* job_ = nullptr;
  unsigned parts_ = 0;
  unsigned next_ = 0;
  // Workers sleep on these, woken all at once and each on its own.
  std::atomic<unsigned> unfinished_{0};
  std::atomic<unsigned> generation_{0};
  std::atomic<bool> stopping_{false};
  bool busy_ = false;
  std::vector<std::thread> workers_;
};

// `count` items left unfilled, for parts that each fill their own: filling
// a large array first costs as much as the work.
template <typename T> std::unique_ptr<T[]> UnfilledArray(std::size_t count) {
  static_assert(std::is_trivially_default_constructible_v<T>);
  return std::unique_ptr<T[]>(new T[count]);
}

// Calls fn(part, begin, end) for `parts` contiguous ranges of [0, count)
// on the shared workers; returns when all are done.
template <typename Fn> void RunInParts(std::size_t count, unsigned parts, Fn&& fn) {
  if (parts <= 1) {
    fn(0U, std::size_t{0}, count);
    return;
  }
  const std::function<void(unsigned)> job = [&](unsigned part) {
    fn(part, count * part / parts, count * (part + 1) / parts);
  };
  WorkerPool::shared().run(parts, job);
}

} // namespace ql
