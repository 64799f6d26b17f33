/*
 * Turns an operating system version and a memory size in kilobytes into two display lines,
 * grouping the digits with a separator the caller supplies.
 */
#include "core/forms/system_info_lines.h"

namespace ql {

std::string FormatKilobytes(std::int64_t kilobytes, const std::string& groupSeparator) {
  // A negative size is shown like zero, as " KB" with no digits.
  if (kilobytes < 0)
    kilobytes = 0;
  const std::string digits = std::to_string(kilobytes);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes in wherever the digits still to come are a multiple of three: 1048576
    // splits as 1, 048, 576.
    if (i > 0 && (digits.size() - i) % 3 == 0)
      out += groupSeparator;
    out += digits[i];
  }
  // "#,###" shows nothing for zero.
  return (kilobytes == 0 ? std::string() : out) + " KB";
}

SystemInfoLines MakeSystemInfoLines(const SystemInfo& system, const std::string& groupSeparator) {
  return {system.osVersion(), FormatKilobytes(system.totalMemoryKB(), groupSeparator)};
}

} // namespace ql
