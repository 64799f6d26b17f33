#pragma once

#include "core/commands/catalogue/marks.h"
#include "core/commands/catalogue/tree_drag.h"
#include "core/ports/view_facts.h"

#include <string>
#include <vector>

namespace ql {

struct MainState;

// One item of a menu as the window builds it; `beginGroup` draws a bar
// before it. Captions are UTF-8.
struct MenuItem {
  const char* name;
  const char* caption;
  const char* shortcut;
  bool beginGroup;
};
// "&Правка" (miEdit), pmTreeList, "По&иск" (miSelect) and pmSearch, in order.
const std::vector<MenuItem>& EditMenuItems();
const std::vector<MenuItem>& TreeListMenuItems();
const std::vector<MenuItem>& SearchMenuItems();
const std::vector<MenuItem>& SearchListMenuItems();

// What the viewer tells the note items: whether the browser shows a page the
// program knows (FindPageTitle of the address is not empty), the address
// (archive code page) and whether the note editor holds unsaved changes.
struct NoteFacts {
  bool pageKnown = false;
  std::string location;
  bool noteModified = false;
};

// Prepared when "&Правка" or pmTreeList opens.
struct EditMenuState {
  bool edCaptionVisible = false;
  std::string edCaptionText; // UTF-8
  int editLevel = -1;        // the new EditLevel; -1 leaves it as it was
  MarkMenu markMenu;
  bool dxNoteEnabled = false;
  bool noteSaveEnabled = false;
  bool noteDeleteEnabled = false;
  std::string noteAddCaption;
};
EditMenuState PrepareEditMenu(const MainState& state, const ViewFacts& view,
                              const NoteFacts& notes);

// Prepared when "По&иск" opens: miChooseCat, miChooseSubCat, dxAuthotsSub and
// miShowArticles are enabled only with at least one category.
struct SearchMenuState {
  bool chooseCatEnabled = false;
  bool chooseSubCatEnabled = false;
  bool authorsEnabled = false;
  bool showArticlesEnabled = false;
};
SearchMenuState PrepareSearchMenu(const MainState& state);

// The chooser menus; each entry opens the index page of its title.
struct ChooserEntry {
  std::string caption; // UTF-8
  std::string title;   // the node's title, Windows-1251
};
struct ChooserGroup {
  std::string caption; // the category, UTF-8
  std::vector<ChooserEntry> entries;
};
std::vector<ChooserEntry> CategoryChooserEntries(const TreeList& tree);
std::vector<ChooserGroup> SubCategoryChooserGroups(const TreeList& tree);

// The selected-count change of tlMain or tlSearch: the new pnStatusLarge;
// refreshes the icons of the selected nodes.
StatusField SelectedCountChanged(TreeList& list, bool shiftOrCtrlHeld);

// Keys of tlMain.
enum class TreeKey { Enter, ContextMenu, ShiftF10, F2, Other };
enum class TreeKeyAction { None, OpenArticle, PopupMenu, Rename };
TreeKeyAction TreeKeyDown(const TreeList& tree, TreeKey key, bool ctrl, bool shift);

struct ScreenPoint {
  int x = 0;
  int y = 0;
};
// Where the context menu pops up for the keyboard: the left edge of pnLeft,
// one caption height below its top.
ScreenPoint TreeMenuKeyPoint(ScreenPoint leftPanelTopLeft, int captionHeight);

} // namespace ql
