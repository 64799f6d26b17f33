#pragma once

#include "support/peer_process.h"

#include <condition_variable>
#include <httplib.h>
#include <mutex>
#include <string>
#include <thread>

namespace ql::test {

// An in-process HTTP server for the faults nginx cannot make, on a free
// loopback port; `handlers` adds the routes before it listens.
class FaultServer {
public:
  template <typename Setup> explicit FaultServer(Setup handlers) {
    handlers(server_);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    waitForPort(port_, 10);
  }
  ~FaultServer() {
    release();
    server_.stop();
    thread_.join();
  }
  FaultServer(const FaultServer&) = delete;
  FaultServer& operator=(const FaultServer&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // A stalled handler waits here until the test is done with it.
  void stall() {
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return releasedFlag_; });
  }
  void release() {
    {
      const std::lock_guard lock(mutex_);
      releasedFlag_ = true;
    }
    released_.notify_all();
  }

private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool releasedFlag_ = false;
};

} // namespace ql::test
