#pragma once

#include "core/catalogue/tree_list.h"
#include "core/pages/page_template.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ql::pages {

// Appends one link line to an article. The link is `prefix` + file when the
// prefix is not empty after trimming, else `baseLocation` (BaseDir as a
// location, ending with "/") + file. Title and link are escaped.
void WriteArticleLink(std::vector<std::string>& lines, std::string_view articleTitle,
                      std::string_view prefix, std::string_view file,
                      std::string_view baseLocation);

// Appends the nested list of the categories the title names ("Все статьи":
// every category), each with its subcategories (only `subcategory` when that
// is not empty after trimming) and their article links. Counts are the
// numbers of child nodes. `perCategory`, when set, runs before each category.
void WriteArticleList(std::vector<std::string>& lines, const TreeList& tree, std::string_view title,
                      std::string_view prefix, std::string_view subcategory,
                      std::string_view baseLocation, const std::function<void()>& perCategory = {});

// The title of the last category in tree order holding a subcategory of
// exactly this title; empty when none or for an empty title.
std::string FindParentCategory(const TreeList& tree, std::string_view subcategory);

// The index page of a title (and a subcategory of it) from the template:
// none when the tree has no category or the template does not exist. A
// subcategory page goes to its category's page file.
std::optional<PageText> IndexPage(const TreeList& tree, const std::filesystem::path& baseDir,
                                  std::string_view title, std::string_view subcategory,
                                  std::string_view prefix,
                                  const std::function<void()>& perCategory = {});

} // namespace ql::pages
