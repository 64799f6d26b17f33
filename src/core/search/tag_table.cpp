/*
 * Turns the rows of the source table into records and answers word lookups from them. The first
 * call of TagTable builds the vector, and the first lookup builds sets of lower-cased names out of
 * that vector, so either may come first. Both are function-local statics, built once and then
 * shared read-only by later calls.
 */
#include "core/search/tag_table.h"

#include "core/search/tag_data.h"
#include "core/text/cp1251.h"
#include "core/text/title_key.h"

#include <set>
#include <sstream>

namespace ql::search {
namespace {

// Empty parts are dropped, so doubled or trailing separators add nothing: "a  b" split at a space
// gives "a" and "b".
std::vector<std::string> splitAt(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in{std::string(text)};
  while (std::getline(in, part, separator))
    if (!part.empty())
      parts.push_back(part);
  return parts;
}

// Expands the shared "@name" sets of a list.
std::vector<std::string> namesOf(std::string_view list) {
  std::vector<std::string> names;
  for (const auto& token : splitAt(list, ' ')) {
    // front() needs a non-empty token, which splitAt guarantees.
    if (token.front() != '@') {
      names.push_back(token);
      continue;
    }
    // One level only: an "@" token inside a shared set would be kept as a plain name. An unknown
    // set adds nothing.
    for (auto& name : splitAt(TagNameSet(token.c_str() + 1), ' '))
      names.push_back(std::move(name));
  }
  return names;
}

std::vector<TagRecord> buildTable() {
  std::vector<TagRecord> table;
  for (const TagSource& source : kTagSources) {
    TagRecord record;
    record.name = source.name;
    // The index is not checked, so a row's group must be 0 to 8.
    record.group = text::win(kTagGroups[source.group]);
    for (const auto& line : splitAt(source.description, '\n'))
      record.description.push_back(text::win(line));
    record.attributes = namesOf(source.attributes);
    record.events = namesOf(source.events);
    table.push_back(std::move(record));
  }
  return table;
}

// Distinct lower-cased names, for the lookups.
struct NameSets {
  std::set<std::string> tags, attributes, events;
  NameSets() {
    for (const auto& record : TagTable()) {
      tags.insert(text::lowerCase(record.name));
      for (const auto& a : record.attributes)
        attributes.insert(text::lowerCase(a));
      for (const auto& e : record.events)
        events.insert(text::lowerCase(e));
    }
  }
};

const NameSets& nameSets() {
  static const NameSets sets;
  return sets;
}

} // namespace

const std::vector<TagRecord>& TagTable() {
  static const std::vector<TagRecord> table = buildTable();
  return table;
}

bool IsTag(std::string_view word) {
  return nameSets().tags.contains(text::lowerCase(word));
}

bool IsAttribute(std::string_view word) {
  return nameSets().attributes.contains(text::lowerCase(word));
}

bool IsEvent(std::string_view word) {
  return nameSets().events.contains(text::lowerCase(word));
}

} // namespace ql::search
