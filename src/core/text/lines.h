#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ql::text {

// Splits a text into lines. A line ends at CR, LF, CR LF or a NUL byte; a
// final line end does not start another (empty) line.
std::vector<std::string> splitLines(std::string_view text);

// Joins lines, each followed by CR LF, as the program's text files are kept.
std::string joinLinesCrLf(const std::vector<std::string>& lines);
// The same, appended to `text`.
void appendLinesCrLf(std::string& text, const std::vector<std::string>& lines);

} // namespace ql::text
