#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ql::search {

// `<base href="file:///…/">` naming `folder`, percent-encoded, so that a copy
// of a page written elsewhere still finds its links, style sheet and pictures.
std::string BaseHrefTag(const std::filesystem::path& folder);

// Puts `tag` right after the page's <head> tag, or before everything when
// the page has none, as a base must come before the first address it serves.
void InsertBaseHref(std::vector<std::string>& lines, const std::string& tag);

} // namespace ql::search
