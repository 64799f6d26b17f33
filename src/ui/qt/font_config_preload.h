#pragma once

#include <thread>

namespace ql {

// Reads the system's font configuration on a thread of its own while the
// application connects to the display; otherwise the first text shown (the
// splash) waits for it on the window thread. Qt then finds it read and uses
// that same configuration.
class FontConfigPreload {
public:
  FontConfigPreload();
  ~FontConfigPreload();
  FontConfigPreload(const FontConfigPreload&) = delete;
  FontConfigPreload& operator=(const FontConfigPreload&) = delete;

  // Waits until it is read: before the first text, so that the window
  // thread never reads it a second time.
  void wait();

private:
  std::thread thread_;
};

} // namespace ql
