#pragma once

#include <string>
#include <string_view>

namespace ql::pages {

// Appends `text` with "&", "<", ">" and '"' written as entities: titles and
// file names come from lists downloaded from a site, and one of them must
// never open an element or leave an attribute in a generated page.
void AppendEscaped(std::string& out, std::string_view text);
std::string EscapeHtml(std::string_view text);

} // namespace ql::pages
