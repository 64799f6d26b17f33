#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ql {

// cbURLs: the address list (distinct locations, most recent first) and the
// box's text. The current entry is the one equal to the text.
struct AddressBox {
  std::vector<std::string> items;
  std::string text;

  // Ignoring letter case, as the list is a set; -1 when none.
  int indexOf(std::string_view location) const;
  int current() const { return indexOf(text); }
  // The current entry, empty when there is none.
  std::string currentEntry() const;
  // Inserts the location at the top, or moves its entry there keeping the
  // entry's letter case, and makes the top entry current.
  void moveToTop(const std::string& location);
};

// The pages visited in this run; not stored.
struct NavigationHistory {
  std::vector<std::string> entries;
  int index = -1; // HistoryIndex
  int indexOf(std::string_view location) const;
};

// pnStatusLarge and pnProgress as the browser's events leave them.
struct BrowserStatus {
  std::string text;
  bool webIcon = false;
  bool progressShown = false;
  int position = 0;
  int maximum = 0;
};

// The note commands' enabling and the panel's remembered height.
struct NoteState {
  bool addEnabled = false;
  bool saveEnabled = false;
  bool deleteEnabled = false;
  bool pinned = false;   // acNoteLockPanel
  int panelHeight = 100; // NotePanelHeight
};

inline constexpr int kCollapsedNoteHeight = 2;

// The article viewer's part of the main window's data.
struct ViewerState {
  AddressBox address;
  NavigationHistory history;
  bool addressTyped = false;
  std::string currentUrl;
  std::string caption = "QL6";
  std::string tempPageTitle;
  // FindPageTitleByFile over the fixed page table, once the generated pages
  // exist: the title of a page file name, empty when none.
  std::function<std::string(std::string_view fileName)> pageTitleByFile;
  BrowserStatus status;
  NoteState note;
};

} // namespace ql
