#pragma once

#include "core/text/cp1251.h"

#include <string>
#include <string_view>
#include <vector>

namespace ql::search {

// A result list as quillora-cli prints it: one article a line, its title, a
// TAB and its file name, in UTF-8. Empty lines are skipped.
struct FoundLine {
  std::string title; // Windows-1251
  std::string fileName;
  bool operator==(const FoundLine&) const = default;
};

// A part of a line that Windows-1251 cannot hold.
struct FoundListBadText {
  std::string text; // UTF-8, as in the file
  text::EncodeError error;
};

struct FoundList {
  std::vector<FoundLine> lines;           // the lines before the first faulty one
  bool missingTab = false;                // the faulty line has no TAB
  std::vector<FoundListBadText> badTexts; // or these parts of it cannot be encoded
  bool ok() const { return !missingTab && badTexts.empty(); }
};

FoundList ParseFoundList(std::string_view bytes);

} // namespace ql::search
