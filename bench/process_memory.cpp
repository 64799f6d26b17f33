/*
 * Reads the process's memory figures from /proc and resets its peak there, so it depends on Linux;
 * a figure not found in the file stays 0.
 */
#include "process_memory.h"

#include <fstream>
#include <malloc.h>
#include <sstream>
#include <string>

namespace ql::bench {

Memory ReadMemory() {
  Memory memory;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    std::istringstream fields(line);
    std::string key;
    long long kilobytes = 0;
    fields >> key >> kilobytes;
    if (key == "VmRSS:")
      memory.resident = kilobytes * 1024;
    else if (key == "VmHWM:")
      memory.peak = kilobytes * 1024;
  }
  return memory;
}

void ReleaseFreedMemory() {
  ::malloc_trim(0);
}

bool ResetPeak() {
  std::ofstream refs("/proc/self/clear_refs");
  refs << "5";
  // The flush forces the write now, so that good() can show a refusal by the kernel.
  refs.flush();
  return refs.good();
}

} // namespace ql::bench
