#include "core/commands/search/results.h"

#include "core/catalogue/parallel_parts.h"
#include "core/catalogue/tree_ops.h"
#include "core/state/main_state.h"

namespace ql::search {
namespace {

TreeNode* appendCopy(const TreeNode& article, ResultList& list) {
  TreeNode* item = list.appendTopCopy(article, kColumnCount);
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
  // Runs refresh it every few articles: formatting through printf costs
  // more than judging a title.
  return "Найдено статей: " + std::to_string(count);
}

TreeNode* AppendResult(const TreeNode& article, ResultList& list) {
  return appendCopy(article, list);
}

void AppendResults(const std::vector<const TreeNode*>& articles, ResultList& list) {
  const auto first = static_cast<std::size_t>(list.topCount());
  list.appendTopCopies(articles.data(), articles.size(), kColumnCount);
  constexpr std::size_t kImagesPerPart = 1024;
  RunInParts(articles.size(), PartsFor(articles.size(), kImagesPerPart, 0),
             [&](unsigned, std::size_t from, std::size_t to) {
               for (std::size_t i = from; i < to; ++i)
                 StoreNodeImage(list, *list.top(static_cast<int>(first + i)));
             });
}

TreeNode* AppendResult(const TreeNode& article, ResultList& list, std::string& countLabel) {
  // Inserting each hit in order costs a linear shift per hit, quadratic for a
  // run that finds most of the archive; FinishResults orders the list once.
  TreeNode* item = appendCopy(article, list);
  countLabel = FoundCountText(list.topCount());
  return item;
}

void FinishResults(MainState& state, Ui& ui) {
  if (state.found.empty()) {
    ui.message(MessageKind::Information, "Не найдено ни одной статьи!", MessageButtons::Ok,
               kNothingFoundTopic);
  } else {
    state.search.page = LeftPage::Search;
    // Stable by a strict order of the titles: each copy lands after its
    // equals, where inserting it at its hit would have put it.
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
