#pragma once

#include "core/search/match.h"

#include <atomic>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

namespace ql::search {

// One article to judge; the views must outlive the matcher.
struct MatchItem {
  std::string_view title;
  std::string_view fileName;
};

// Judges a run's articles ahead of the caller on worker threads, while the
// caller takes the answers in order, between two of which it sees events
// and Esc. With fewer than two threads, or over titles only, each answer
// is computed when asked for.
class ParallelMatcher {
public:
  ParallelMatcher(const ArticleMatcher& matcher, std::vector<MatchItem> items, unsigned threads);
  ~ParallelMatcher();
  ParallelMatcher(const ParallelMatcher&) = delete;
  ParallelMatcher& operator=(const ParallelMatcher&) = delete;

  std::size_t size() const { return items_.size(); }
  // Waits for the answer of item `index`.
  bool matches(std::size_t index);
  // Lets the workers end after their current article.
  void stop();

  // One per core, or 1 when the count is unknown.
  static unsigned defaultThreads();

private:
  enum : unsigned char { Pending = 0, No = 1, Yes = 2 };
  void work();

  const ArticleMatcher& matcher_;
  std::vector<MatchItem> items_;
  std::unique_ptr<std::atomic<unsigned char>[]> answers_;
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> stop_{false};
  std::vector<std::thread> workers_;
  ArticleMatcher::Scratch scratch_; // for answers computed by the caller
};

} // namespace ql::search
