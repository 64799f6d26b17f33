#include "core/commands/search/search_run.h"

#include "core/catalogue/tree_ops.h"
#include "core/catalogue/tree_select.h"
#include "core/commands/catalogue/move_nodes.h"
#include "core/commands/search/filters.h"
#include "core/commands/search/results.h"
#include "core/ports/text_measure.h"
#include "core/search/parallel_match.h"
#include "core/search/query.h"
#include "core/state/main_state.h"
#include "core/text/cp1251.h"
#include "core/text/title_key.h"

namespace ql::search {
namespace {

std::string statusText(int position, int maximum) {
  return std::to_string(position) + " из " + std::to_string(maximum);
}

// clbStates: favourite, new, read, unread; other marks are never searched.
bool markSelected(const SearchDialog& dialog, std::string_view mark) {
  if (mark == kMarkFavorite)
    return dialog.states[0].checked;
  if (mark == kMarkNew)
    return dialog.states[1].checked;
  if (mark == kMarkRead)
    return dialog.states[2].checked;
  return mark.empty() && dialog.states[3].checked;
}

bool categoryChecked(const SearchDialog& dialog, std::string_view title) {
  for (const auto& entry : dialog.cats)
    if (text::sameTextIgnoringCase(entry.caption, title))
      return entry.checked;
  return false;
}

template <typename Fn>
void forEachCandidate(const MainState& state, const SearchDialog& dialog, Fn&& fn) {
  for (int c = 0; c < state.tree.topCount(); ++c) {
    const TreeNode* category = state.tree.top(c);
    if (!categoryChecked(dialog, category->value(ColTitle)))
      continue;
    for (int s = 0; s < category->childCount(); ++s)
      for (int a = 0; a < category->child(s)->childCount(); ++a) {
        const TreeNode* article = category->child(s)->child(a);
        if (markSelected(dialog, article->value(ColState)))
          fn(*article);
      }
  }
}

MatchItem itemOf(const TreeNode& node) {
  return {node.value(ColTitle), node.value(ColFileName)};
}

// Before each article: events, then Esc. The window shows the count label
// while it handles events; formatting it per hit costs more than judging a
// title, so it follows every few articles (the run's end sets the last).
class RunSteps {
public:
  RunSteps(MainState& state, Ui& ui) : state_(state), ui_(ui) {}

  // True when the run must stop.
  bool cancelled() {
    if (++articles_ % kLabelEvery == 0 && state_.found.topCount() != labelled_) {
      labelled_ = state_.found.topCount();
      state_.search.foundCountLabel = FoundCountText(labelled_);
    }
    ui_.processEvents();
    return ui_.cancelRequested();
  }

private:
  static constexpr int kLabelEvery = 16;
  MainState& state_;
  Ui& ui_;
  int articles_ = 0;
  int labelled_ = 0; // the label before the first hit stays as it was
};

void searchInFound(MainState& state, SearchDialog& dialog, Ui& ui, const TextMeasure& measure,
                   ParallelMatcher& matcher) {
  const int count = dialog.foundCopy.topCount();
  RunSteps steps(state, ui);
  for (int i = 0; i < count; ++i) {
    const TreeNode* item = dialog.foundCopy.top(i);
    ui.progressOuter(i + 1, count);
    ui.progressInner(i + 1, count);
    ui.progressText(statusText(i + 1, count),
                    text::toUtf8(FitTextToWidth(std::string(item->value(ColTitle)),
                                                measure.progressTextWidth(), measure)));
    if (steps.cancelled())
      return;
    if (matcher.matches(static_cast<std::size_t>(i)))
      AppendResult(*item, state.found);
  }
}

// `judge(n, article)` answers for the n-th candidate.
template <typename Judge>
void searchTree(MainState& state, SearchDialog& dialog, Ui& ui, Judge&& judge) {
  const int categories = state.tree.topCount();
  std::size_t next = 0;
  RunSteps steps(state, ui);
  for (int c = 0; c < categories; ++c) {
    const TreeNode* category = state.tree.top(c);
    if (!categoryChecked(dialog, category->value(ColTitle)))
      continue;
    ui.progressOuter(c + 1, categories);
    ui.progressInner(0, category->childCount());
    ui.progressText(statusText(c + 1, categories), text::toUtf8(category->value(ColTitle)));
    for (int s = 0; s < category->childCount(); ++s) {
      const TreeNode* sub = category->child(s);
      ui.progressInner(s + 1, category->childCount());
      for (int a = 0; a < sub->childCount(); ++a) {
        const TreeNode* article = sub->child(a);
        if (!markSelected(dialog, article->value(ColState)))
          continue;
        if (steps.cancelled())
          return;
        if (judge(next++, *article))
          AppendResult(*article, state.found);
      }
    }
  }
}

} // namespace

std::optional<SearchCriteria> CriteriaOf(const SearchDialog& dialog) {
  if (text::trimmed(dialog.text).empty())
    return std::nullopt;
  SearchCriteria criteria;
  criteria.mode = dialog.checkedMode;
  criteria.titlesOnly = dialog.searchInCaptions;
  criteria.wholeWords = dialog.wholeWords;
  criteria.caseSensitive = EffectiveCaseSensitive(dialog);
  criteria.phrase = dialog.text;
  if (criteria.mode != SearchMode::ExactPhrase) {
    criteria.words = SplitQuery(dialog.text);
    if (criteria.words.empty())
      return std::nullopt;
  }
  if (dialog.searchSameWords) {
    criteria.phrase = ReduceWordForm(criteria.phrase);
    for (auto& word : criteria.words)
      word = ReduceWordForm(word);
  }
  return criteria;
}

bool RunSearch(MainState& state, SearchDialog& dialog, Ui& ui, const TextMeasure& measure,
               unsigned threads) {
  if (text::trimmed(dialog.text).empty())
    return false;
  RememberPhrase(dialog.items, dialog.text);
  const std::optional<SearchCriteria> criteria = CriteriaOf(dialog);
  if (!criteria)
    return false;

  state.found.beginUpdate();
  state.tree.beginUpdate();
  if (dialog.searchInFounded) {
    ClearTreeList(dialog.foundCopy);
    for (int i = 0; i < state.found.topCount(); ++i)
      AppendResult(*state.found.top(i), dialog.foundCopy);
  }
  ClearTreeList(state.found);
  ui.progressOpen(kProgressCaption);
  ui.progressOuter(0, state.tree.topCount());
  dialog.enabled = false;

  if (state.tree.topCount() > 0) {
    HighlightState& highlight = state.search.highlight;
    highlight.enabled = !criteria->titlesOnly;
    highlight.words = criteria->mode == SearchMode::ExactPhrase
                          ? std::vector<std::string>{criteria->phrase}
                          : criteria->words;
    highlight.caseSensitive = criteria->caseSensitive;
    highlight.wholeWords = criteria->wholeWords;

    const bool inFound = dialog.searchInFounded && dialog.searchInFoundedEnabled;
    const ArticleMatcher matcher(*criteria, state.baseDir);
    if (!inFound && criteria->titlesOnly) {
      // A title is judged faster than it is handed to a matcher.
      searchTree(state, dialog, ui, [&](std::size_t, const TreeNode& article) {
        return matcher.MatchTitle(article.value(ColTitle));
      });
    } else {
      std::vector<MatchItem> items;
      if (inFound) {
        for (int i = 0; i < dialog.foundCopy.topCount(); ++i)
          items.push_back(itemOf(*dialog.foundCopy.top(i)));
      } else {
        forEachCandidate(state, dialog, [&](const TreeNode& a) { items.push_back(itemOf(a)); });
      }
      ParallelMatcher parallel(matcher, std::move(items),
                               threads == 0 ? ParallelMatcher::defaultThreads() : threads);
      if (inFound)
        searchInFound(state, dialog, ui, measure, parallel);
      else
        searchTree(state, dialog, ui,
                   [&](std::size_t n, const TreeNode&) { return parallel.matches(n); });
    }
  }

  dialog.searchInFoundedEnabled = !state.found.empty();
  if (!dialog.searchInFoundedEnabled)
    dialog.searchInFounded = false;
  dialog.enabled = true;
  ui.progressClose();
  FinishResults(state, ui);
  state.tree.endUpdate();
  state.found.endUpdate();
  ShowFoundedArticles(state);
  return true;
}

} // namespace ql::search
