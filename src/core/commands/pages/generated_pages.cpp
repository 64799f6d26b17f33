/*
 * Builds the index, subcategory and authors pages from the catalogue tree or from authors already
 * collected, and opens a built page in the browser. The text comes from the page makers in
 * core/pages; a maker that yields none ends the build with an empty GeneratedPage. Otherwise the
 * text goes through finish, which writes the file and sets the location to show. ShowGeneratedPage
 * relies on that location being empty for a page not built.
 */
#include "core/commands/pages/generated_pages.h"

#include "core/commands/viewer/navigation.h"
#include "core/pages/authors_page.h"
#include "core/pages/index_page.h"
#include "core/state/main_state.h"
#include "core/viewer/location.h"

namespace ql {
namespace {

// `location` is set whether or not a file was written, so on read-only media built() is true while
// `written` stays empty. A write error passes through to the caller, who then gets no result.
GeneratedPage finish(MainState& state, const pages::PageText& page,
                     const std::filesystem::path& folder) {
  GeneratedPage result;
  if (state.startedFromHardDisk)
    result.written = pages::WriteGeneratedPage(page, state.baseDir, folder);
  // The browser shows the copy in BaseDir, also for a page written elsewhere.
  result.location = ArticleLocation(state.baseDir, page.file);
  return result;
}

} // namespace

GeneratedPage BuildIndexPage(MainState& state, Ui& ui, std::string_view title,
                             std::string_view subcategory, std::string_view prefix,
                             const std::filesystem::path& folder) {
  // A page of many categories lets the window take input between them.
  const auto page = pages::IndexPage(state.tree, state.baseDir, title, subcategory, prefix,
                                     [&ui] { ui.processEvents(); });
  if (!page)
    return {};
  // Set before the write, so the title changes even when nothing is written or the write throws.
  if (page->file == kTempPageName)
    state.viewer.tempPageTitle = std::string(title);
  return finish(state, *page, folder);
}

GeneratedPage BuildSubCategoryPage(MainState& state, Ui& ui, std::string_view subcategory) {
  // Prefix and folder keep their empty defaults, so links and output both use BaseDir.
  return BuildIndexPage(state, ui, pages::FindParentCategory(state.tree, subcategory), subcategory);
}

GeneratedPage BuildAuthorsPage(MainState& state, Ui& ui, std::string_view title, bool rating,
                               std::string_view prefix, const std::filesystem::path& folder,
                               std::string_view file) {
  const auto page = pages::AuthorsPage(state.tree, state.baseDir, ui, title, rating, prefix, file);
  if (!page)
    return {};
  return finish(state, *page, folder);
}

GeneratedPage BuildAuthorsPage(MainState& state, const pages::Authors& authors,
                               std::string_view title, bool rating, std::string_view prefix,
                               const std::filesystem::path& folder, std::string_view file) {
  // Works from `authors` alone and reads neither the tree nor the articles, so one collection can
  // serve both the list and the rating.
  const auto page = pages::AuthorsPage(authors, state.baseDir, title, rating, prefix, file);
  if (!page)
    return {};
  return finish(state, *page, folder);
}

void ShowGeneratedPage(MainState& state, Browser& browser, const GeneratedPage& page) {
  if (page.built())
    OpenLocation(state, browser, page.location);
}

bool PageCommandsEnabled(const MainState& state) {
  return !state.tree.empty();
}

} // namespace ql
