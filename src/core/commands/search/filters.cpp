/*
 * Fills the found list with the articles that pass a test, replacing what it held. RunFilter does
 * the walk, the progress display and the cancelling; the Show functions differ only in the test
 * they hand it. RandArticle first lists everything through Pointer and then draws from that list,
 * so it replaces the found list too.
 */
#include "core/commands/search/filters.h"

#include "core/catalogue/note_file.h"
#include "core/catalogue/tree_ops.h"
#include "core/catalogue/tree_select.h"
#include "core/commands/search/results.h"
#include "core/files/base_path.h"
#include "core/state/main_state.h"
#include "core/text/cp1251.h"
#include "core/text/title_key.h"

#include <string>
#include <utility>
#include <vector>

namespace ql::search {
namespace {

std::string statusText(int position, int maximum) {
  return std::to_string(position) + " из " + std::to_string(maximum);
}

} // namespace

// `passes` is called only during this call, so the callers' lambdas may capture their locals by
// reference. Both trees stay in update mode from the clearing until the results are finished, and
// the found list is shown after that.
void RunFilter(MainState& state, Ui& ui, const std::function<bool(const TreeNode&)>& passes) {
  state.found.beginUpdate();
  state.tree.beginUpdate();
  ClearTreeList(state.found);
  ui.progressOpen(kProgressCaption);
  const int categories = state.tree.topCount();
  ui.progressOuter(0, categories);
  state.search.highlight.enabled = false;
  bool cancelled = false;
  // Pointers into the tree, held while processEvents runs: the nodes must stay in place until the
  // hits are appended.
  std::vector<const TreeNode*> hits;
  for (int c = 0; c < categories && !cancelled; ++c) {
    const TreeNode* category = state.tree.top(c);
    ui.progressOuter(c + 1, categories);
    ui.progressInner(0, category->childCount());
    ui.progressText(statusText(c + 1, categories), text::toUtf8(category->value(ColTitle)));
    for (int s = 0; s < category->childCount() && !cancelled; ++s) {
      const TreeNode* sub = category->child(s);
      ui.progressInner(s + 1, category->childCount());
      for (int a = 0; a < sub->childCount(); ++a) {
        ui.processEvents();
        // Asked before each article, right after the events that can bring the request. The flag
        // also ends the two outer loops; hits gathered so far are still appended and shown.
        if (ui.cancelRequested()) {
          cancelled = true;
          break;
        }
        if (passes(*sub->child(a)))
          hits.push_back(sub->child(a));
      }
    }
  }
  AppendResultsInOrder(state.tree, std::move(hits), state.found);
  ui.progressClose();
  FinishResults(state, ui);
  state.tree.endUpdate();
  state.found.endUpdate();
  ShowFoundedArticles(state);
}

bool FiltersEnabled(const MainState& state) {
  return state.tree.topCount() > 0;
}

void ShowArticlesByMark(MainState& state, Ui& ui, int tag) {
  std::string mark;
  switch (tag) {
  case 1:
    mark = kMarkFavorite;
    break;
  case 2:
    mark = kMarkNew;
    break;
  case 3:
    mark = kMarkRead;
    break;
  // The mark stays empty, which selects articles without a mark. Tags outside 0 to 3 take every
  // article, whatever its mark.
  case 0:
    break;
  default:
    RunFilter(state, ui, [](const TreeNode&) { return true; });
    return;
  }
  RunFilter(state, ui, [&mark](const TreeNode& a) { return a.value(ColState) == mark; });
}

void Pointer(MainState& state, Ui& ui) {
  ShowArticlesByMark(state, ui, kAllMarksTag);
}

void ShowArticlesByNote(MainState& state, Ui& ui, bool withNote) {
  RunFilter(state, ui, [&](const TreeNode& a) {
    std::error_code error;
    // With the error code, a note that is missing or cannot be examined counts as no note instead
    // of throwing. The disk is asked once per article.
    return std::filesystem::is_regular_file(NoteFileName(state.baseDir, a.value(ColFileName)),
                                            error) == withNote;
  });
}

void ShowArticlesByViewed(MainState& state, Ui& ui, bool viewed) {
  const std::string wanted = viewed ? std::string(kViewed) : std::string();
  // Unviewed means an empty value, so an article with some other text in this column passes
  // neither filter.
  RunFilter(state, ui, [&wanted](const TreeNode& a) { return a.value(ColLook) == wanted; });
}

std::optional<std::filesystem::path> RandArticle(MainState& state, Ui& ui, RandomSource& random) {
  // Kept so that the left page is the same after the run, whatever page the filter turns to.
  const LeftPage page = state.search.page;
  Pointer(state, ui);
  std::optional<std::filesystem::path> location;
  // After a cancelled run the draw is among the articles gathered until then; with none, the
  // result is empty. The pick is used directly as an index, so it must lie from 0 to topCount() -
  // 1.
  if (!state.found.empty()) {
    random.reseedFromClock();
    const int index = random.pick(state.found.topCount());
    location = files::resolveInBase(state.baseDir, state.found.top(index)->value(ColFileName));
  }
  state.search.page = page;
  return location;
}

} // namespace ql::search
