#pragma once

#include <array>

namespace ql::search {

// The reference table as written in the source (UTF-8). Attribute and
// event lists are space-separated; "@name" stands for a shared set.
struct TagSource {
  const char* name;
  int group;
  const char* description; // lines separated by "\n"
  const char* attributes;
  const char* events;
};

extern const std::array<const char*, 9> kTagGroups;
extern const std::array<TagSource, 112> kTagSources;

// The shared set "@name" of an attribute or event list; empty when unknown.
const char* TagNameSet(const char* name);

} // namespace ql::search
