#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ql::test {

// A free port on 127.0.0.1 at the time of the call.
int freeLoopbackPort();

// True once a connection to 127.0.0.1:port succeeds, false after `seconds`.
bool waitForPort(int port, double seconds);

// A server program run by a test: started in the foreground, stopped (and
// reaped) when the object goes.
class PeerProcess {
public:
  PeerProcess() = default;
  ~PeerProcess();
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  // Starts `argv` and waits until it accepts connections on `port`; false
  // when it ended or never answered.
  bool start(const std::vector<std::string>& argv, int port);
  void stop();
  bool running() const { return pid_ > 0; }

private:
  int pid_ = -1;
};

// nginx serving `root` on a free loopback port, its configuration, logs and
// temporaries in `scratch`; `extra` adds directives to its server block.
class NginxServer {
public:
  NginxServer(const std::filesystem::path& root, const std::filesystem::path& scratch,
              const std::string& extra = {});
  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::filesystem::path accessLog() const { return scratch_ / "access.log"; }

private:
  std::filesystem::path scratch_;
  int port_ = 0;
  PeerProcess process_;
};

// tinyproxy on a free loopback port, logging every request to `log()`.
class TinyProxy {
public:
  explicit TinyProxy(const std::filesystem::path& scratch);
  int port() const { return port_; }
  std::filesystem::path log() const { return scratch_ / "tinyproxy.log"; }

private:
  std::filesystem::path scratch_;
  int port_ = 0;
  PeerProcess process_;
};

} // namespace ql::test
