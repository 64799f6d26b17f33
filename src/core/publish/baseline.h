#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>

namespace ql::publish {

// The file names of the articles the site already has, one a line, in the
// archive's code page; shipped beside the program.
inline constexpr const char* kBaselineFile = "published_baseline.txt";
inline constexpr std::size_t kBaselineMaxLines = 3000;

class PublishedBaseline {
public:
  // Exact comparison, letter case included.
  bool holds(std::string_view fileName) const { return names_.contains(std::string(fileName)); }
  std::size_t size() const { return names_.size(); }

private:
  friend PublishedBaseline ReadPublishedBaseline(const std::filesystem::path& file);
  std::unordered_set<std::string> names_;
};

// Reads a baseline (CR LF or LF line ends, empty lines passed over). Throws
// PublishError when the file cannot be read or holds more than
// kBaselineMaxLines names: a baseline cut short would publish the whole site
// again.
PublishedBaseline ReadPublishedBaseline(const std::filesystem::path& file);

// The shipped baseline: beside the program, else in the installation's
// share/quillora folder next to its bin folder.
std::filesystem::path InstalledBaselinePath();

} // namespace ql::publish
