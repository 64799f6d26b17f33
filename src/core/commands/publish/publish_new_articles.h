#pragma once

#include "core/commands/pages/generated_pages.h"

#include <filesystem>
#include <string>

namespace ql {

struct MainState;
class Ui;

namespace publish {
class PublishedBaseline;
}

// The admin panel as the run drives it: its progress bar pbAdmin and the
// caption of btGetNewArticles (UTF-8).
class PublishView {
public:
  virtual ~PublishView() = default;
  virtual void progress(int position, int maximum) = 0;
  virtual void buttonCaption(const std::string& caption) = 0;
};

// "Новые статьи [N]".
std::string NewArticlesCaption(int count);

struct PublishSettings {
  std::filesystem::path siteRoot;
  const publish::PublishedBaseline* baseline = nullptr;
  // The window records the marks as a tree step (and so in tree.auto); the
  // command line saves tree.info itself.
  bool recordTreeStep = true;
};

struct PublishRun {
  int articles = 0;                // lines of the NewArticlesList
  int linkedFiles = 0;             // linked files copied into new/base/
  std::filesystem::path workspace; // new/ below SiteRoot
  bool copyCompleted = false;      // the upload copy came whole
  GeneratedPage newArticlesPage;   // its copy in BaseDir is the one to show
};

// PublishNewArticles: marks the articles the baseline lacks as new, writes
// both update lists, copies the articles with their pictures and archives
// into new/base/, builds the site's pages in new/, and new/base_for_upl/ as
// new/base/ without what new/base_old/ holds, with the files met twice under
// their plain names. Throws publish::PublishError or files::FileWriteError
// when a workspace folder or list cannot be made, and before anything is
// deleted or written when a workspace folder leads outside SiteRoot.
PublishRun PublishNewArticles(MainState& state, Ui& ui, PublishView& view,
                              const PublishSettings& settings);

// BuildNewArticlesPage: the page written into `folder` (BaseDir when
// empty), only from a hard disk. The page to show is the copy in BaseDir,
// written as well, with links to the archive's files.
GeneratedPage BuildNewArticlesPage(MainState& state, std::string_view title,
                                   std::string_view prefix, const std::filesystem::path& folder);

} // namespace ql
