#pragma once

#include "core/ports/view_facts.h"

#include <string>
#include <vector>

namespace ql::search {

// What the last search leaves for opening its results with marks.
struct HighlightState {
  std::vector<std::string> words; // Windows-1251
  bool enabled = false;           // the last run searched full texts
  bool caseSensitive = false;
  bool wholeWords = false;
};

// The two pages of the main window's left notebook.
enum class LeftPage { Menu, Search };

inline constexpr int kSplitterMinimum = 1;

// The main window's search data.
struct SearchState {
  std::vector<std::string> phraseHistory; // SearchPhraseHistory, this run only
  HighlightState highlight;
  std::string foundCountLabel = "Найдено статей: 0"; // pnFoundCount, UTF-8
  LeftPage page = LeftPage::Menu;
  int leftPanelWidth = kTreePanelWidth;
};

} // namespace ql::search
