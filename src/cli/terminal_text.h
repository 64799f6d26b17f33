#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace ql::cli {

// A Windows-1251 text of the archive as UTF-8 for the terminal, its control
// characters spelled out so that archive data can neither drive the terminal
// nor break a line or a TAB-separated field: C0 and DEL as \xHH (\x1b,
// \x00, \x09), C1 as \u0080..\u009f. Everything else, backslashes too, is
// kept as it is.
std::string PrintableText(std::string_view cp1251);
// The same, appended to `out`.
void AppendPrintableText(std::string& out, std::string_view cp1251);

// A message for the terminal: line ends stay, other controls are spelled
// out.
std::string PrintableMessage(std::string_view utf8);

// A text from the command line as Windows-1251; none, with a one-line
// reason on `err`, when the code page cannot hold it.
std::optional<std::string> ArgumentText(const std::string& utf8, std::ostream& err);

} // namespace ql::cli
