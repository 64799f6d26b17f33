#pragma once

#include "core/catalogue/tree_list.h"
#include "core/pages/page_template.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace ql::publish {

inline constexpr const char* kNewArticlesPageName = "_new_articles_.html";

// Articles whose mark is this are new.
inline constexpr std::string_view kNewMark = "2";

// The new-articles page: every category with subcategories, each
// subcategory with articles and, inside, links to its articles marked new;
// then the count and the link to the update archive. None for an empty
// tree or a missing template.
std::optional<pages::PageText> NewArticlesPage(const TreeList& tree,
                                               const std::filesystem::path& baseDir,
                                               std::string_view title, std::string_view prefix);

} // namespace ql::publish
