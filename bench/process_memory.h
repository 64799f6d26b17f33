#pragma once

namespace ql::bench {

// Resident set of this process, from /proc/self/status, in bytes.
struct Memory {
  long long resident = 0; // VmRSS
  long long peak = 0;     // VmHWM
};

Memory ReadMemory();

// Gives freed heap pages back to the system, so that the resident set counts
// only memory in use.
void ReleaseFreedMemory();

// Restarts the peak at the current resident set. False when the kernel
// refuses.
bool ResetPeak();

} // namespace ql::bench
