/*
 * Runs an update in three steps: two list files are downloaded into the base folder, compared with
 * the tree, and what is still missing goes to FetchAllArticles. One UpdateRun collects the result;
 * the helpers write to it through FetchRun, so an early return already carries its outcome. Cancel
 * requests are taken at the start of steps 2 and 3. The caller passes the finished run to
 * ReportUpdateOutcome for the closing message.
 */
#include "core/commands/update/online_update.h"

#include "core/catalogue/tree_select.h"
#include "core/commands/search/results.h"
#include "core/commands/update/fetch_articles.h"
#include "core/files/atomic_file.h"
#include "core/files/atomic_leftovers.h"
#include "core/state/main_state.h"
#include "core/update/list_names.h"

namespace ql::update {
namespace {

inline constexpr int kListsFailedTopic = 86;
inline constexpr int kNothingPendingTopic = 87;
inline constexpr int kAllFetchedTopic = 84;

// Shows the file name before the transfer starts. On failure it fills in the outcome and the
// address, so the caller only has to return the run.
bool downloadList(FetchRun& fetch, const char* listFile) {
  const std::string address = ListAddress(fetch.settings.siteUrl, listFile);
  fetch.view.currentFile(listFile);
  if (fetch.http.download(address, fetch.state.baseDir / listFile, fetch.view))
    return true;
  fetch.run.outcome = UpdateOutcome::ListsFailed;
  fetch.run.failedAddress = address;
  return false;
}

// A list that cannot be read counts as an empty one, so the run goes on with no lines from it.
std::string readList(const MainState& state, const char* listFile) {
  return files::readWholeFile(state.baseDir / listFile).value_or(std::string());
}

void reportSkipped(FetchRun& fetch, const char* listFile, const std::vector<SkippedLine>& lines) {
  for (const SkippedLine& line : lines)
    fetch.view.skippedLine(listFile, line);
  fetch.run.skippedLines += static_cast<int>(lines.size());
}

// The comparison is case-sensitive: "a.html" matches, "a.HTML" does not. The two lists are matched
// by their exact names.
bool ourPageOrList(std::string_view target) {
  for (const char* extension : {".html", ".htm", ".shtml", ".shtm", ".xml", ".mht"})
    if (target.ends_with(extension))
      return true;
  return target == kNewArticlesFile || target == kLinkedFilesFile;
}

bool anyTarget(std::string_view) {
  return true;
}

} // namespace

UpdateRun RunOnlineUpdate(MainState& state, HttpClient& http, UpdateView& view,
                          const UpdateSettings& settings) {
  UpdateRun run;
  UpdateFolder folder(state.baseDir);
  FetchRun fetch{state, http, view, settings, folder, run};

  view.step(1);
  view.openHome();
  // The second list is not requested when the first one fails, so failedAddress names the list
  // that stopped the run.
  if (!downloadList(fetch, kNewArticlesFile) || !downloadList(fetch, kLinkedFilesFile))
    return run;

  view.step(2);
  if (view.checkCancel()) {
    run.outcome = UpdateOutcome::Cancelled;
    return run;
  }
  const NewArticlesList articles = ReadNewArticlesList(readList(state, kNewArticlesFile), folder);
  const LinkedFilesList linked = ReadLinkedFilesList(readList(state, kLinkedFilesFile), folder);
  reportSkipped(fetch, kLinkedFilesFile, linked.skipped);
  reportSkipped(fetch, kNewArticlesFile, articles.skipped);
  // The work captures locals by reference. This holds because onTreeThread waits for it, and for
  // the same reason run.pending is complete when it is counted below.
  view.onTreeThread([&] {
    run.pending =
        CompareWithArchive(state.tree, folder, articles, linked,
                           [&](int position, int maximum) { view.overall(position, maximum); });
  });
  const int pendingCount = static_cast<int>(run.pending.articles.size());
  view.overall(0, pendingCount);
  view.articleCount(0, pendingCount);
  if (pendingCount == 0) {
    run.outcome = UpdateOutcome::NothingPending;
    return run;
  }

  view.step(3);
  if (view.checkCancel()) {
    run.outcome = UpdateOutcome::Cancelled;
    return run;
  }
  // The lists came in place at once: every deferred body counts from here.
  fetch.deferred = http.deferredPlaced();
  // The outcome still has its initial value, NothingPending, at this point; the result of the
  // fetch reaches the caller through fetch.run.
  FetchAllArticles(fetch);
  return run;
}

void ReportUpdateOutcome(const UpdateRun& run, Ui& ui) {
  switch (run.outcome) {
  case UpdateOutcome::ListsFailed:
    ui.message(MessageKind::Warning, "Не получилось загрузить информацию о наличии новых статей!",
               MessageButtons::Ok, kListsFailedTopic);
    break;
  case UpdateOutcome::NothingPending:
    ui.message(MessageKind::Information, "Среди новых статей нет незагруженных!",
               MessageButtons::Ok, kNothingPendingTopic);
    break;
  case UpdateOutcome::AllFetched:
    ui.message(MessageKind::Information, "Все новые статьи были загружены!", MessageButtons::Ok,
               kAllFetchedTopic);
    break;
  case UpdateOutcome::FetchFailed:
  case UpdateOutcome::Cancelled:
    break;
  }
}

// The old results are cleared and the label is set to zero before the list is shown, so it opens
// empty.
void StartUpdateResults(MainState& state) {
  ClearTreeList(state.found);
  state.search.foundCountLabel = search::FoundCountText(0);
  search::ShowFoundedArticles(state);
}

int RemoveDownloadLeftovers(const std::filesystem::path& baseDir) {
  // The result is the sum of the three folders' counts.
  return files::RemoveAtomicWriteLeftovers(baseDir, true, ourPageOrList) +
         files::RemoveAtomicWriteLeftovers(baseDir / "images", false, anyTarget) +
         files::RemoveAtomicWriteLeftovers(baseDir / "archives", false, anyTarget);
}

} // namespace ql::update
