#pragma once

#include "core/ports/browser.h"
#include "core/ports/ui.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace ql {

struct MainState;

namespace pages {
struct Authors;
}

// What a page build did. Texts and titles are Windows-1251.
struct GeneratedPage {
  std::filesystem::path written; // empty when nothing was written (read-only media)
  std::string location;          // the copy in BaseDir to show; empty when no page was built
  bool built() const { return !location.empty(); }
};

// The index page of a title ("Все статьи", a category) or, with a
// subcategory, of that subcategory. Nothing happens for an empty tree or a
// missing template. Written into `folder` when that is not empty, else
// BaseDir, and only from a hard disk; links use `prefix` when it is not
// empty, else BaseDir. A title outside the fixed page table goes to
// "_temp_.html" and becomes TempPageTitle. Throws files::FileWriteError.
GeneratedPage BuildIndexPage(MainState& state, Ui& ui, std::string_view title,
                             std::string_view subcategory = {}, std::string_view prefix = {},
                             const std::filesystem::path& folder = {});

// The page of one subcategory, under the category that holds it.
GeneratedPage BuildSubCategoryPage(MainState& state, Ui& ui, std::string_view subcategory);

// The authors list, or with `rating` the authors rating; `file` empty
// means "_authors_.html". Nothing happens for a missing template.
GeneratedPage BuildAuthorsPage(MainState& state, Ui& ui, std::string_view title, bool rating,
                               std::string_view prefix = {},
                               const std::filesystem::path& folder = {},
                               std::string_view file = {});

// The same page from authors collected before (pages::CollectAuthors).
GeneratedPage BuildAuthorsPage(MainState& state, const pages::Authors& authors,
                               std::string_view title, bool rating, std::string_view prefix,
                               const std::filesystem::path& folder, std::string_view file = {});

// Opens the built page's copy in BaseDir; nothing for a page not built.
void ShowGeneratedPage(MainState& state, Browser& browser, const GeneratedPage& page);

// acAllArticlesList, acAuthors, acAuthorsRating: the tree has a category.
bool PageCommandsEnabled(const MainState& state);

} // namespace ql
