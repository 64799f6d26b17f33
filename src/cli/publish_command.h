#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace ql::cli {

// `publish --site-root DIR [--baseline FILE]`: the admin panel's
// PublishNewArticles without a window; the new marks go to tree.info.
class PublishCommand {
public:
  void add(CLI::App& app);
  // The exit code when the subcommand was given: 0 done, 1 the run failed,
  // 3 the archive is busy.
  std::optional<int> run(const std::filesystem::path& baseDir, std::ostream& out,
                         std::ostream& err) const;

private:
  CLI::App* publish_ = nullptr;
  std::string siteRoot_;
  std::string baseline_;
};

} // namespace ql::cli
