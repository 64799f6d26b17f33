#pragma once

#include "core/catalogue/tree_list.h"
#include "core/pages/authors.h"
#include "core/pages/page_template.h"
#include "core/ports/ui.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ql::pages {

inline constexpr const char* kAuthorsPageName = "_authors_.html";
// An author enters the rating with this many articles.
inline constexpr int kRatingMinimum = 3;

// count × 100 / max to the nearest whole number, halves to the even one.
int RatingBarWidth(int count, int max);

// The authors list: every name with links to its articles (names stay the
// HTML fragments the articles wrote). Nothing for no names.
void WriteAuthorsList(std::vector<std::string>& lines, const Authors& authors,
                      std::string_view prefix, std::string_view baseLocation);
// The rating table of the authors with kRatingMinimum articles or more and
// its summary line; nothing when no author has that many.
void WriteAuthorsRating(std::vector<std::string>& lines, const Authors& authors,
                        std::string_view prefix, std::string_view baseLocation);

// The authors list or rating page from the template; none when the template
// does not exist. The file is `file` when that is not empty after trimming,
// else "_authors_.html".
std::optional<PageText> AuthorsPage(const TreeList& tree, const std::filesystem::path& baseDir,
                                    Ui& ui, std::string_view title, bool rating,
                                    std::string_view prefix, std::string_view file);

// The same page from authors collected before, so that a run that builds
// both pages reads the articles once.
std::optional<PageText> AuthorsPage(const Authors& authors, const std::filesystem::path& baseDir,
                                    std::string_view title, bool rating, std::string_view prefix,
                                    std::string_view file);

} // namespace ql::pages
