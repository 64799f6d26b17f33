#pragma once

#include "core/search/search_state.h"

#include <string>
#include <string_view>
#include <vector>

namespace ql::search {

inline constexpr std::string_view kHighlightOpen =
    "<span style=\"background-color: Yellow\"><font color=maroon>";
inline constexpr std::string_view kHighlightClose = "</font></span>";
inline constexpr const char* kTempPageName = "_temp_.html";
inline constexpr int kMissingFileTopic = 31;

// Marks every occurrence of `word` in the line (letter case ignored) except
// those in link targets, picture sources, mail addresses and paths.
std::string MarkOccurrences(std::string_view line, std::string_view word);

// Marks one search word in the lines of a loaded article, leaving the page
// frame alone; tag, attribute and event names are never marked.
void HighlightWordInLines(std::vector<std::string>& lines, std::string_view word,
                          const HighlightState& highlight);

} // namespace ql::search
