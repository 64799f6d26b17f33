#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace ql::cli {

// The search subcommands: search, reduce, split, highlight and filter.
// Texts from the command line are UTF-8; results are written as UTF-8,
// except the highlighted page, which keeps the file's own bytes.
class SearchCommands {
public:
  void add(CLI::App& app);
  // The exit code when one of these subcommands was given.
  std::optional<int> run(const std::filesystem::path& baseDir, std::ostream& out,
                         std::ostream& err) const;

private:
  int search(const std::filesystem::path& baseDir, std::ostream& out, std::ostream& err) const;
  int highlight(std::ostream& out, std::ostream& err) const;
  int filter(const std::filesystem::path& baseDir, std::ostream& out, std::ostream& err) const;

  CLI::App* search_ = nullptr;
  CLI::App* reduce_ = nullptr;
  CLI::App* split_ = nullptr;
  CLI::App* highlight_ = nullptr;
  CLI::App* filter_ = nullptr;

  bool fullText_ = false;
  std::string mode_;
  bool noSimilar_ = false;
  bool wholeWords_ = false;
  bool caseSensitive_ = false;
  std::vector<std::string> marks_;
  std::vector<std::string> categories_;
  std::string inFound_;
  unsigned threads_ = 0;
  std::string phrase_;

  std::vector<std::string> words_;
  std::string text_;
  std::string file_;

  std::string mark_;
  std::string note_;
  std::string viewed_;
};

} // namespace ql::cli
