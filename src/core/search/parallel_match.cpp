/*
 * Spreads article matching over worker threads that take items from a shared counter and publish
 * each result in that item's atomic slot. The caller waits on a slot, or computes the answer
 * itself when no workers exist.
 */
#include "core/search/parallel_match.h"

#include <algorithm>

namespace ql::search {

ParallelMatcher::ParallelMatcher(const ArticleMatcher& matcher, std::vector<MatchItem> items,
                                 unsigned threads)
    : matcher_(matcher), items_(std::move(items)),
      answers_(std::make_unique<std::atomic<unsigned char>[]>(items_.size())) {
  // Must precede the thread starts, as a worker may store an answer at once.
  for (std::size_t i = 0; i < items_.size(); ++i)
    answers_[i].store(Pending, std::memory_order_relaxed);
  // Titles are judged faster than a thread starts.
  if (threads < 2 || matcher_.titlesOnly() || items_.size() < 2)
    return;
  threads = std::min<unsigned>(threads, static_cast<unsigned>(items_.size()));
  workers_.reserve(threads);
  for (unsigned t = 0; t < threads; ++t)
    workers_.emplace_back([this] { work(); });
}

ParallelMatcher::~ParallelMatcher() {
  // Destroying a thread that is still joinable would end the program.
  stop();
}

void ParallelMatcher::stop() {
  stop_.store(true);
  for (auto& worker : workers_)
    if (worker.joinable())
      worker.join();
  // With the list empty, later calls to `matches` compute their answers in the caller.
  workers_.clear();
}

unsigned ParallelMatcher::defaultThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : cores;
}

bool ParallelMatcher::matches(std::size_t index) {
  auto& answer = answers_[index];
  if (workers_.empty()) {
    const MatchItem& item = items_[index];
    return matcher_.Match(item.title, item.fileName, scratch_);
  }
  unsigned char value = answer.load(std::memory_order_acquire);
  while (value == Pending) {
    answer.wait(Pending, std::memory_order_acquire);
    value = answer.load(std::memory_order_acquire);
  }
  return value == Yes;
}

void ParallelMatcher::work() {
  ArticleMatcher::Scratch scratch;
  while (!stop_.load(std::memory_order_relaxed)) {
    // The atomic increment hands each index to one worker.
    const std::size_t index = next_.fetch_add(1, std::memory_order_relaxed);
    if (index >= items_.size())
      return;
    const MatchItem& item = items_[index];
    const bool yes = matcher_.Match(item.title, item.fileName, scratch);
    // The release store pairs with the acquire load in `matches`. A single thread is woken, so one
    // caller at a time should wait for an item.
    answers_[index].store(yes ? Yes : No, std::memory_order_release);
    answers_[index].notify_one();
  }
}

} // namespace ql::search
