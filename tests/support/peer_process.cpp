/*
 * Runs nginx and tinyproxy as child processes and waits until they accept connections on the
 * loopback address. startOnFreePort() picks a port, lets the caller write a configuration for it,
 * and hands the resulting command to PeerProcess::start(), which forks and polls. A port lost to
 * another program shows as an early exit of the child and leads to a new try on a new port.
 */
#include "support/peer_process.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace ql::test {
namespace {

// Port and address are stored in network byte order. Port 0 leaves the choice to the kernel when
// the address is bound.
sockaddr_in loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

bool connects(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = loopback(port);
  const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

// The temporary stream closes at the end of the statement, so the text is written out before a
// server starts to read it.
void writeText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file) << text;
}

// A few tries, each on a port that was free a moment before: another
// program may take it in between.
template <typename Start> int startOnFreePort(PeerProcess& process, Start start) {
  // A failed start() leaves no child behind, so the same process object serves the next try.
  // start(port) runs again each time and rewrites the configuration.
  for (int attempt = 0; attempt < 5; ++attempt) {
    const int port = freeLoopbackPort();
    if (process.start(start(port), port))
      return port;
  }
  throw std::runtime_error("a test server did not start");
}

} // namespace

// Binding to port 0 makes the kernel pick a port, and getsockname() reads it back. The socket is
// closed again, so the port is not reserved for the caller.
int freeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = loopback(0);
  socklen_t size = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    ::close(fd);
    throw std::runtime_error("no free port");
  }
  ::close(fd);
  return ntohs(address.sin_port);
}

// Tries about every 10 ms; with zero `seconds` it returns false without a try.
bool waitForPort(int port, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (connects(port))
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

PeerProcess::~PeerProcess() {
  stop();
}

// Call it with no child running, because pid_ is overwritten.
bool PeerProcess::start(const std::vector<std::string>& argv, int port) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<char*> args;
    for (const auto& arg : argv)
      args.push_back(const_cast<char*>(arg.c_str()));
    // execvp() needs the closing null and searches PATH for the program. It returns only on
    // failure; _exit() then ends the child without running the parent's exit handlers or flushing
    // its copied buffers.
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  pid_ = pid;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    // Looked at before the port, since another program holding that port would accept the
    // connection too.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1; // ended: the port was taken, or the program is missing
      return false;
    }
    if (connects(port))
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The child is alive but did not answer within 20 seconds.
  stop();
  return false;
}

void PeerProcess::stop() {
  // kill() with -1 would signal every process the user may signal, so an unset pid_ must not get
  // past here. It also makes a second stop() harmless.
  if (pid_ <= 0)
    return;
  ::kill(pid_, SIGTERM);
  // Waits until the child has ended, so no zombie remains.
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

NginxServer::NginxServer(const std::filesystem::path& root, const std::filesystem::path& scratch,
                         const std::string& extra)
    : scratch_(scratch) {
  // Creates scratch_ as well, which writeText() needs in place.
  std::filesystem::create_directories(scratch_ / "tmp");
  port_ = startOnFreePort(process_, [&](int port) {
    const std::string s = scratch_.string();
    // Started as root, nginx would hand its workers to an unprivileged account, which cannot enter
    // a private temporary folder; "user root" prevents that.
    writeText(scratch_ / "nginx.conf", std::string(::geteuid() == 0 ? "user root;\n" : "") +
                                           "worker_processes 1;\npid " + s +
                                           "/nginx.pid;\n"
                                           "events { worker_connections 256; }\n"
                                           "http {\n  access_log " +
                                           s +
                                           "/access.log;\n"
                                           "  client_body_temp_path " +
                                           s + "/tmp;\n  proxy_temp_path " + s +
                                           "/tmp;\n"
                                           "  fastcgi_temp_path " +
                                           s + "/tmp;\n  uwsgi_temp_path " + s +
                                           "/tmp;\n"
                                           "  scgi_temp_path " +
                                           s +
                                           "/tmp;\n  keepalive_requests 100000;\n"
                                           "  server { listen 127.0.0.1:" +
                                           std::to_string(port) + "; root " + root.string() + "; " +
                                           extra + " }\n}\n");
    // "daemon off" keeps nginx in the forked process, so pid_ is the one to stop. "-e" also puts
    // errors from before the configuration is read into scratch.
    return std::vector<std::string>{
        "nginx", "-p", s, "-e", s + "/error.log", "-c", s + "/nginx.conf", "-g", "daemon off;"};
  });
}

TinyProxy::TinyProxy(const std::filesystem::path& scratch) : scratch_(scratch) {
  std::filesystem::create_directories(scratch_);
  port_ = startOnFreePort(process_, [&](int port) {
    writeText(scratch_ / "tinyproxy.conf",
              "Port " + std::to_string(port) + "\nListen 127.0.0.1\nTimeout 60\nLogFile \"" +
                  log().string() + "\"\nLogLevel Info\nMaxClients 50\nAllow 127.0.0.1\n");
    // "-d" keeps tinyproxy in the foreground, so pid_ stays its process.
    return std::vector<std::string>{"tinyproxy", "-d", "-c",
                                    (scratch_ / "tinyproxy.conf").string()};
  });
}

} // namespace ql::test
