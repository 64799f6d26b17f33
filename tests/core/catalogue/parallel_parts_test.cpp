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

// The caller goes on while the workers run the parts, and finds each part
// it waits for done; parts that nobody waited for are done when the job
// ends. Inside another job the parts run at once, on the caller.
TEST(BackgroundParts, EachPartIsDoneWhenWaitedFor) {
  for (const unsigned parts : {1U, 3U, 64U}) {
    std::vector<std::atomic<int>> runs(parts);
    {
      BackgroundParts job(parts, [&](unsigned part) {
        std::this_thread::sleep_for(std::chrono::microseconds(50 * (part % 4)));
        ++runs[part];
      });
      for (unsigned part = 0; part < parts; part += 2) {
        job.waitFor(part);
        ASSERT_EQ(runs[part].load(), 1) << parts << " " << part;
      }
    }
    for (unsigned part = 0; part < parts; ++part)
      EXPECT_EQ(runs[part].load(), 1) << parts << " " << part;
  }

  std::atomic<int> inner{0};
  RunInParts(4, 4, [&](unsigned, std::size_t, std::size_t) {
    const auto caller = std::this_thread::get_id();
    int mine = 0;
    BackgroundParts job(5, [&](unsigned) {
      EXPECT_EQ(std::this_thread::get_id(), caller);
      ++mine;
    });
    // Already done: the parts ran as the job was made.
    EXPECT_EQ(mine, 5);
    inner += mine;
  });
  EXPECT_EQ(inner.load(), 20);
}

// While a background job runs, the caller's own jobs run on the caller
// instead of waiting for the workers the background job holds.
TEST(BackgroundParts, JobsOfTheCallerMeanwhileFinish) {
  std::atomic<bool> release{false};
  BackgroundParts job(2, [&](unsigned) {
    while (!release)
      std::this_thread::yield();
  });
  std::atomic<int> total{0};
  RunInParts(1000, 8, [&](unsigned, std::size_t from, std::size_t to) {
    total += static_cast<int>(to - from);
  });
  EXPECT_EQ(total.load(), 1000);
  release = true;
  job.finish();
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
