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
  fetch.view.onTreeThread([&] {
    MainState& state = fetch.state;
    TreeNode* node = FindArticleByFile(state.tree, article.fileName);
    if (node == nullptr)
      node = AddArticleByPath(state, article.title, article.subCategory, true, kNewMark,
                              article.fileName, article.category);
    if (node != nullptr) {
      search::AppendResult(*node, state.found, state.search.foundCountLabel);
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
  if (target.empty() || !fetch.folder.makeFoldersFor(name) ||
      !fetch.http.download(address, target, fetch.view)) {
    fetch.run.outcome = UpdateOutcome::FetchFailed;
    fetch.run.failedAddress = address;
    return false;
  }
  return true;
}

bool FetchNextArticle(FetchRun& fetch) {
  PendingLists& pending = fetch.run.pending;
  const PendingArticle article = pending.articles.front();
  const std::string& file = article.fileName;
  bool ok = true;
  if (article.missingFiles > 0) {
    std::vector<std::string> scratch;
    for (const LinkedFileLine& linked : pending.files)
      if (linked.articleFile == file)
        scratch.push_back(linked.linkedPath);
    while (!scratch.empty()) {
      if (cancelled(fetch))
        return false;
      const std::string path = scratch.front();
      // A failed download leaves the file as it was: no partial body to delete.
      if (!FetchListedFile(fetch, path)) {
        ok = false;
        break;
      }
      ++fetch.run.filesFetched;
      eraseFirst(pending.files, [&](const LinkedFileLine& linked) {
        return linked.articleFile == file && linked.linkedPath == path;
      });
      scratch.erase(scratch.begin());
    }
  }
  if (cancelled(fetch))
    return false;
  if (ok && !fetch.folder.holdsFile(file))
    ok = FetchListedFile(fetch, file);
  if (!ok)
    return false;
  placeArticle(fetch, article);
  eraseFirst(pending.articles, [&](const PendingArticle& entry) { return entry.fileName == file; });
  CleanDownloadedPage(fetch.folder.pathOf(file));
  ++fetch.run.articlesFetched;
  return true;
}

void FetchAllArticles(FetchRun& fetch) {
  PendingLists& pending = fetch.run.pending;
  const int maximum = static_cast<int>(pending.articles.size());
  while (!pending.articles.empty()) {
    if (cancelled(fetch) || !FetchNextArticle(fetch))
      return;
    const int position = maximum - static_cast<int>(pending.articles.size());
    fetch.view.overall(position, maximum);
    fetch.view.articleCount(position, maximum);
    if (pending.articles.empty())
      fetch.run.outcome = UpdateOutcome::AllFetched;
  }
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
