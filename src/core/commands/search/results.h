#pragma once

#include "core/catalogue/text_order.h"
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
// The same into `label`, reusing its room.
void SetFoundCountText(std::string& label, int count);

// Appends a copy of the article's five values, without refresh.
TreeNode* AppendResult(const TreeNode& article, ResultList& list);
// Results for articles of `from` in order: each holds the article's first
// five values as a copy would, read where the article keeps them.
void AppendResults(const TreeList& from, const std::vector<const TreeNode*>& articles,
                   ResultList& list);
// The same for articles put first in the list's sort order (SortLike).
void AppendResultsInOrder(const TreeList& from, std::vector<const TreeNode*> articles,
                          ResultList& list);
// The same for articles in order whose tags are their icons
// (MarkImageIndex), each marked as sharing its values already
// (TreeNode::markValuesShared), as the judging of a search does.
void AppendResults(const TreeList& from, const std::vector<OrderedNode>& articles,
                   ResultList& list);
// With refresh: the count label follows. The copy goes to the end.
TreeNode* AppendResult(const TreeNode& article, ResultList& list, std::string& countLabel);

// End of a run, which appended its results in the list's sort order: the
// nothing-found box or the result page, then the count.
void FinishResults(MainState& state, Ui& ui);

// Page switching of the left panel.
bool ShowFoundedArticlesEnabled(const MainState& state);
void ShowFoundedArticles(MainState& state);
bool TreeListEnabled(const MainState& state);
void ShowTreeList(MainState& state);
void HideMenuPanel(MainState& state);

} // namespace ql::search
