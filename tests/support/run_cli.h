#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace ql::test {

struct CliRun {
  int exitCode = -1;
  std::string out; // standard output
  std::string err; // standard error, when it was kept
};

// Runs a shell command line and takes its standard output and exit code.
inline CliRun runShell(const std::string& command) {
  FILE* pipe = ::popen(command.c_str(), "r");
  CliRun run;
  std::array<char, 4096> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
    run.out.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Runs quillora-cli with the given arguments through the shell; standard
// error is dropped.
inline CliRun runCli(const std::string& arguments) {
  return runShell(std::string(QUILLORA_CLI) + " " + arguments + " 2>/dev/null");
}

// The same, keeping standard error through a file in `scratch`.
inline CliRun runCliKeepingErrors(const std::filesystem::path& scratch,
                                  const std::string& arguments) {
  const std::filesystem::path errors = scratch / "err";
  CliRun run =
      runShell(std::string(QUILLORA_CLI) + " " + arguments + " 2>'" + errors.string() + "'");
  std::ifstream in(errors, std::ios::binary);
  run.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return run;
}

} // namespace ql::test
