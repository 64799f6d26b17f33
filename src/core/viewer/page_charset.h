#pragma once

#include <string>
#include <string_view>

namespace ql {

// The character set a page's bytes name for themselves, as a browser finds
// it before reading the page: a UTF-8 byte order mark, else the first
// "charset=" in its first 1024 bytes (a meta tag). Lower case; empty when
// the page names none.
std::string DeclaredCharset(std::string_view page);

} // namespace ql
