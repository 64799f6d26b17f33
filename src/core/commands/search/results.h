#pragma once

#include "core/catalogue/tree_list.h"
#include "core/ports/ui.h"

#include <string>
#include <vector>

namespace ql {
struct MainState;
}

namespace ql::search {

inline constexpr int kNothingFoundTopic = 64;

// "Найдено статей: %d", UTF-8.
std::string FoundCountText(int count);

// Appends a copy of the article's five values, without refresh.
TreeNode* AppendResult(const TreeNode& article, ResultList& list);
// Copies of the articles in order, as AppendResult makes each.
void AppendResults(const std::vector<const TreeNode*>& articles, ResultList& list);
// With refresh: the count label follows. The copy goes to the end; the
// run's FinishResults puts the list in order once.
TreeNode* AppendResult(const TreeNode& article, ResultList& list, std::string& countLabel);

// End of a run: the nothing-found box or the result page in sort order
// (stable: equal copies keep the order they were found in), then the count.
void FinishResults(MainState& state, Ui& ui);

// Page switching of the left panel.
bool ShowFoundedArticlesEnabled(const MainState& state);
void ShowFoundedArticles(MainState& state);
bool TreeListEnabled(const MainState& state);
void ShowTreeList(MainState& state);
void HideMenuPanel(MainState& state);

} // namespace ql::search
