/*
 * Times a call on the steady clock, which never jumps back, and reduces many timings to their
 * median.
 */
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace ql::bench {

template <typename Fn> double MillisecondsOf(Fn&& fn) {
  const auto start = std::chrono::steady_clock::now();
  fn();
  const std::chrono::duration<double, std::milli> taken = std::chrono::steady_clock::now() - start;
  return taken.count();
}

inline double Median(std::vector<double> values) {
  if (values.empty())
    return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  if (values.size() % 2 != 0)
    return *middle;
  // nth_element leaves no larger value before the middle, so their maximum is the lower middle: 4,
  // 1, 3, 2 gives (3 + 2) / 2 = 2.5.
  return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

} // namespace ql::bench
