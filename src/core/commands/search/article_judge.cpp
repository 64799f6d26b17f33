#include "core/commands/search/article_judge.h"

#include "core/catalogue/parallel_parts.h"
#include "core/catalogue/tree_ops.h"
#include "core/search/match.h"
#include "core/text/title_key.h"

#include <algorithm>

namespace ql::search {
namespace {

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

// How far ahead of the article judged its node, then its values, are
// asked for: far enough to arrive in time, the node before its values.
constexpr std::size_t kNodesAhead = 16;
constexpr std::size_t kValuesAhead = 8;

} // namespace

bool CategoryChecked(const SearchDialog& dialog, std::string_view title) {
  for (const auto& entry : dialog.cats)
    if (text::sameTextIgnoringCase(entry.caption, title))
      return entry.checked;
  return false;
}

ArticleJudge::ArticleJudge(const TreeList& tree, const SearchDialog& dialog,
                           const ArticleMatcher* titles, int sortColumn, bool ascending,
                           unsigned threads)
    : dialog_(dialog), titles_(titles), sortColumn_(titles != nullptr ? sortColumn : -1),
      ascending_(ascending) {
  std::size_t at = 0;
  for (int c = 0; c < tree.topCount(); ++c) {
    const TreeNode* category = tree.top(c);
    if (!CategoryChecked(dialog, category->value(ColTitle)))
      continue;
    for (const TreeNode* sub : category->children()) {
      subs_.push_back(sub);
      starts_.push_back(at);
      at += static_cast<std::size_t>(sub->childCount());
    }
  }
  starts_.push_back(at);
  answers_.resize(at);
  // Small parts: the last to start ends sooner. On many cores they also
  // keep a part's texts (72 bytes a found title) below the size from which
  // the allocator maps a block of its own, which a fresh process faults in
  // and unmaps again for every part.
  constexpr std::size_t kArticlesPerPart = 1024;
  parts_.resize(PartsFor(at, kArticlesPerPart, threads));
  std::vector<JobStep> steps{{[this] { return static_cast<unsigned>(parts_.size()); },
                              [this](unsigned part) { judge(part); }}};
  if (sortColumn_ >= 0) {
    ungrouped_ = std::make_unique<std::atomic<bool>[]>(parts_.size());
    order_ = std::make_unique<TextOrderSteps>([this] { return textsBefore(count()); }, ascending,
                                              threads);
    order_->appendTo(steps);
  }
  job_ = std::make_unique<BackgroundSteps>(std::move(steps));
  // While the workers judge: the order's splitters, from all titles looked
  // at, so that each part groups its found ones while they are at hand.
  if (order_ != nullptr)
    order_->presetSplitters(
        at,
        [this](std::size_t i) {
          return TextToOrder(articleAt(i).value(sortColumn_), nullptr).leading;
        },
        parts_.size());
}

std::size_t ArticleJudge::subOf(std::size_t i) const {
  // The last subcategory that starts at or before `i` holds it.
  return static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end() - 1, i) -
                                  starts_.begin() - 1);
}

const TreeNode& ArticleJudge::articleAt(std::size_t i) const {
  const std::size_t s = subOf(i);
  return *subs_[s]->child(static_cast<int>(i - starts_[s]));
}

void ArticleJudge::judge(unsigned index) {
  const std::size_t from = partStart(index);
  const std::size_t to = partStart(index + 1);
  if (from >= to)
    return;
  // Filled here and moved in at the end: neighbouring parts share cache
  // lines, and other threads fill theirs meanwhile.
  Part part;
  if (sortColumn_ >= 0)
    part.texts.reserve(to - from);
  else
    part.picked.reserve(to - from);
  for (std::size_t i = from, s = subOf(from); i < to; ++s) {
    const auto articles = subs_[s]->children();
    for (std::size_t k = i - starts_[s]; k < articles.size() && i < to; ++k, ++i) {
      if (k + kNodesAhead < articles.size())
        __builtin_prefetch(articles[k + kNodesAhead]);
      if (k + kValuesAhead < articles.size())
        articles[k + kValuesAhead]->prefetchValues();
      const TreeNode& article = *articles[k];
      unsigned char answer = kCandidate;
      const std::string_view mark = article.value(ColState);
      if (!markSelected(dialog_, mark))
        answer = kPassedOver;
      else if (titles_ != nullptr)
        answer = titles_->MatchTitle(article.value(ColTitle)) ? kFound : kMissed;
      answers_[i] = answer;
      if (answer != kCandidate && answer != kFound)
        continue;
      // Found ones are appended sharing their values; marked here, and
      // their values read with the text to order, while the node is at
      // hand: the thread that appends them never reads the node.
      if (answer == kFound)
        article.markValuesShared();
      const std::int32_t icon = MarkImageIndex(mark);
      if (sortColumn_ >= 0) {
        part.texts.emplace_back(article.value(sortColumn_), &article, icon);
      } else
        part.picked.push_back({&article, icon});
    }
  }
  const bool grouped = order_ == nullptr || order_->groupPiece(index, part.texts);
  // The texts stay where they are: a moved vector keeps its elements.
  parts_[index] = std::move(part);
  if (!grouped)
    ungrouped_[index].store(true, std::memory_order_release);
  if (order_ != nullptr)
    groupLeftOvers();
}

void ArticleJudge::groupLeftOvers() {
  if (!order_->splittersSet())
    return;
  for (std::size_t p = 0; p < parts_.size(); ++p)
    if (ungrouped_[p].load(std::memory_order_relaxed) &&
        ungrouped_[p].exchange(false, std::memory_order_acquire))
      order_->groupPiece(p, parts_[p].texts);
}

void ArticleJudge::waitForPartOf(std::size_t i) {
  while (i >= readyEnd_) {
    job_->waitFor(nextPart_);
    readyEnd_ = partStart(++nextPart_);
  }
}

std::vector<const TreeNode*> ArticleJudge::candidates() {
  job_->finish();
  std::vector<const TreeNode*> all;
  for (const Part& part : parts_)
    for (const OrderedNode& picked : part.picked)
      all.push_back(picked.node);
  return all;
}

std::size_t ArticleJudge::picksBefore(std::size_t index, std::size_t met) const {
  const Part& part = parts_[index];
  const std::size_t from = partStart(index);
  const std::size_t to = partStart(index + 1);
  if (met >= to)
    return sortColumn_ >= 0 ? part.texts.size() : part.picked.size();
  // Only the part a cancelled run stopped in is counted through.
  std::size_t picks = 0;
  for (std::size_t i = from; i < met; ++i)
    picks += answers_[i] == kFound || answers_[i] == kCandidate ? 1 : 0;
  return picks;
}

TextOrderSteps::Pieces ArticleJudge::textsBefore(std::size_t met) const {
  TextOrderSteps::Pieces pieces;
  for (std::size_t p = 0; p < parts_.size(); ++p)
    pieces.emplace_back(parts_[p].texts.data(), picksBefore(p, met));
  return pieces;
}

std::vector<OrderedNode> ArticleJudge::foundInOrder(std::size_t met) {
  job_->finish();
  if (sortColumn_ >= 0)
    return met >= count() ? order_->take() : StableTextOrder(textsBefore(met), ascending_);
  std::vector<OrderedNode> found;
  for (std::size_t p = 0; p < parts_.size(); ++p)
    found.insert(found.end(), parts_[p].picked.begin(),
                 parts_[p].picked.begin() + static_cast<std::ptrdiff_t>(picksBefore(p, met)));
  return found;
}

} // namespace ql::search
