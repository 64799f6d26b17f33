#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace ql::test {

struct CliRun {
  int exitCode = -1;
  std::string out; // standard output; standard error is dropped
};

// Runs quillora-cli with the given arguments through the shell.
inline CliRun runCli(const std::string& arguments) {
  const std::string command = std::string(QUILLORA_CLI) + " " + arguments + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  CliRun run;
  std::array<char, 4096> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
    run.out.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

} // namespace ql::test
