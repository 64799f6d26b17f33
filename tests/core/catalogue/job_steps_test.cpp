#include "core/catalogue/job_steps.h"
#include "core/catalogue/parallel_parts.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace ql {
namespace {

// Steps whose parts check, as they start, that the step before is done and
// the next has not begun, and whose part counts are asked only then.
class CheckedSteps {
public:
  explicit CheckedSteps(std::vector<unsigned> counts)
      : counts_(std::move(counts)), started_(counts_.size()), finished_(counts_.size()),
        runs_(counts_.size()) {
    for (std::size_t s = 0; s < counts_.size(); ++s)
      runs_[s] = std::vector<std::atomic<int>>(counts_[s]);
  }

  std::vector<JobStep> steps() {
    std::vector<JobStep> steps;
    for (std::size_t s = 0; s < counts_.size(); ++s)
      steps.push_back({[this, s] {
                         expectBeforeDone(s);
                         return counts_[s];
                       },
                       [this, s](unsigned part) {
                         expectBeforeDone(s);
                         ++started_[s];
                         // One slow part keeps the others waiting past their busy wait.
                         if (part == 0 && counts_[s] > 8)
                           std::this_thread::sleep_for(std::chrono::milliseconds(2));
                         ++runs_[s][part];
                         ++finished_[s];
                       }});
    return steps;
  }

  void expectAllRanOnce() const {
    for (std::size_t s = 0; s < counts_.size(); ++s)
      for (unsigned part = 0; part < counts_[s]; ++part)
        EXPECT_EQ(runs_[s][part].load(), 1) << "step " << s << " part " << part;
  }

private:
  void expectBeforeDone(std::size_t step) {
    for (std::size_t s = 0; s < step; ++s)
      EXPECT_EQ(finished_[s].load(), static_cast<int>(counts_[s])) << step << " after " << s;
    for (std::size_t s = step + 1; s < counts_.size(); ++s)
      EXPECT_EQ(started_[s].load(), 0) << step << " before " << s;
  }

  std::vector<unsigned> counts_;
  std::vector<std::atomic<int>> started_;
  std::vector<std::atomic<int>> finished_;
  std::vector<std::vector<std::atomic<int>>> runs_;
};

const std::vector<std::vector<unsigned>> kStepCounts = {
    {3, 0, 5, 1, 40}, {0, 2}, {1}, {64, 64, 64}, {0, 0}, {}, {16, 1, 1, 16}};

TEST(RunSteps, EachStepStartsOnceTheOneBeforeIsDone) {
  for (const auto& counts : kStepCounts) {
    CheckedSteps checked(counts);
    RunSteps(checked.steps());
    checked.expectAllRanOnce();
  }
}

TEST(BackgroundSteps, EachStepStartsOnceTheOneBeforeIsDone) {
  for (int round = 0; round < 20; ++round)
    for (const auto& counts : kStepCounts) {
      CheckedSteps checked(counts);
      { BackgroundSteps job(checked.steps()); }
      checked.expectAllRanOnce();
    }
}

// The caller goes on while the workers run the parts, and finds each part
// of the first step it waits for done; the rest are done when the job ends.
// Inside another job every step runs at once, on the caller.
TEST(BackgroundSteps, EachFirstStepPartIsDoneWhenWaitedFor) {
  for (const unsigned parts : {1U, 3U, 64U}) {
    std::vector<std::atomic<int>> runs(parts);
    std::atomic<int> after{0};
    {
      BackgroundSteps job({{[parts] { return parts; },
                            [&](unsigned part) {
                              std::this_thread::sleep_for(
                                  std::chrono::microseconds(50 * (part % 4)));
                              ++runs[part];
                            }},
                           {[] { return 4U; }, [&](unsigned) { ++after; }}});
      for (unsigned part = 0; part < parts; part += 2) {
        job.waitFor(part);
        ASSERT_EQ(runs[part].load(), 1) << parts << " " << part;
      }
    }
    for (unsigned part = 0; part < parts; ++part)
      EXPECT_EQ(runs[part].load(), 1) << parts << " " << part;
    EXPECT_EQ(after.load(), 4);
  }

  std::atomic<int> inner{0};
  RunInParts(4, 4, [&](unsigned, std::size_t, std::size_t) {
    const auto caller = std::this_thread::get_id();
    int mine = 0;
    const auto count = [&](unsigned) {
      EXPECT_EQ(std::this_thread::get_id(), caller);
      ++mine;
    };
    BackgroundSteps job({{[] { return 5U; }, count}, {[] { return 2U; }, count}});
    // Already done: the steps ran as the job was made.
    EXPECT_EQ(mine, 7);
    inner += mine;
  });
  EXPECT_EQ(inner.load(), 28);
}

// While a background job runs, the caller's own jobs run on the caller
// instead of waiting for the workers the background job holds.
TEST(BackgroundSteps, JobsOfTheCallerMeanwhileFinish) {
  std::atomic<bool> release{false};
  BackgroundSteps job({{[] { return 2U; },
                        [&](unsigned) {
                          while (!release)
                            std::this_thread::yield();
                        }}});
  std::atomic<int> total{0};
  RunInParts(1000, 8, [&](unsigned, std::size_t from, std::size_t to) {
    total += static_cast<int>(to - from);
  });
  EXPECT_EQ(total.load(), 1000);
  release = true;
  job.finish();
}

} // namespace
} // namespace ql
