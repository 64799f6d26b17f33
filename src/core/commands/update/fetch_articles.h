#pragma once

#include "core/commands/update/online_update.h"

namespace ql::update {

// One run's fetching: the pending lists, the client and the view.
struct FetchRun {
  MainState& state;
  HttpClient& http;
  UpdateView& view;
  const UpdateSettings& settings;
  UpdateFolder& folder;
  UpdateRun& run;
};

// Downloads a listed name below SiteUrl + "/base/" into BaseDir, its
// folders made inside BaseDir first.
bool FetchListedFile(FetchRun& fetch, std::string_view name);

// The first pending article with its linked files; true when it is whole in
// BaseDir (and placed in the tree where possible).
bool FetchNextArticle(FetchRun& fetch);

// Every pending article in order; stops at a failure or a cancel request.
void FetchAllArticles(FetchRun& fetch);

// Rewrites the page without what follows its end and the counter blocks;
// nothing for a blank path or a missing file.
void CleanDownloadedPage(const std::filesystem::path& path);

} // namespace ql::update
