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

template <typename Done> bool waitedBusily(const Done& done) {
  const auto until = std::chrono::steady_clock::now() + kBusyWait;
  do {
    for (int i = 0; i < 64; ++i)
      if (done())
        return true;
    std::this_thread::yield();
  } while (std::chrono::steady_clock::now() < until);
  return done();
}

} // namespace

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
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& worker : workers_)
    worker.join();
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
  std::unique_lock lock(mutex_);
  if (insideJob || busy_ || workers_.empty())
    return false;
  busy_ = true;
  job_ = &job;
  parts_ = parts;
  next_ = 0;
  unfinished_ = parts;
  ++generation_;
  lock.unlock();
  wake_.notify_all();
  return true;
}

bool WorkerPool::takeOne() {
  std::unique_lock lock(mutex_);
  if (job_ == nullptr || next_ >= parts_)
    return false;
  const unsigned part = next_++;
  const std::function<void(unsigned)>& job = *job_;
  lock.unlock();
  const bool wasInside = std::exchange(insideJob, true);
  job(part);
  insideJob = wasInside;
  lock.lock();
  if (--unfinished_ == 0)
    done_.notify_one();
  return true;
}

void WorkerPool::finish() {
  while (takeOne()) {
  }
  const auto finished = [this] { return unfinished_.load(std::memory_order_acquire) == 0; };
  waitedBusily(finished);
  std::unique_lock lock(mutex_);
  done_.wait(lock, finished);
  job_ = nullptr;
  busy_ = false;
}

void WorkerPool::work() {
  insideJob = true;
  unsigned long seen = 0;
  for (;;) {
    waitedBusily([&] { return generation_.load(std::memory_order_acquire) != seen; });
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
    if (stopping_)
      return;
    seen = generation_;
    lock.unlock();
    while (takeOne()) {
    }
  }
}

} // namespace ql
