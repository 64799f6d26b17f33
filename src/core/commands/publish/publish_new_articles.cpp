/*
 * Runs a whole publication: finds the articles missing from the baseline, marks them new in the
 * tree, and fills the workspace with their files, the update lists, the site's pages and the
 * upload copy. PublishNewArticles fixes the order: the workspace check comes before any change,
 * and the lists are collected before the old folders are deleted. The marks are in the tree before
 * the pages are built from it. The upload copy is made from the finished base folder and only then
 * renamed and pruned.
 */
#include "core/commands/publish/publish_new_articles.h"

#include "core/catalogue/tree_ops.h"
#include "core/commands/history/tree_steps.h"
#include "core/files/base_path.h"
#include "core/files/folder_tree.h"
#include "core/pages/authors.h"
#include "core/pages/page_table.h"
#include "core/publish/baseline.h"
#include "core/publish/folder_copy.h"
#include "core/publish/linked_files.h"
#include "core/publish/new_articles_page.h"
#include "core/publish/prune.h"
#include "core/publish/workspace.h"
#include "core/publish/workspace_copy.h"
#include "core/state/main_state.h"
#include "core/text/cp1251.h"
#include "core/viewer/location.h"

namespace ql {
namespace {

namespace fs = std::filesystem;
using publish::Workspace;

constexpr std::string_view kSitePrefix = "base/";

// Filled in one walk over the tree: `articles` holds a line for each new article, while `authors`
// is keyed by file name.
struct NewLists {
  std::vector<std::string> articles;
  std::vector<std::string> linked;
  pages::KnownAuthors authors; // of the new articles, read once for both uses
};

// Step 2: the articles the site lacks, marked new, in tree order.
NewLists collectNewArticles(MainState& state, PublishView& view, const PublishSettings& settings,
                            const files::BaseFolder& base) {
  NewLists lists;
  TreeList& tree = state.tree;
  const TreeNode* firstChanged = nullptr;
  view.progress(0, tree.topCount());
  for (int c = 0; c < tree.topCount(); ++c) {
    TreeNode* category = tree.top(c);
    view.progress(c + 1, tree.topCount());
    for (int s = 0; s < category->childCount(); ++s) {
      TreeNode* sub = category->child(s);
      for (int a = 0; a < sub->childCount(); ++a) {
        TreeNode* article = sub->child(a);
        const std::string file(article->value(ColFileName));
        // The baseline must be set by the caller: its default is null, and it is read here for
        // every article.
        if (settings.baseline->holds(file))
          continue;
        // The file name comes first, then the three titles, each closed by a bar: file a.html with
        // the titles C, S and T gives "a.html|C|S|T|".
        std::string line = file + "|";
        for (const TreeNode* node : {category, sub, article})
          (line += node->value(ColTitle)) += "|";
        lists.articles.push_back(std::move(line));
        // An article already marked new is still listed, but its node is left alone, so a repeated
        // run with the same baseline changes no marks and records no step.
        if (article->value(ColState) != publish::kNewMark) {
          article->setValue(ColState, std::string(publish::kNewMark));
          StoreNodeImage(tree, *article);
          if (firstChanged == nullptr)
            firstChanged = article;
        }
        std::string page;
        const bool read = publish::CollectLinkedFiles(base, file, lists.linked, page);
        // The author comes from the text just read for the links, which saves a second reading. A
        // file that could not be read is entered without an author. A file met again under another
        // subcategory keeps its first entry, though it gets a second line in the list.
        lists.authors.try_emplace(file, read ? pages::AuthorOfPage(page) : std::nullopt);
      }
    }
  }
  // One step covers the marks of the whole run and is named after the first article changed.
  if (firstChanged != nullptr && settings.recordTreeStep)
    RecordTreeStep(state, step::kMark, std::string(firstChanged->value(ColTitle)));
  return lists;
}

// Step 3 and 4: new/base/ and the upload copy rebuilt from nothing.
void rebuildBaseFolder(const Workspace& workspace, Ui& ui) {
  std::error_code error;
  // symlink_status looks at the entry itself, so a link whose target is gone still counts as
  // present and is handed to the deletion.
  for (const fs::path& folder : {workspace.base, workspace.upload})
    if (fs::exists(fs::symlink_status(folder, error)))
      DeleteFolderTree(folder, ui);
  // The parent folder comes before its two subfolders. The upload folder is not made here;
  // CopyFolder receives its path at the end of the run.
  publish::CreateWorkspaceFolder(workspace.base);
  publish::CreateWorkspaceFolder(workspace.base / publish::kImagesFolder);
  publish::CreateWorkspaceFolder(workspace.base / publish::kArchivesFolder);
}

// Steps 9 to 12: the site's pages, linking into base/. Both authors pages
// come from one reading of the articles, the new ones' authors as step 2
// found them unless the run's writes could have changed those files.
GeneratedPage buildSitePages(MainState& state, Ui& ui, PublishView& view,
                             const Workspace& workspace, const pages::KnownAuthors& known) {
  const fs::path& site = workspace.site;
  // The titles are copied first because BuildIndexPage lets the window take input, and views into
  // the tree should not be held across that.
  std::vector<std::string> titles;
  for (int c = 0; c < state.tree.topCount(); ++c)
    titles.emplace_back(state.tree.top(c)->value(ColTitle));
  view.progress(0, static_cast<int>(titles.size()));
  for (std::size_t i = 0; i < titles.size(); ++i) {
    view.progress(static_cast<int>(i + 1), static_cast<int>(titles.size()));
    BuildIndexPage(state, ui, titles[i], {}, kSitePrefix, site);
  }
  BuildIndexPage(state, ui, pages::AllArticlesTitle(), {}, kSitePrefix, site);
  // With a workspace that overlaps BaseDir, the run may have written over article files, so the
  // authors found earlier are withheld and collected afresh.
  const pages::Authors authors = pages::CollectAuthors(
      state.tree, state.baseDir, ui,
      publish::WorkspaceOverlaps(workspace, state.baseDir) ? nullptr : &known);
  BuildAuthorsPage(state, authors, pages::AllAuthorsTitle(), false, kSitePrefix, site);
  // The rating needs its own file name: the default is that of the authors list, which it would
  // overwrite in the same folder.
  BuildAuthorsPage(state, authors, pages::AuthorsRatingTitle(), true, kSitePrefix, site,
                   "_authors_rating_.html");
  return BuildNewArticlesPage(state, text::win("Новые работы"), kSitePrefix, site);
}

} // namespace

std::string NewArticlesCaption(int count) {
  return "Новые статьи [" + std::to_string(count) + "]";
}

GeneratedPage BuildNewArticlesPage(MainState& state, std::string_view title,
                                   std::string_view prefix, const fs::path& folder) {
  const auto page = publish::NewArticlesPage(state.tree, state.baseDir, title, prefix);
  if (!page)
    return {};
  GeneratedPage result;
  // With a folder given, the page is written twice: there with `prefix`, and in BaseDir with an
  // empty one. Without a folder there is a single write, which keeps the caller's prefix.
  // `written` names the first file, while `location` points to the one in BaseDir.
  if (state.startedFromHardDisk) {
    result.written = pages::WriteGeneratedPage(*page, state.baseDir, folder);
    // The browser shows only files of the archive: the copy shown there
    // links the archive's own files.
    if (!folder.empty())
      pages::WriteGeneratedPage(*publish::NewArticlesPage(state.tree, state.baseDir, title, {}),
                                state.baseDir, {});
  }
  result.location = ArticleLocation(state.baseDir, page->file);
  return result;
}

PublishRun PublishNewArticles(MainState& state, Ui& ui, PublishView& view,
                              const PublishSettings& settings) {
  const Workspace workspace(settings.siteRoot);
  // Must stay ahead of the marking and of rebuildBaseFolder, which deletes folders below these
  // paths.
  publish::CheckWorkspaceInside(workspace);
  const files::BaseFolder base(state.baseDir);
  PublishRun run;
  run.workspace = workspace.site;

  const NewLists lists = collectNewArticles(state, view, settings, base);
  run.articles = static_cast<int>(lists.articles.size());
  rebuildBaseFolder(workspace, ui);
  view.buttonCaption(NewArticlesCaption(run.articles));
  publish::WriteUpdateLists(workspace, lists.articles, lists.linked);

  // Filled by the copying; its `marked` entries are needed again for the renaming and pruning of
  // the upload copy.
  publish::WorkspaceCopy copy;
  publish::CopyIntoWorkspace(base, workspace, lists.articles, lists.linked, copy);
  run.linkedFiles = copy.linked;

  run.newArticlesPage = buildSitePages(state, ui, view, workspace, lists.authors);

  // An incomplete copy does not end the run: the renaming and pruning still work on what arrived,
  // and the caller learns of it from copyCompleted.
  run.copyCompleted = publish::CopyFolder(workspace.base, workspace.upload, ui);
  publish::RestorePlainNames(workspace.upload, copy.marked);
  publish::PruneUploadCopy(workspace, copy.marked, ui);
  return run;
}

} // namespace ql
