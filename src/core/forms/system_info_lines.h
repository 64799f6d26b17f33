#pragma once

#include "core/ports/system_info.h"

#include <cstdint>
#include <string>

namespace ql {

// The two computed lines of the splash window, UTF-8.
struct SystemInfoLines {
  std::string windows; // lbWin: the operating system
  std::string memory;  // lbMem: physical memory, "#,### KB"
};

// `groupSeparator` is the locale's thousands separator (UTF-8).
SystemInfoLines MakeSystemInfoLines(const SystemInfo& system, const std::string& groupSeparator);
std::string FormatKilobytes(std::int64_t kilobytes, const std::string& groupSeparator);

} // namespace ql
