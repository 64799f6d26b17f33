#include "core/commands/search/search_run.h"

#include "core/catalogue/parallel_parts.h"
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

// The articles of the checked categories, in the order a run meets them.
std::vector<const TreeNode*> checkedArticles(const MainState& state, const SearchDialog& dialog) {
  std::vector<const TreeNode*> articles;
  for (int c = 0; c < state.tree.topCount(); ++c) {
    const TreeNode* category = state.tree.top(c);
    if (categoryChecked(dialog, category->value(ColTitle)))
      for (const TreeNode* sub : category->children())
        articles.insert(articles.end(), sub->children().begin(), sub->children().end());
  }
  return articles;
}

enum Answer : unsigned char { kPassedOver, kCandidate, kMissed, kFound };

// Which articles a run looks at (by their mark) and, with `titles`, which
// of those it finds: judged in parts on all cores before the walk, which
// then takes the answers in order between events.
std::vector<unsigned char> judgeArticles(const std::vector<const TreeNode*>& articles,
                                         const SearchDialog& dialog, const ArticleMatcher* titles,
                                         unsigned threads) {
  constexpr std::size_t kArticlesPerPart = 2048;
  std::vector<unsigned char> answers(articles.size());
  RunInParts(articles.size(), PartsFor(articles.size(), kArticlesPerPart, threads),
             [&](unsigned, std::size_t from, std::size_t to) {
               for (std::size_t i = from; i < to; ++i) {
                 const TreeNode& article = *articles[i];
                 if (!markSelected(dialog, article.value(ColState)))
                   answers[i] = kPassedOver;
                 else if (titles == nullptr)
                   answers[i] = kCandidate;
                 else
                   answers[i] = titles->MatchTitle(article.value(ColTitle)) ? kFound : kMissed;
               }
             });
  return answers;
}

MatchItem itemOf(const TreeNode& node) {
  return {node.value(ColTitle), node.value(ColFileName)};
}

using Hits = std::vector<const TreeNode*>;

// Before each article: events, then Esc. The window shows the count label
// while it handles events; formatting it per hit costs more than judging a
// title, so it follows every few articles (the run's end sets the last).
class RunSteps {
public:
  RunSteps(MainState& state, Ui& ui, const Hits& hits) : state_(state), ui_(ui), hits_(hits) {}

  // True when the run must stop.
  bool cancelled() {
    const int found = static_cast<int>(hits_.size());
    if (++articles_ % kLabelEvery == 0 && found != labelled_) {
      labelled_ = found;
      state_.search.foundCountLabel = FoundCountText(labelled_);
    }
    ui_.processEvents();
    return ui_.cancelRequested();
  }

private:
  static constexpr int kLabelEvery = 16;
  MainState& state_;
  Ui& ui_;
  const Hits& hits_;
  int articles_ = 0;
  int labelled_ = 0; // the label before the first hit stays as it was
};

void searchInFound(MainState& state, SearchDialog& dialog, Ui& ui, const TextMeasure& measure,
                   ParallelMatcher& matcher, Hits& hits) {
  const int count = dialog.foundCopy.topCount();
  RunSteps steps(state, ui, hits);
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
      hits.push_back(item);
  }
}

// `judge(n, answer)` answers for the n-th article looked at, given its
// answer from judgeArticles.
template <typename Judge>
void searchTree(MainState& state, SearchDialog& dialog, Ui& ui,
                const std::vector<const TreeNode*>& articles,
                const std::vector<unsigned char>& answers, Hits& hits, Judge&& judge) {
  const int categories = state.tree.topCount();
  std::size_t at = 0;
  std::size_t next = 0;
  RunSteps steps(state, ui, hits);
  for (int c = 0; c < categories; ++c) {
    const TreeNode* category = state.tree.top(c);
    if (!categoryChecked(dialog, category->value(ColTitle)))
      continue;
    ui.progressOuter(c + 1, categories);
    ui.progressInner(0, category->childCount());
    ui.progressText(statusText(c + 1, categories), text::toUtf8(category->value(ColTitle)));
    for (int s = 0; s < category->childCount(); ++s) {
      ui.progressInner(s + 1, category->childCount());
      const std::size_t end = at + static_cast<std::size_t>(category->child(s)->childCount());
      for (; at < end; ++at) {
        if (answers[at] == kPassedOver)
          continue;
        if (steps.cancelled())
          return;
        if (judge(next++, answers[at]))
          hits.push_back(articles[at]);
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
    Hits found;
    for (int i = 0; i < state.found.topCount(); ++i)
      found.push_back(state.found.top(i));
    AppendResults(found, dialog.foundCopy);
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
    Hits hits;
    if (inFound) {
      std::vector<MatchItem> items;
      for (int i = 0; i < dialog.foundCopy.topCount(); ++i)
        items.push_back(itemOf(*dialog.foundCopy.top(i)));
      ParallelMatcher parallel(matcher, std::move(items),
                               threads == 0 ? ParallelMatcher::defaultThreads() : threads);
      searchInFound(state, dialog, ui, measure, parallel, hits);
    } else {
      const std::vector<const TreeNode*> articles = checkedArticles(state, dialog);
      const std::vector<unsigned char> answers =
          judgeArticles(articles, dialog, criteria->titlesOnly ? &matcher : nullptr, threads);
      if (criteria->titlesOnly) {
        searchTree(state, dialog, ui, articles, answers, hits,
                   [](std::size_t, unsigned char answer) { return answer == kFound; });
      } else {
        std::vector<MatchItem> items;
        for (std::size_t i = 0; i < articles.size(); ++i)
          if (answers[i] == kCandidate)
            items.push_back(itemOf(*articles[i]));
        ParallelMatcher parallel(matcher, std::move(items),
                                 threads == 0 ? ParallelMatcher::defaultThreads() : threads);
        searchTree(state, dialog, ui, articles, answers, hits,
                   [&](std::size_t n, unsigned char) { return parallel.matches(n); });
      }
    }
    AppendResults(hits, state.found);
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
