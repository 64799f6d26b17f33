#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace ql::cli {

// `update [--site URL] [--proxy HOST:PORT] [--from-folder]`: the online run
// of the update dialog without a window, or its import from the folder.
class UpdateCommand {
public:
  void add(CLI::App& app);
  // The exit code when the subcommand was given: 0 nothing left to fetch, 1
  // a list or a file failed (or the run was interrupted), 3 the archive is
  // busy.
  std::optional<int> run(const std::filesystem::path& baseDir, std::ostream& out,
                         std::ostream& err) const;

private:
  CLI::App* update_ = nullptr;
  std::string site_;
  std::string proxy_;
  bool fromFolder_ = false;
};

} // namespace ql::cli
