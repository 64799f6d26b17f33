#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace ql::cli {

// The generated pages and the statistics: page, authors and stats. Page
// commands print the path of the file written.
class PageCommands {
public:
  void add(CLI::App& app);
  // The exit code when one of these subcommands was given.
  std::optional<int> run(const std::filesystem::path& baseDir, std::ostream& out,
                         std::ostream& err) const;

private:
  int page(const std::filesystem::path& baseDir, std::ostream& out, std::ostream& err) const;
  int authors(const std::filesystem::path& baseDir, std::ostream& out, std::ostream& err) const;
  int stats(const std::filesystem::path& baseDir, std::ostream& out, std::ostream& err) const;

  CLI::App* page_ = nullptr;
  CLI::App* authors_ = nullptr;
  CLI::App* stats_ = nullptr;

  std::string title_;
  std::string subcategory_;
  std::string prefix_;
  std::string folder_;
  bool rating_ = false;
  std::string file_;
  bool json_ = false;
};

} // namespace ql::cli
