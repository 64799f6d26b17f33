/*
 * Shortens a page held as lines: the tail after the last closing line goes first, then two marked
 * blocks of fixed length. A marker that stands only in the tail is therefore gone before the
 * blocks are searched for.
 */
#include "core/update/clean_page.h"

#include <algorithm>
#include <string_view>

namespace ql::update {
namespace {

bool holds(const std::string& line, std::string_view marker) {
  return line.find(marker) != std::string::npos;
}

void removeBlock(std::vector<std::string>& lines, std::string_view marker, std::size_t count) {
  const auto first = std::find_if(lines.begin(), lines.end(),
                                  [&](const auto& line) { return holds(line, marker); });
  if (first == lines.end())
    return;
  // The marker's own line is part of the count. With 10 lines, a marker at index 8 and a count of
  // 4, two lines go.
  const auto last = first + static_cast<std::ptrdiff_t>(
                                std::min(count, static_cast<std::size_t>(lines.end() - first)));
  lines.erase(first, last);
}

} // namespace

std::vector<std::string> CleanPageLines(std::vector<std::string> lines) {
  const auto lastHtml = std::find_if(lines.rbegin(), lines.rend(),
                                     [](const auto& line) { return holds(line, "</html>"); });
  // The base of a reverse iterator is one past the line found, so that line itself stays.
  if (lastHtml != lines.rend())
    lines.erase(lastHtml.base(), lines.end());
  removeBlock(lines, "begin of Rambler", 4);
  removeBlock(lines, "begin of Top100 logo", 42);
  return lines;
}

} // namespace ql::update
