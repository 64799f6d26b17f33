#include "core/catalogue/parallel_parts.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace ql {
namespace {

// Every item of every range is visited once, the ranges cover the whole in
// order, whatever the split, and the pool is used again and again.
TEST(RunInParts, EachItemOnceInContiguousRanges) {
  for (const std::size_t count : {0U, 1U, 7U, 1000U, 100003U})
    for (const unsigned parts : {1U, 2U, 5U, 16U}) {
      std::vector<std::atomic<int>> visits(count);
      std::vector<std::pair<std::size_t, std::size_t>> ranges(parts);
      RunInParts(count, parts, [&](unsigned part, std::size_t from, std::size_t to) {
        ranges[part] = {from, to};
        for (std::size_t i = from; i < to; ++i)
          ++visits[i];
      });
      for (std::size_t i = 0; i < count; ++i)
        ASSERT_EQ(visits[i].load(), 1) << count << " " << parts << " " << i;
      std::size_t next = 0;
      for (const auto& [from, to] : ranges) {
        EXPECT_EQ(from, next);
        next = to;
      }
      EXPECT_EQ(next, count);
    }
}

// A job inside a job, and jobs from several threads at once, run to the end
// instead of waiting for each other.
TEST(RunInParts, NestedAndSideBySideJobsFinish) {
  std::atomic<int> inner{0};
  RunInParts(8, 4, [&](unsigned, std::size_t from, std::size_t to) {
    RunInParts(to - from, 3,
               [&](unsigned, std::size_t a, std::size_t b) { inner += static_cast<int>(b - a); });
  });
  EXPECT_EQ(inner.load(), 8);

  std::atomic<long> total{0};
  std::vector<std::thread> callers;
  for (int c = 0; c < 6; ++c)
    callers.emplace_back([&] {
      for (int round = 0; round < 200; ++round)
        RunInParts(100, 4, [&](unsigned, std::size_t from, std::size_t to) {
          total += static_cast<long>(to - from);
        });
    });
  for (std::thread& caller : callers)
    caller.join();
  EXPECT_EQ(total.load(), 6L * 200 * 100);
}

// Waking the workers without a job, before a job, during one and before
// the pool ends, neither runs a part twice nor loses one nor hangs.
TEST(WorkerPool, WakesWithoutAJobLeaveJobsWhole) {
  WorkerPool pool(3);
  for (int round = 0; round < 50; ++round) {
    pool.wake();
    std::vector<std::atomic<int>> runs(64);
    pool.run(64, [&](unsigned part) {
      if (part == 10)
        pool.wake();
      ++runs[part];
    });
    for (std::size_t part = 0; part < runs.size(); ++part)
      ASSERT_EQ(runs[part].load(), 1) << round << " " << part;
  }
  pool.wake();
}

TEST(PartsFor, AtLeastSoManyItemsAPartAndNoMoreThanAsked) {
  EXPECT_EQ(PartsFor(0, 100, 8), 1U);
  EXPECT_EQ(PartsFor(99, 100, 8), 1U);
  EXPECT_EQ(PartsFor(450, 100, 8), 4U);
  EXPECT_EQ(PartsFor(100000, 100, 8), 8U);
  EXPECT_LE(PartsFor(100000, 1, 0), 4 * HardwareThreads());
  EXPECT_GE(PartsFor(100000, 1, 0), HardwareThreads());
}

} // namespace
} // namespace ql
