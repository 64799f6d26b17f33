#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace ql {

// One step of a job: its parts run side by side once every part of the
// step before is done. `parts` is asked then, so that it may depend on
// what they made.
struct JobStep {
  std::function<unsigned()> parts;
  std::function<void(unsigned)> job;
};

// Runs the steps one after the other on the shared workers and returns
// when all are done.
void RunSteps(const std::vector<JobStep>& steps);

// Steps that run on the shared workers while the caller goes on: threads
// that run out of parts of a step wait for its last ones and go straight on
// to the next step, so the workers stay awake from the first step to the
// last. The caller waits for the first step's parts it needs, running
// parts of that step meanwhile, and for the rest at the end. Where the
// workers cannot take the job, every step runs at once on the caller.
class BackgroundSteps {
public:
  explicit BackgroundSteps(std::vector<JobStep> steps);
  ~BackgroundSteps();
  BackgroundSteps(const BackgroundSteps&) = delete;
  BackgroundSteps& operator=(const BackgroundSteps&) = delete;

  // Returns once `part` of the first step is done.
  void waitFor(unsigned part);
  // Returns once every step is done.
  void finish();

private:
  struct StepState {
    unsigned parts = 0; // set before the step opens
    std::atomic<unsigned> next{0};
    std::atomic<unsigned> finished{0};
  };

  void runAll();
  // Runs one part of `step`; false when none is left to take.
  bool runPart(unsigned step);
  // Opens the first step from `step` on that has parts.
  void openFrom(unsigned step);

  std::vector<JobStep> steps_;
  std::unique_ptr<StepState[]> states_;
  std::unique_ptr<std::atomic<bool>[]> firstDone_;
  std::atomic<unsigned> open_{0}; // steps_.size() once all are done
  std::function<void(unsigned)> runner_;
  bool running_ = false;
};

} // namespace ql
