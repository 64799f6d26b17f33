/*
 * Runs the search dialog's query and fills the result list. CriteriaOf turns the dialog into
 * criteria; RunSearch then goes either over a copy of the previous results or over the checked
 * categories of the tree. The walk on the calling thread drives progress, events and Esc, while
 * titles are judged by ArticleJudge and file contents by ParallelMatcher. Both are asked by index,
 * so the walk must count articles exactly as their lists were built. A cancelled run keeps the
 * hits met so far.
 */
#include "core/commands/search/search_run.h"

#include "core/catalogue/parallel_parts.h"
#include "core/catalogue/tree_ops.h"
#include "core/catalogue/tree_select.h"
#include "core/commands/catalogue/move_nodes.h"
#include "core/commands/search/article_judge.h"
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

MatchItem itemOf(const TreeNode& node) {
  return {node.value(ColTitle), node.value(ColFileName)};
}

using Hits = std::vector<const TreeNode*>;

// Before each article: events, then Esc. The window shows the count label
// while it handles events; it follows every few articles (the run's end
// sets the last).
class RunSteps {
public:
  RunSteps(MainState& state, Ui& ui) : state_(state), ui_(ui) {}

  // True when the run must stop; `found` so far.
  bool cancelled(std::size_t found) {
    // The label changes on every 64th article, and only if the count has moved. With 3 hits by
    // article 10, it shows 3 from the 64th call on.
    if (++articles_ % kLabelEvery == 0 && found != labelled_) {
      labelled_ = found;
      SetFoundCountText(state_.search.foundCountLabel, static_cast<int>(labelled_));
    }
    // Events come first, so an Esc already waiting in the queue can stop the run at this very
    // article.
    ui_.processEvents();
    return ui_.cancelRequested();
  }

private:
  static constexpr int kLabelEvery = 64;
  MainState& state_;
  Ui& ui_;
  int articles_ = 0;
  std::size_t labelled_ = 0; // the label before the first hit stays as it was
};

void searchInFound(MainState& state, SearchDialog& dialog, Ui& ui, const TextMeasure& measure,
                   ParallelMatcher& matcher, Hits& hits) {
  // The matcher's items must come from this same foundCopy in the same order, as RunSearch builds
  // them: row i is asked about as item i.
  const int count = dialog.foundCopy.topCount();
  RunSteps steps(state, ui);
  for (int i = 0; i < count; ++i) {
    const TreeNode* item = dialog.foundCopy.top(i);
    ui.progressOuter(i + 1, count);
    ui.progressInner(i + 1, count);
    // Measuring and converting a title for each row is work the window may not want, so it is
    // asked first.
    if (ui.progressTextWanted())
      ui.progressText(statusText(i + 1, count),
                      text::toUtf8(FitTextToWidth(std::string(item->value(ColTitle)),
                                                  measure.progressTextWidth(), measure)));
    // Stops before row i is judged: the hits then cover rows 0 to i-1.
    if (steps.cancelled(hits.size()))
      return;
    if (matcher.matches(static_cast<std::size_t>(i)))
      hits.push_back(item);
  }
}

// Walks the checked categories with the run's progress and steps; `take(n,
// answer)` is told of the n-th article looked at and says whether it was
// found. Gives how many articles the run met.
template <typename Take>
std::size_t walkTree(MainState& state, SearchDialog& dialog, Ui& ui, ArticleJudge& judge,
                     Take&& take) {
  const int categories = state.tree.topCount();
  // Two counters run side by side. `at` numbers all the articles of the checked categories and
  // indexes the judge; `next` numbers only those not passed over and is what `take` gets. With
  // three articles and the second passed over, `at` goes 0, 1, 2 while `take` is told 0 and 1.
  std::size_t at = 0;
  std::size_t next = 0;
  std::size_t found = 0;
  RunSteps steps(state, ui);
  for (int c = 0; c < categories; ++c) {
    const TreeNode* category = state.tree.top(c);
    // A skipped category does not move `at`, so the judge's numbering has to leave out the same
    // categories.
    if (!CategoryChecked(dialog, category->value(ColTitle)))
      continue;
    ui.progressOuter(c + 1, categories);
    ui.progressInner(0, category->childCount());
    ui.progressText(statusText(c + 1, categories), text::toUtf8(category->value(ColTitle)));
    for (int s = 0; s < category->childCount(); ++s) {
      ui.progressInner(s + 1, category->childCount());
      // One past the subcategory's last article: with `at` at 5 and three children, articles 5, 6
      // and 7 are visited. An empty subcategory gives end == at and no visit.
      const std::size_t end = at + static_cast<std::size_t>(category->child(s)->childCount());
      for (; at < end; ++at) {
        const unsigned char answer = judge.answer(at);
        if (answer == kPassedOver)
          continue;
        // The article at `at` has not been taken yet, so the returned value bounds exactly those
        // that were dealt with.
        if (steps.cancelled(found))
          return at;
        if (take(next++, answer))
          ++found;
      }
    }
  }
  return at;
}

// Over the checked categories of the tree: appends the hits in the result
// list's order.
void searchTree(MainState& state, SearchDialog& dialog, Ui& ui, const ArticleMatcher& matcher,
                bool titlesOnly, unsigned threads) {
  const ListOrder order = SortOrderOf(state.found);
  // The judge can prepare the order only for a text sort on one of the columns a result holds. For
  // another sort -1 is passed, and the hits are sorted afterwards.
  const int sortColumn = order.column < kColumnCount && order.byText ? order.column : -1;
  // Without a matcher the judge only separates candidates from passed-over articles; the contents
  // are matched further down.
  ArticleJudge judge(state.tree, dialog, titlesOnly ? &matcher : nullptr, sortColumn, order.up,
                     threads);
  if (titlesOnly) {
    // The judge's answer already settles a title search, so the walk only counts hits and finds
    // where the run stopped; foundInOrder then takes the hits up to there.
    const std::size_t met =
        walkTree(state, dialog, ui, judge,
                 [](std::size_t, unsigned char answer) { return answer == kFound; });
    const std::vector<OrderedNode> found = judge.foundInOrder(met);
    // With a usable sort column the judged articles are already in list order and go in directly;
    // otherwise the nodes alone are taken out and sorted.
    if (sortColumn >= 0) {
      AppendResults(state.tree, found, state.found);
      return;
    }
    Hits hits;
    for (const OrderedNode& article : found)
      hits.push_back(article.node);
    AppendResultsInOrder(state.tree, std::move(hits), state.found);
    return;
  }
  // Has to hold the articles the walk does not pass over, in walk order: its index n picks both
  // the matcher's answer and the node to append.
  const Hits candidates = judge.candidates();
  std::vector<MatchItem> items;
  items.reserve(candidates.size());
  for (const TreeNode* article : candidates)
    items.push_back(itemOf(*article));
  ParallelMatcher parallel(matcher, std::move(items),
                           threads == 0 ? ParallelMatcher::defaultThreads() : threads);
  Hits hits;
  walkTree(state, dialog, ui, judge, [&](std::size_t n, unsigned char) {
    if (!parallel.matches(n))
      return false;
    hits.push_back(candidates[n]);
    return true;
  });
  AppendResultsInOrder(state.tree, std::move(hits), state.found);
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
    // A text that is not blank can still split into no words at all, which leaves nothing to
    // search for in the word modes.
    if (criteria.words.empty())
      return std::nullopt;
  }
  // The phrase is reduced along with the words, since the exact mode has only the phrase to go by.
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
  // The judging's workers sleep since the last job; waking takes longer
  // than what comes before the job.
  WorkerPool::shared().wake();
  // Remembered before the criteria are checked, so a phrase without a usable word enters the
  // history too.
  RememberPhrase(dialog.items, dialog.text);
  const std::optional<SearchCriteria> criteria = CriteriaOf(dialog);
  if (!criteria)
    return false;

  // Opened only after the last early return: the endUpdate calls at the bottom are then reached on
  // every normal path.
  state.found.beginUpdate();
  state.tree.beginUpdate();
  if (dialog.searchInFounded) {
    // The previous results must be copied before state.found is cleared below, as they are what
    // the new run searches.
    ClearTreeList(dialog.foundCopy);
    Hits found;
    for (int i = 0; i < state.found.topCount(); ++i)
      found.push_back(state.found.top(i));
    AppendResults(state.found, found, dialog.foundCopy);
  }
  ClearTreeList(state.found);
  ui.progressOpen(kProgressCaption);
  ui.progressOuter(0, state.tree.topCount());
  // The run handles events at each article, so the dialog is marked disabled until the walk is
  // over.
  dialog.enabled = false;

  if (state.tree.topCount() > 0) {
    HighlightState& highlight = state.search.highlight;
    // OpenFoundArticle reads this state later: after a title-only search it opens the article
    // itself, without a marked copy.
    highlight.enabled = !criteria->titlesOnly;
    // An exact phrase is marked as one unit, so it becomes the only entry in the list.
    highlight.words = criteria->mode == SearchMode::ExactPhrase
                          ? std::vector<std::string>{criteria->phrase}
                          : criteria->words;
    highlight.caseSensitive = criteria->caseSensitive;
    highlight.wholeWords = criteria->wholeWords;

    const bool inFound = dialog.searchInFounded && dialog.searchInFoundedEnabled;
    const ArticleMatcher matcher(*criteria, state.baseDir);
    if (inFound) {
      std::vector<MatchItem> items;
      for (int i = 0; i < dialog.foundCopy.topCount(); ++i)
        items.push_back(itemOf(*dialog.foundCopy.top(i)));
      ParallelMatcher parallel(matcher, std::move(items),
                               threads == 0 ? ParallelMatcher::defaultThreads() : threads);
      Hits hits;
      searchInFound(state, dialog, ui, measure, parallel, hits);
      AppendResultsInOrder(dialog.foundCopy, std::move(hits), state.found);
    } else {
      searchTree(state, dialog, ui, matcher, criteria->titlesOnly, threads);
    }
  }

  // Searching within results needs results: after an empty run the option is switched off and
  // unchecked, and the next run goes over the tree.
  dialog.searchInFoundedEnabled = !state.found.empty();
  if (!dialog.searchInFoundedEnabled)
    dialog.searchInFounded = false;
  dialog.enabled = true;
  ui.progressClose();
  // The progress window is closed by now, so the nothing-found box does not appear over a running
  // display.
  FinishResults(state, ui);
  state.tree.endUpdate();
  state.found.endUpdate();
  ShowFoundedArticles(state);
  return true;
}

} // namespace ql::search
