#include "core/commands/search/results.h"

#include "core/catalogue/tree_ops.h"
#include "core/state/main_state.h"

namespace ql::search {
namespace {

TreeNode* appendCopy(const TreeNode& article, ResultList& list) {
  TreeNode* item = list.appendTop();
  for (int column = 0; column < kColumnCount; ++column)
    item->setValue(column, article.value(column));
  StoreNodeImage(list, *item);
  return item;
}

bool panelHidden(const MainState& state) {
  return state.search.leftPanelWidth < kHiddenPanelWidth;
}

void showPage(MainState& state, LeftPage page, TreeList& list) {
  state.search.page = page;
  if (panelHidden(state))
    state.search.leftPanelWidth = kTreePanelWidth;
  RefreshSelectedImages(list);
}

} // namespace

std::string FoundCountText(int count) {
  return formatMessage("Найдено статей: %d", count);
}

TreeNode* AppendResult(const TreeNode& article, ResultList& list) {
  return appendCopy(article, list);
}

TreeNode* AppendResult(const TreeNode& article, ResultList& list, std::string& countLabel) {
  // Re-sorting the whole list after every hit costs O(n log n) each time;
  // inserting at the upper bound gives the same order in O(n).
  int low = 0;
  int high = list.topCount();
  while (low < high) {
    const int mid = (low + high) / 2;
    if (CompareNodes(list, article, *list.top(mid)) < 0)
      high = mid;
    else
      low = mid + 1;
  }
  TreeNode* item = appendCopy(article, list);
  if (low < list.topCount() - 1)
    list.moveNode(item, list.top(low), MoveMode::Before);
  countLabel = FoundCountText(list.topCount());
  return item;
}

void FinishResults(MainState& state, Ui& ui) {
  if (state.found.empty()) {
    ui.message(MessageKind::Information, "Не найдено ни одной статьи!", MessageButtons::Ok,
               kNothingFoundTopic);
  } else {
    state.search.page = LeftPage::Search;
    SortTree(state.found);
  }
  state.search.foundCountLabel = FoundCountText(state.found.topCount());
}

bool ShowFoundedArticlesEnabled(const MainState& state) {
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
