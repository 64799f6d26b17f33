/*
 * Downloads the pending articles of an update and places them in the tree. Each article's linked
 * files are requested first, then its page; it then waits in `unplaced` until the client reports
 * those bodies in place on disk. PlaceFetchedArticles moves the ready ones into the tree and the
 * result list, removes them from the pending list and cleans their pages. Failures and cancel
 * requests are recorded in the run's outcome, and articles not placed stay pending.
 */
#include "core/commands/update/fetch_articles.h"

#include "core/catalogue/tree_ops.h"
#include "core/commands/catalogue/add_nodes.h"
#include "core/commands/search/results.h"
#include "core/files/atomic_file.h"
#include "core/state/main_state.h"
#include "core/text/cp1251.h"
#include "core/text/lines.h"
#include "core/text/title_key.h"
#include "core/update/clean_page.h"
#include "core/update/list_names.h"

#include <algorithm>

namespace ql::update {
namespace {

inline constexpr const char* kNewMark = "2";

// Places the fetched article (or finds its node) and shows it in the result
// list; on the tree's thread.
void placeArticle(FetchRun& fetch, const PendingArticle& article) {
  // The lambda holds references to this call's arguments, so it must have finished when
  // onTreeThread returns.
  fetch.view.onTreeThread([&] {
    MainState& state = fetch.state;
    TreeNode* node = FindArticleByFile(state.tree, article.fileName);
    // An article already in the tree is reused, not added twice. If none can be added either, the
    // node stays null and the result list is left alone.
    if (node == nullptr)
      node = AddArticleByPath(state, article.title, article.subCategory, true, kNewMark,
                              article.fileName, article.category);
    if (node != nullptr) {
      search::AppendResult(*node, state.found, state.search.foundCountLabel);
      // AppendResult puts the row at the end, so the list is sorted again after each article.
      SortTree(state.found);
    }
  });
}

template <typename List, typename Match> void eraseFirst(List& list, Match match) {
  const auto found = std::find_if(list.begin(), list.end(), match);
  if (found != list.end())
    list.erase(found);
}

bool cancelled(FetchRun& fetch) {
  if (!fetch.view.checkCancel())
    return false;
  fetch.run.outcome = UpdateOutcome::Cancelled;
  return true;
}

} // namespace

bool FetchListedFile(FetchRun& fetch, std::string_view name) {
  const std::filesystem::path target = fetch.folder.pathOf(name);
  const std::string address = BaseAddress(fetch.settings.siteUrl, name);
  fetch.view.currentFile(target.filename().string());
  // An empty target means the name has no place in the folder; it is refused before folders are
  // made or a request is sent.
  const bool ready = !target.empty() && fetch.folder.makeFoldersFor(name);
  if (ready)
    fetch.folder.fetching(name);
  if (!ready || !fetch.http.downloadDeferred(address, target, fetch.view)) {
    fetch.run.outcome = UpdateOutcome::FetchFailed;
    fetch.run.failedAddress = address;
    return false;
  }
  // Counts accepted downloads only, to stay comparable with the client's deferredPlaced.
  ++fetch.deferred;
  return true;
}

namespace {

// The files of the first pending article not fetched yet; true when they
// all came, and the article then waits in `unplaced`.
bool fetchFiles(FetchRun& fetch) {
  PendingLists& pending = fetch.run.pending;
  // Fetched articles stay at the head of the pending list until placed, so the size of `unplaced`
  // is the index of the next one to fetch. The caller must make sure there is one.
  const PendingArticle article = pending.articles[fetch.unplaced.size()];
  const std::string& file = article.fileName;
  if (article.missingFiles > 0) {
    // The paths are copied out because the loop below erases from pending.files as it goes.
    std::vector<std::string> scratch;
    for (const LinkedFileLine& linked : pending.files)
      if (linked.articleFile == file)
        scratch.push_back(linked.linkedPath);
    while (!scratch.empty()) {
      if (cancelled(fetch))
        return false;
      const std::string path = scratch.front();
      // A failed download leaves the file as it was: no partial body to delete.
      if (!FetchListedFile(fetch, path))
        return false;
      ++fetch.run.filesFetched;
      // Removed one by one after each accepted download, so a run stopped midway leaves only the
      // paths still to be requested.
      eraseFirst(pending.files, [&](const LinkedFileLine& linked) {
        return linked.articleFile == file && linked.linkedPath == path;
      });
      scratch.erase(scratch.begin());
    }
  }
  if (cancelled(fetch))
    return false;
  // The page comes after its linked files, and is skipped if the folder already holds it.
  if (!fetch.folder.holdsFile(file) && !FetchListedFile(fetch, file))
    return false;
  // The count so far marks the article's last body. If its files were bodies 4, 5 and 6, it is
  // stored with 6 and is ready once deferredPlaced reaches 6.
  fetch.unplaced.emplace_back(article, fetch.deferred);
  return true;
}

} // namespace

bool FetchNextArticle(FetchRun& fetch) {
  return fetchFiles(fetch) && PlaceFetchedArticles(fetch, true);
}

void FetchAllArticles(FetchRun& fetch) {
  PendingLists& pending = fetch.run.pending;
  // Taken once, because placing articles shrinks the pending list during the loop.
  const int maximum = static_cast<int>(pending.articles.size());
  while (fetch.unplaced.size() < pending.articles.size()) {
    if (cancelled(fetch) || !fetchFiles(fetch) || !PlaceFetchedArticles(fetch, false))
      break;
    // Counts fetched articles, placed or not: with a maximum of 10, 7 still pending and 2 of those
    // unplaced, the position is 10 - (7 - 2) = 5.
    const int position =
        maximum - static_cast<int>(pending.articles.size() - fetch.unplaced.size());
    fetch.view.overall(position, maximum);
    fetch.view.articleCount(position, maximum);
  }
  // Also after a failure or a cancel request: what came is kept.
  if (PlaceFetchedArticles(fetch, true) && pending.articles.empty())
    fetch.run.outcome = UpdateOutcome::AllFetched;
}

bool PlaceFetchedArticles(FetchRun& fetch, bool wait) {
  // A failure here does not end the call: the articles whose bodies did arrive are still placed
  // below.
  const bool ok = !wait || fetch.http.placeDeferred();
  const std::uint64_t placed = fetch.http.deferredPlaced();
  std::size_t ready = 0;
  // The stored counts never fall along the list, so the first one above `placed` ends the scan.
  // Counts 3, 5, 9 with 5 placed give two ready articles.
  while (ready < fetch.unplaced.size() && fetch.unplaced[ready].second <= placed)
    ++ready;
  for (std::size_t i = 0; i < ready; ++i) {
    const PendingArticle& article = fetch.unplaced[i].first;
    placeArticle(fetch, article);
    eraseFirst(fetch.run.pending.articles,
               [&](const PendingArticle& entry) { return entry.fileName == article.fileName; });
    // Cleaning reads the page from disk, so it has to wait until the body is in place.
    CleanDownloadedPage(fetch.folder.pathOf(article.fileName));
    ++fetch.run.articlesFetched;
  }
  // Erased only after the loop, which holds references into this vector.
  fetch.unplaced.erase(fetch.unplaced.begin(),
                       fetch.unplaced.begin() + static_cast<std::ptrdiff_t>(ready));
  if (ok)
    return true;
  fetch.run.outcome = UpdateOutcome::FetchFailed;
  if (!fetch.unplaced.empty())
    fetch.run.failedAddress =
        BaseAddress(fetch.settings.siteUrl, fetch.unplaced.front().first.fileName);
  // Drops only the waiting entries; the articles themselves are still in the pending list for a
  // later run.
  fetch.unplaced.clear();
  return false;
}

void CleanDownloadedPage(const std::filesystem::path& path) {
  if (text::trimmed(path.string()).empty())
    return;
  const auto bytes = files::readWholeFile(path);
  if (!bytes)
    return;
  const std::string cleaned = text::joinLinesCrLf(CleanPageLines(SplitListLines(*bytes)));
  // A page that is clean already keeps its file: no write for nothing.
  if (cleaned != *bytes)
    files::writeFileAtomically(path, cleaned);
}

} // namespace ql::update
