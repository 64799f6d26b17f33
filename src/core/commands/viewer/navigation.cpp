/*
 * Moves the browser between pages and keeps the address box, history, caption and article lists in
 * step with it. Commands put a location into the address box and call NavigateToAddress; the
 * browser's events then come back through BeforeNavigate, which updates the history and address
 * list, and NavigateComplete, which updates what the window shows. The addressTyped flag links the
 * two halves by telling a command's navigation from a link followed inside a page. Titles come
 * from FindPageTitle, and an empty title means that the page is not part of the archive.
 */
#include "core/commands/viewer/navigation.h"

#include "core/catalogue/tree_ops.h"
#include "core/catalogue/tree_select.h"
#include "core/commands/viewer/notes.h"
#include "core/files/base_path.h"
#include "core/ports/installation.h"
#include "core/state/main_state.h"
#include "core/text/cp1251.h"
#include "core/text/title_key.h"
#include "core/viewer/location.h"

namespace ql {
namespace {

constexpr std::string_view kCaption = "Quillora 6";
constexpr std::string_view kCaptionPrefix = "Quillora 6 - ";

// The first article in tree order whose location is this one.
const TreeNode* articleAt(const MainState& state, std::string_view location) {
  // The walk does not stop at a match; the null test keeps the first one and spares the later
  // nodes the comparison.
  const TreeNode* found = nullptr;
  state.tree.forEachNode([&](const TreeNode* node) {
    if (found == nullptr && node->level() == kArticleLevel &&
        SameLocation(ArticleLocation(state.baseDir, node->value(ColFileName)), location))
      found = node;
  });
  return found;
}

bool blank(std::string_view s) {
  return text::trimmed(s).empty();
}

// `to` is exclusive and the loop ends on equality, so `from` has to reach it in steps of `step`.
// Blank entries are left out, and an entry without a title shows its location as the caption.
std::vector<PageHistoryItem> historyItems(const MainState& state, int from, int to, int step) {
  std::vector<PageHistoryItem> items;
  const auto& entries = state.viewer.history.entries;
  for (int i = from; i != to; i += step) {
    const std::string& entry = entries[static_cast<std::size_t>(i)];
    if (blank(entry))
      continue;
    std::string caption = FindPageTitle(state, entry);
    items.push_back({blank(caption) ? entry : caption, entry, LocationImage(state, entry)});
  }
  return items;
}

// An index out of range or a blank entry leaves the address text alone, so the present address is
// opened again. The history index is not moved here: BeforeNavigate finds the location among the
// entries and moves it.
void goToHistoryEntry(MainState& state, Browser& browser, int index) {
  const auto& entries = state.viewer.history.entries;
  if (index >= 0 && index < static_cast<int>(entries.size()) &&
      !blank(entries[static_cast<std::size_t>(index)]))
    state.viewer.address.text = entries[static_cast<std::size_t>(index)];
  NavigateToAddress(state, browser);
}

} // namespace

void NavigateToAddress(MainState& state, Browser& browser) {
  // Set before navigate, because BeforeNavigate reads the flag to tell this navigation from a
  // followed link.
  state.viewer.addressTyped = true;
  browser.navigate(state.viewer.address.text);
}

void OpenLocation(MainState& state, Browser& browser, const std::string& location) {
  state.viewer.address.text = location;
  NavigateToAddress(state, browser);
}

bool OpenArticleFromTree(MainState& state, Ui& ui, Browser& browser) {
  if (state.tree.selectedCount() != 1)
    return false;
  const TreeNode* article = state.tree.selected(0);
  if (article->level() != kArticleLevel)
    return false;
  const std::string_view fileName = article->value(ColFileName);
  if (files::fileExistsInBase(state.baseDir, fileName)) {
    OpenLocation(state, browser, ArticleLocation(state.baseDir, fileName));
    return true;
  }
  // File names in the tree are in the code page, so they are converted to UTF-8 for the message.
  std::string message = formatMessage(
      "Файл \"%s\" не существует!\n\r\n\rВНИМАНИЕ!\n\r\n\rЗагрузить все архивы статей можно с "
      "web-сайта этого проекта:\n\r",
      text::toUtf8(ArticleLocation(state.baseDir, fileName)));
  message += kSiteUrl;
  message += formatMessage("\n\r\n\rЕсли не хватает только этой работы, и Вы уверены, что она была "
                           "добавлена не Вами, а входила в стандартную поставку, тогда её можно "
                           "загрузить по адресу:\n\r\"%s\"",
                           std::string(kSiteUrl) + "/base/" + text::toUtf8(fileName));
  ui.message(MessageKind::Warning, message, MessageButtons::Ok, 31);
  return false;
}

void BeforeNavigate(MainState& state, const std::string& location) {
  if (location.find("mailto:") != std::string::npos)
    return; // the mail program takes it; nothing here changes
  ViewerState& viewer = state.viewer;
  auto& history = viewer.history;
  // A known location only moves the index and keeps the later entries, so Forward still works.
  // With A, B, C and index 2, going to A sets the index to 0.
  if (const int known = history.indexOf(location); known >= 0) {
    history.index = known;
  } else {
    // A new location opened from the middle drops the entries after the current one. With A, B, C
    // and index 0, opening D leaves A, D and index 1.
    if (history.index >= 0 && history.index < static_cast<int>(history.entries.size()) - 1)
      history.entries.resize(static_cast<std::size_t>(history.index) + 1);
    history.entries.push_back(location);
    history.index = static_cast<int>(history.entries.size()) - 1;
  }
  if (!viewer.addressTyped) {
    // A link followed inside a page that is not an archive page.
    if (FindPageTitle(state, viewer.address.currentEntry()).empty()) {
      // The text goes back to the top item and the new location is not put on the list.
      // NavigateComplete sees that the entry and the page differ and opens the page again through
      // the address box.
      if (!viewer.address.items.empty())
        viewer.address.text = viewer.address.items.front();
      return;
    }
  }
  // The flag serves one navigation and is cleared only after the test above has used it.
  viewer.addressTyped = false;
  viewer.address.moveToTop(location);
}

bool NavigateComplete(MainState& state, Browser& browser, NoteView& note,
                      const std::string& location) {
  ViewerState& viewer = state.viewer;
  viewer.currentUrl = location;
  // The order matters from here: SyncTreeWithPage takes the title out of the caption, so
  // UpdateCaption has to run before it.
  MarkViewedByFile(state, viewer.currentUrl);
  UpdateCaption(state);
  const bool synced = SyncTreeWithPage(state);
  UpdateNotePanel(state, note, viewer.currentUrl);
  // A page reached from a page outside the archive is opened once more
  // through the address box, which puts it at the top of the list. Letter
  // case is ignored here: the entry keeps the case it was first added with,
  // and comparing exactly would reopen such a page without end. A page that
  // ends while a command's newer navigation has not started yet is being
  // left: opened again, it would replace the page asked for.
  if (!viewer.addressTyped &&
      (!text::sameTextIgnoringCase(viewer.address.currentEntry(), viewer.currentUrl) ||
       viewer.address.current() < 0))
    OpenLocation(state, browser, viewer.currentUrl);
  return synced;
}

void DocumentComplete(Browser& browser) {
  browser.setBodyBorderStyle("none");
}

void StatusTextChange(MainState& state, const std::string& text) {
  state.viewer.status.text = text;
  state.viewer.status.webIcon = !blank(text);
}

void ProgressChange(MainState& state, int progress, int maximum) {
  BrowserStatus& status = state.viewer.status;
  // Progress is shown only strictly between the ends: 30 of 100 shows it, while 0 or 100 of 100
  // hides it and resets both numbers to 0.
  status.progressShown = progress != 0 && progress != maximum;
  status.position = status.progressShown ? progress : 0;
  status.maximum = status.progressShown ? maximum : 0;
}

std::string FindPageTitleByFile(const MainState& state, std::string_view location) {
  // The lookup is an optional callback; while it is not set, no location has a title by file.
  if (!state.viewer.pageTitleByFile)
    return {};
  return state.viewer.pageTitleByFile(FileNamePart(location));
}

std::string FindPageTitle(const MainState& state, std::string_view location) {
  // With an empty tree no location gets a title here, not even the temporary page.
  if (location.empty() || location == kBlankPage || IsWebLocation(location) || state.tree.empty())
    return {};
  // The first source with an answer wins: an article of the tree, then the lookup by file name,
  // then the temporary page. An article found in the tree ends the search even if its title is
  // empty.
  if (const TreeNode* article = articleAt(state, location))
    return std::string(article->value(ColTitle));
  if (std::string title = FindPageTitleByFile(state, location); !title.empty())
    return title;
  if (SameLocation(location, TempPageLocation(state.baseDir)))
    return state.viewer.tempPageTitle;
  return {};
}

void UpdateCaption(MainState& state) {
  std::string caption(kCaption);
  const std::string cur = state.viewer.address.currentEntry();
  if (!blank(cur) && cur != kBlankPage) {
    if (cur != TempPageLocation(state.baseDir)) {
      if (const std::string title = FindPageTitle(state, cur); !blank(title))
        caption = std::string(kCaptionPrefix) + title;
      // Still useful after FindPageTitle has failed, because that function gives up on an empty
      // tree before it tries the lookup by file name.
      if (caption == kCaption)
        if (const std::string title = FindPageTitleByFile(state, cur); !blank(title))
          caption = std::string(kCaptionPrefix) + title;
    } else {
      caption = std::string(kCaptionPrefix) + state.viewer.tempPageTitle;
    }
  }
  state.viewer.caption = caption;
}

bool SyncTreeWithPage(MainState& state) {
  const std::string& caption = state.viewer.caption;
  // The bare program caption has no hyphen, so it means that no page is named and the selections
  // stay as they are.
  if (caption.find('-') == std::string::npos || caption.size() <= kCaption.size())
    return false;
  // "Quillora 6 - Birds" gives "Birds".
  const std::string title =
      caption.starts_with(kCaptionPrefix) ? caption.substr(kCaptionPrefix.size()) : caption;
  SelectArticleByTitle(state.tree, title);
  SelectFoundByTitle(state.found, title);
  return true;
}

TreeNode* SelectFoundByTitle(TreeList& found, std::string_view title) {
  // The old selection goes first, so a title that is empty or not found leaves nothing selected.
  found.clearSelection();
  const std::string key = text::titleKey(title);
  if (key.empty())
    return nullptr;
  for (int i = 0; i < found.topCount(); ++i) {
    TreeNode* item = found.top(i);
    // Both sides are compared as title keys, not as raw titles, and the first match in list order
    // wins.
    if (text::titleKey(item->value(ColTitle)) == key) {
      found.setFocused(item);
      found.select(item);
      item->setValue(ColLook, std::string(kViewed));
      return item;
    }
  }
  return nullptr;
}

void MarkViewedByFile(MainState& state, std::string_view location) {
  const std::string name = FileNamePart(location);
  if (blank(name) || state.tree.empty())
    return;
  state.tree.forEachNode([&](TreeNode* sub) {
    // Articles are reached through their subcategory. The return after a match ends only that
    // subcategory's search, so an article with the same file in another subcategory is marked too.
    if (sub->level() != kSubCategoryLevel)
      return;
    for (int i = 0; i < sub->childCount(); ++i) {
      TreeNode* article = sub->child(i);
      if (article->value(ColFileName) == name) {
        article->setValue(ColLook, std::string(kViewed));
        return;
      }
    }
  });
}

LocationIcon LocationImage(const MainState& state, std::string_view location) {
  if (location == kBlankPage)
    return LocationIcon::Blank;
  if (IsWebLocation(location))
    return LocationIcon::Web;
  // An empty location skips the search. Like a page without an article, it has an empty mark and
  // ends as NonReaded.
  const TreeNode* article = location.empty() ? nullptr : articleAt(state, location);
  const std::string_view mark = article == nullptr ? "" : article->value(ColState);
  if (mark == "1")
    return LocationIcon::Favorite;
  if (mark == "2")
    return LocationIcon::New;
  if (mark == "3")
    return LocationIcon::Readed;
  return LocationIcon::NonReaded;
}

std::vector<PageHistoryItem> HistoryBackItems(const MainState& state) {
  // With index 2 this gives entries 1 and 0, in that order; with index 0 the range is empty.
  return historyItems(state, state.viewer.history.index - 1, -1, -1);
}

std::vector<PageHistoryItem> HistoryForwardItems(const MainState& state) {
  const auto& history = state.viewer.history;
  // With index 0 and three entries this gives entries 1 and 2; at the last entry the range is
  // empty.
  return historyItems(state, history.index + 1, static_cast<int>(history.entries.size()), 1);
}

bool BackEnabled(const MainState& state) {
  const auto& history = state.viewer.history;
  return !history.entries.empty() && history.index > 0;
}

bool ForwardEnabled(const MainState& state) {
  const auto& history = state.viewer.history;
  return !history.entries.empty() && history.index < static_cast<int>(history.entries.size()) - 1;
}

void GoBack(MainState& state, Browser& browser) {
  goToHistoryEntry(state, browser, state.viewer.history.index - 1);
}

void GoForward(MainState& state, Browser& browser) {
  goToHistoryEntry(state, browser, state.viewer.history.index + 1);
}

void RefreshPage(MainState& state, Browser& browser) {
  browser.refresh();
  // The caption is rebuilt first, since the synchronisation reads the title from it.
  UpdateCaption(state);
  SyncTreeWithPage(state);
}

void OpenBlankPage(MainState& state, Browser& browser) {
  OpenLocation(state, browser, std::string(kBlankPage));
}

void ClearAddressList(MainState& state) {
  // Only the drop-down items go; the text in the box and the page history stay.
  state.viewer.address.items.clear();
}

bool AddressTextChanged(MainState& state, Browser& browser, const std::string& text) {
  state.viewer.address.text = text;
  // A negative index means that the text equals no entry, so half-typed text is stored but does
  // not navigate.
  if (state.viewer.address.current() < 0)
    return false;
  NavigateToAddress(state, browser);
  return true;
}

} // namespace ql
