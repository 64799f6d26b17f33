#include "core/catalogue/job_steps.h"

#include "core/catalogue/parallel_parts.h"

#include <chrono>
#include <thread>

namespace ql {

void RunSteps(const std::vector<JobStep>& steps) {
  for (const JobStep& step : steps) {
    const unsigned parts = step.parts();
    if (parts == 1)
      step.job(0);
    else if (parts > 1)
      WorkerPool::shared().run(parts, step.job);
  }
}

BackgroundSteps::BackgroundSteps(std::vector<JobStep> steps)
    : steps_(std::move(steps)), states_(std::make_unique<StepState[]>(steps_.size())) {
  const unsigned firstParts = steps_.empty() ? 0 : steps_[0].parts();
  firstDone_ = std::make_unique<std::atomic<bool>[]>(firstParts);
  if (!steps_.empty()) {
    states_[0].parts = firstParts;
    if (firstParts == 0)
      openFrom(1);
  }
  runner_ = [this](unsigned) { runAll(); };
  running_ = WorkerPool::shared().start(HardwareThreads(), runner_);
  if (!running_)
    runAll();
}

BackgroundSteps::~BackgroundSteps() {
  finish();
}

void BackgroundSteps::runAll() {
  for (;;) {
    const unsigned step = open_.load(std::memory_order_acquire);
    if (step >= steps_.size())
      return;
    // The step's last parts, or the one part of a step, run elsewhere and
    // mostly end sooner than a sleeping worker wakes: that takes a
    // millisecond and more on a virtual machine.
    if (!runPart(step))
      AwaitChange(open_, step, std::chrono::milliseconds(2));
  }
}

bool BackgroundSteps::runPart(unsigned step) {
  StepState& state = states_[step];
  // Looking first keeps waiting callers from counting `next` up forever.
  if (state.next.load(std::memory_order_relaxed) >= state.parts)
    return false;
  const unsigned part = state.next.fetch_add(1, std::memory_order_relaxed);
  if (part >= state.parts)
    return false;
  steps_[step].job(part);
  if (step == 0)
    firstDone_[part].store(true, std::memory_order_release);
  // The last part to finish sees what every part made, and opens the next.
  if (state.finished.fetch_add(1, std::memory_order_acq_rel) + 1 == state.parts)
    openFrom(step + 1);
  return true;
}

void BackgroundSteps::openFrom(unsigned step) {
  for (; step < steps_.size(); ++step) {
    states_[step].parts = steps_[step].parts();
    if (states_[step].parts > 0)
      break;
  }
  open_.store(step, std::memory_order_release);
  open_.notify_all();
}

void BackgroundSteps::waitFor(unsigned part) {
  while (!firstDone_[part].load(std::memory_order_acquire))
    if (!runPart(0))
      std::this_thread::yield();
}

void BackgroundSteps::finish() {
  if (running_)
    WorkerPool::shared().finish();
  running_ = false;
}

} // namespace ql
