/*
 * Fills the result list and keeps the left panel in step with it. Results are appended either as
 * copies of an article or as rows that share its values, and the batch forms expect the list's
 * sort order or establish it first. A run ends in FinishResults, while the page commands switch
 * between the tree and the results by changing the page and the panel width in the search state.
 */
#include "core/commands/search/results.h"

#include "core/catalogue/tree_ops.h"
#include "core/state/main_state.h"

#include <array>
#include <charconv>
#include <string_view>

namespace ql::search {
namespace {

TreeNode* appendCopy(const TreeNode& article, ResultList& list) {
  TreeNode* item = list.appendTopCopy(article, kColumnCount);
  StoreNodeImage(list, *item);
  return item;
}

// There is no separate flag for a hidden panel: the width alone tells.
bool panelHidden(const MainState& state) {
  return state.search.leftPanelWidth < kHiddenPanelWidth;
}

void showPage(MainState& state, LeftPage page, TreeList& list) {
  state.search.page = page;
  // Only a hidden panel gets the default width; a visible one keeps the width it has.
  if (panelHidden(state))
    state.search.leftPanelWidth = kTreePanelWidth;
  RefreshSelectedImages(list);
}

} // namespace

void SetFoundCountText(std::string& label, int count) {
  // Runs refresh it every few articles: formatting through printf or a
  // fresh string costs more than judging a title.
  static constexpr std::string_view kPrefix = "Найдено статей: ";
  // The longest 32-bit value, -2147483648, takes 11 characters, so to_chars has room for any count
  // and its error code needs no check.
  std::array<char, 16> digits{};
  char* end = std::to_chars(digits.data(), digits.data() + digits.size(), count).ptr;
  // assign and append write into the label's present buffer, so repeated calls with similar counts
  // do not allocate. A count of 12 gives the prefix followed by "12".
  label.assign(kPrefix).append(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

std::string FoundCountText(int count) {
  std::string label;
  SetFoundCountText(label, count);
  return label;
}

TreeNode* AppendResult(const TreeNode& article, ResultList& list) {
  return appendCopy(article, list);
}

void AppendResults(const TreeList& from, const std::vector<const TreeNode*>& articles,
                   ResultList& list) {
  list.appendTopShares(
      from, articles.size(), kColumnCount,
      [&articles](std::size_t i) -> const TreeNode& { return *articles[i]; },
      [&list](std::size_t, TreeNode& item) { StoreNodeImage(list, item); });
}

void AppendResultsInOrder(const TreeList& from, std::vector<const TreeNode*> articles,
                          ResultList& list) {
  // The vector came by value, so sorting it leaves the caller's order alone.
  SortLike(list, articles);
  AppendResults(from, articles, list);
}

void AppendResults(const TreeList& from, const std::vector<OrderedNode>& articles,
                   ResultList& list) {
  // Known from the judging, which marked the articles as shared: reading
  // each article or mark again would miss the cache.
  list.appendTopOrdered(from, articles, kColumnCount);
}

TreeNode* AppendResult(const TreeNode& article, ResultList& list, std::string& countLabel) {
  TreeNode* item = appendCopy(article, list);
  // Counted after the append, so the label includes the new row.
  countLabel = FoundCountText(list.topCount());
  return item;
}

void FinishResults(MainState& state, Ui& ui) {
  if (state.found.empty()) {
    ui.message(MessageKind::Information, "Не найдено ни одной статьи!", MessageButtons::Ok,
               kNothingFoundTopic);
  } else {
    state.search.page = LeftPage::Search;
  }
  // Set in both cases, so an empty run replaces the last running count with 0.
  state.search.foundCountLabel = FoundCountText(state.found.topCount());
}

bool ShowFoundedArticlesEnabled(const MainState& state) {
  // Available while the other page is in front, or while the panel is hidden whatever its page;
  // TreeListEnabled mirrors this.
  return state.search.page == LeftPage::Menu || panelHidden(state);
}

void ShowFoundedArticles(MainState& state) {
  showPage(state, LeftPage::Search, state.found);
}

bool TreeListEnabled(const MainState& state) {
  return state.search.page == LeftPage::Search || panelHidden(state);
}

void ShowTreeList(MainState& state) {
  showPage(state, LeftPage::Menu, state.tree);
}

void HideMenuPanel(MainState& state) {
  state.search.leftPanelWidth = kSplitterMinimum;
}

} // namespace ql::search
