#pragma once

#include <chrono>
#include <random>

namespace ql::search {

// The random choice of acRandArticle, replaceable in tests.
class RandomSource {
public:
  virtual ~RandomSource() = default;
  virtual void reseedFromClock() = 0;
  // Uniform in [0, count - 1]; count > 0.
  virtual int pick(int count) = 0;
};

class ClockRandom : public RandomSource {
public:
  void reseedFromClock() override {
    engine_.seed(static_cast<std::mt19937::result_type>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
  }
  int pick(int count) override { return std::uniform_int_distribution<int>(0, count - 1)(engine_); }

private:
  std::mt19937 engine_;
};

} // namespace ql::search
