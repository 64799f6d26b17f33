/*
 * Reads the system's local date and blocks the calling thread for waits.
 */
#include "core/ports/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace ql {

Date SystemClock::today() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0.
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void SystemClock::sleepMs(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace ql
