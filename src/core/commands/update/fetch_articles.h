#pragma once

#include "core/commands/update/online_update.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace ql::update {

// One run's fetching: the pending lists, the client and the view.
struct FetchRun {
  MainState& state;
  HttpClient& http;
  UpdateView& view;
  const UpdateSettings& settings;
  UpdateFolder& folder;
  UpdateRun& run;
  // Articles whose files came and may not all be in place yet, each with
  // the client's count of placed bodies that holds all of them; the first
  // of the pending articles, in order.
  std::vector<std::pair<PendingArticle, std::uint64_t>> unplaced = {};
  std::uint64_t deferred = 0; // the client's deferred bodies so far
};

// Downloads a listed name below SiteUrl + "/base/" into BaseDir, its
// folders made inside BaseDir first. The body may reach its place later:
// see PlaceFetchedArticles.
bool FetchListedFile(FetchRun& fetch, std::string_view name);

// The first pending article with its linked files; true when it is whole in
// BaseDir (and placed in the tree where possible).
bool FetchNextArticle(FetchRun& fetch);

// Every pending article in order; stops at a failure or a cancel request.
// An article enters the tree only once its files are in place on disk,
// while the next ones download.
void FetchAllArticles(FetchRun& fetch);

// Places in the tree the fetched articles whose files are in place on disk,
// in order; with `wait`, all of them once they are. False when a file could
// not be put in place: its article and those after it stay pending.
bool PlaceFetchedArticles(FetchRun& fetch, bool wait);

// Rewrites the page without what follows its end and the counter blocks;
// nothing for a blank path or a missing file.
void CleanDownloadedPage(const std::filesystem::path& path);

} // namespace ql::update
