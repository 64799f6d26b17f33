#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>

namespace ql::files {

// The key by which names on disk (UTF-8) match in letter case; names that
// Windows-1251 cannot hold only match exactly.
std::string FolderCaseKey(const std::string& utf8Name);

// Folders' entries by letter case, each folder read once: many names looked
// up in one folder cost one listing, not one each. A snapshot; it does not
// see entries made after a folder was read.
class FolderListings {
public:
  // The one entry of `folder` whose name equals `name` but for letter case;
  // empty when there is none or more than one.
  std::filesystem::path caseMatch(const std::filesystem::path& folder, const std::string& name);

private:
  // Letter-case key to the entry's name; empty when two entries share it.
  using Listing = std::unordered_map<std::string, std::string>;
  std::unordered_map<std::string, Listing> folders_;
};

} // namespace ql::files
