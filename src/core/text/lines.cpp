/*
 * Cuts text into lines at several kinds of line end and writes lines back with CR LF, so splitting
 * and joining brings mixed line ends to one form.
 */
#include "core/text/lines.h"

namespace ql::text {

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = pos;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n' && text[end] != '\0')
      ++end;
    lines.emplace_back(text.substr(pos, end - pos));
    // CR LF counts as one end, but LF CR as two: "a", LF, CR, "b" gives "a", an empty line and
    // "b".
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
      pos = end + 2;
    else
      pos = end + 1;
  }
  return lines;
}

std::string joinLinesCrLf(const std::vector<std::string>& lines) {
  std::string out;
  appendLinesCrLf(out, lines);
  return out;
}

void appendLinesCrLf(std::string& text, const std::vector<std::string>& lines) {
  std::size_t size = text.size();
  for (const auto& line : lines)
    size += line.size() + 2;
  text.reserve(size);
  for (const auto& line : lines) {
    text += line;
    text += "\r\n";
  }
}

} // namespace ql::text
