#include "core/catalogue/parallel_parts.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace ql {
namespace {

// Set on the pool's threads and on a caller while its job runs.
thread_local bool insideJob = false;

// A search runs several jobs one after the other: a thread that sleeps
// between them takes longer to wake than a job's part lasts, so each waits
// busily this long before it sleeps.
constexpr auto kBusyWait = std::chrono::microseconds(200);

} // namespace

void AwaitChange(const std::atomic<unsigned>& value, unsigned from,
                 std::chrono::microseconds busy) {
  const auto until = std::chrono::steady_clock::now() + busy;
  do {
    for (int i = 0; i < 64; ++i)
      if (value.load(std::memory_order_acquire) != from)
        return;
    std::this_thread::yield();
  } while (std::chrono::steady_clock::now() < until);
  value.wait(from, std::memory_order_acquire);
}

unsigned HardwareThreads() {
  // Asking reads a file each time.
  static const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1U, 16U);
  return threads;
}

unsigned PartsFor(std::size_t count, std::size_t each, unsigned threads) {
  constexpr std::size_t kPartsPerCore = 4;
  const std::size_t most = threads == 0 ? kPartsPerCore * HardwareThreads() : threads;
  return static_cast<unsigned>(
      std::clamp<std::size_t>(count / std::max<std::size_t>(each, 1), 1, most));
}

WorkerPool& WorkerPool::shared() {
  static WorkerPool pool(HardwareThreads() - 1);
  return pool;
}

WorkerPool::WorkerPool(unsigned workers) {
  workers_.reserve(workers);
  for (unsigned i = 0; i < workers; ++i)
    workers_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
  stopping_.store(true, std::memory_order_release);
  generation_.fetch_add(1, std::memory_order_release);
  generation_.notify_all();
  for (std::thread& worker : workers_)
    worker.join();
}

void WorkerPool::SpinLock::lock() {
  while (taken_.test_and_set(std::memory_order_acquire))
    while (taken_.test(std::memory_order_relaxed))
      std::this_thread::yield();
}

void WorkerPool::run(unsigned parts, const std::function<void(unsigned)>& job) {
  if (!start(parts, job)) {
    for (unsigned part = 0; part < parts; ++part)
      job(part);
    return;
  }
  finish();
}

bool WorkerPool::start(unsigned parts, const std::function<void(unsigned)>& job) {
  {
    const std::lock_guard lock(mutex_);
    if (insideJob || busy_ || workers_.empty())
      return false;
    busy_ = true;
  }
  // Counted before any thread can take a part and count it done.
  unfinished_.store(parts, std::memory_order_release);
  {
    const std::lock_guard lock(claim_);
    job_ = &job;
    parts_ = parts;
    next_ = 0;
  }
  generation_.fetch_add(1, std::memory_order_release);
  generation_.notify_all();
  return true;
}

bool WorkerPool::takeOne() {
  const std::function<void(unsigned)>* job = nullptr;
  unsigned part = 0;
  {
    const std::lock_guard lock(claim_);
    if (job_ == nullptr || next_ >= parts_)
      return false;
    job = job_;
    part = next_++;
  }
  const bool wasInside = std::exchange(insideJob, true);
  (*job)(part);
  insideJob = wasInside;
  if (unfinished_.fetch_sub(1, std::memory_order_acq_rel) == 1)
    unfinished_.notify_all();
  return true;
}

void WorkerPool::finish() {
  while (takeOne()) {
  }
  for (unsigned left = unfinished_.load(std::memory_order_acquire); left != 0;
       left = unfinished_.load(std::memory_order_acquire))
    AwaitChange(unfinished_, left, kBusyWait);
  {
    const std::lock_guard lock(claim_);
    job_ = nullptr;
  }
  const std::lock_guard lock(mutex_);
  busy_ = false;
}

void WorkerPool::wake() {
  // A change with no job: each worker finds none and waits busily again.
  generation_.fetch_add(1, std::memory_order_release);
  generation_.notify_all();
}

void WorkerPool::work() {
  insideJob = true;
  unsigned seen = 0;
  for (;;) {
    AwaitChange(generation_, seen, kBusyWait);
    seen = generation_.load(std::memory_order_acquire);
    if (stopping_.load(std::memory_order_acquire))
      return;
    while (takeOne()) {
    }
  }
}

} // namespace ql
