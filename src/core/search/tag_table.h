#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ql::search {

// One HTML tag of the reference table; texts are Windows-1251.
struct TagRecord {
  std::string name;  // upper case; the comment tag is "!-- --"
  std::string group; // the table's own group text
  std::vector<std::string> description;
  std::vector<std::string> attributes; // lower case
  std::vector<std::string> events;     // lower case
};

// The 112 tags in their groups, built once on first use.
const std::vector<TagRecord>& TagTable();

// Exact equality with a tag, attribute or event name, letter case ignored.
bool IsTag(std::string_view word);
bool IsAttribute(std::string_view word);
bool IsEvent(std::string_view word);

} // namespace ql::search
