#pragma once

#include "core/ports/browser.h"
#include "core/ports/ui.h"

#include <string>
#include <string_view>
#include <vector>

namespace ql {

struct MainState;
class NoteView;
class TreeList;
class TreeNode;

// Sets AddressTyped and navigates to the address box's text.
void NavigateToAddress(MainState& state, Browser& browser);
// Puts the location into the address box, then NavigateToAddress.
void OpenLocation(MainState& state, Browser& browser, const std::string& location);

// Double click or Enter on tlMain: the one selected article, when its file
// exists; otherwise the missing-file warning. True when it was opened.
bool OpenArticleFromTree(MainState& state, Ui& ui, Browser& browser);

// The browser's events.
void BeforeNavigate(MainState& state, const std::string& location);
// Returns true when SyncTreeWithPage selected by the page's title, so the
// window can focus the visible list.
bool NavigateComplete(MainState& state, Browser& browser, NoteView& note,
                      const std::string& location);
void DocumentComplete(Browser& browser);
void StatusTextChange(MainState& state, const std::string& text);
void ProgressChange(MainState& state, int progress, int maximum);

// The title of an archive page (article, generated page, TempPage), or
// empty.
std::string FindPageTitle(const MainState& state, std::string_view location);
std::string FindPageTitleByFile(const MainState& state, std::string_view location);
void UpdateCaption(MainState& state);
// True when the caption named a page and the lists were synchronised.
bool SyncTreeWithPage(MainState& state);
// tlSearch: the first item with the title is focused, selected and viewed.
TreeNode* SelectFoundByTitle(TreeList& found, std::string_view title);
void MarkViewedByFile(MainState& state, std::string_view location);

enum class LocationIcon { Blank, Web, Favorite, New, Readed, NonReaded };
LocationIcon LocationImage(const MainState& state, std::string_view location);

// pmHistoryBack and pmHistoryForward, nearest entry first.
struct PageHistoryItem {
  std::string caption;
  std::string location; // the item's hint, opened when it is clicked
  LocationIcon icon;
};
std::vector<PageHistoryItem> HistoryBackItems(const MainState& state);
std::vector<PageHistoryItem> HistoryForwardItems(const MainState& state);

// acBack, acForward, acRefresh, acBlank.
bool BackEnabled(const MainState& state);
bool ForwardEnabled(const MainState& state);
void GoBack(MainState& state, Browser& browser);
void GoForward(MainState& state, Browser& browser);
void RefreshPage(MainState& state, Browser& browser);
void OpenBlankPage(MainState& state, Browser& browser);

// The address box: Shift+Delete empties the list; a text changed by the
// user that equals an entry navigates (true then).
void ClearAddressList(MainState& state);
bool AddressTextChanged(MainState& state, Browser& browser, const std::string& text);

} // namespace ql
