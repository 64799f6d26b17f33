/*
 * Runs commands through a small helper process and reports the peak memory of each. The
 * constructor forks the helper, which waits in a loop on one pipe; run sends a command there as a
 * size and NUL-ended words, and the helper spawns it, waits for it and sends an Outcome back on a
 * second pipe. Closing the request pipe ends the helper, which the destructor then reaps.
 */
#include "launcher.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace ql::bench {
namespace {

// Crosses the pipe as raw bytes, which works because both ends are the same program; it must keep
// to plain values without pointers. `status` and `peakBytes` count only when `spawnError` is 0.
struct Outcome {
  int spawnError = 0;
  int status = 0;
  long long peakBytes = 0;
};

bool writeAll(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool readAll(int fd, void* data, std::size_t size) {
  auto* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t got = ::read(fd, bytes, size);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return false;
    bytes += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

// A command travels as its byte count and its words, each ended by a NUL.
Outcome launch(std::string words) {
  std::vector<char*> argv;
  // For cp, a, b the words are 7 bytes and the starts are 0, 3 and 5; the next, 7, ends the loop.
  // Without the last NUL, find would give npos, and npos + 1 is 0, so the loop would start over
  // forever.
  for (std::size_t start = 0; start < words.size(); start = words.find('\0', start) + 1)
    argv.push_back(words.data() + start);
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  Outcome outcome;
  pid_t child = 0;
  outcome.spawnError = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  if (outcome.spawnError != 0)
    return outcome;
  struct rusage usage {};
  while (::wait4(child, &outcome.status, 0, &usage) < 0)
    if (errno != EINTR) {
      outcome.spawnError = errno;
      return outcome;
    }
  // Linux gives ru_maxrss in kilobytes.
  outcome.peakBytes = static_cast<long long>(usage.ru_maxrss) * 1024;
  return outcome;
}

[[noreturn]] void serve(int in, int out) {
  for (;;) {
    std::uint64_t size = 0;
    // The pipe closing between two commands is the normal end. _exit skips the exit handlers and
    // stdio buffers inherited from the parent.
    if (!readAll(in, &size, sizeof size))
      ::_exit(0);
    std::string words(size, '\0');
    if (!readAll(in, words.data(), size))
      ::_exit(1);
    const Outcome outcome = launch(std::move(words));
    if (!writeAll(out, &outcome, sizeof outcome))
      ::_exit(1);
  }
}

} // namespace

Launcher::Launcher() {
  int request[2];
  int reply[2];
  if (::pipe(request) != 0 || ::pipe(reply) != 0)
    throw std::system_error(errno, std::generic_category(), "pipe");
  helper_ = ::fork();
  if (helper_ < 0)
    throw std::system_error(errno, std::generic_category(), "fork");
  // The helper has to drop its copy of the request pipe's write end, or it would never see the end
  // of that pipe.
  if (helper_ == 0) {
    ::close(request[1]);
    ::close(reply[0]);
    serve(request[0], reply[1]);
  }
  ::close(request[0]);
  ::close(reply[1]);
  toHelper_ = request[1];
  fromHelper_ = reply[0];
}

Launcher::~Launcher() {
  ::close(toHelper_);
  ::close(fromHelper_);
  int status = 0;
  while (::waitpid(helper_, &status, 0) < 0 && errno == EINTR) {
  }
}

long long Launcher::run(const std::vector<std::string>& command) {
  std::string words;
  for (const std::string& word : command)
    words.append(word).push_back('\0');
  const std::uint64_t size = words.size();
  Outcome outcome;
  if (!writeAll(toHelper_, &size, sizeof size) || !writeAll(toHelper_, words.data(), size) ||
      !readAll(fromHelper_, &outcome, sizeof outcome))
    throw std::runtime_error("the launcher helper stopped");
  if (outcome.spawnError != 0)
    throw std::system_error(outcome.spawnError, std::generic_category(), command.front());
  if (!WIFEXITED(outcome.status) || WEXITSTATUS(outcome.status) != 0)
    throw std::runtime_error(command.front() + " did not succeed");
  return outcome.peakBytes;
}

} // namespace ql::bench
