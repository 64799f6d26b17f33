/*
 * Parses tab-separated UTF-8 lines into Windows-1251 pairs and stops at the first faulty line,
 * keeping the pairs read before it.
 */
#include "core/search/found_list.h"

#include "core/text/lines.h"

#include <optional>

namespace ql::search {
namespace {

std::optional<std::string> encode(const std::string& utf8, FoundList& list) {
  text::EncodeError error;
  auto bytes = text::fromUtf8(utf8, &error);
  if (!bytes)
    list.badTexts.push_back({utf8, error});
  return bytes;
}

} // namespace

FoundList ParseFoundList(std::string_view bytes) {
  FoundList list;
  for (const auto& line : text::splitLines(bytes)) {
    if (line.empty())
      continue;
    // The first tab divides the line; later tabs stay in the file name.
    const auto tab = line.find('\t');
    if (tab == std::string::npos) {
      list.missingTab = true;
      return list;
    }
    auto title = encode(line.substr(0, tab), list);
    auto name = encode(line.substr(tab + 1), list);
    // Both halves are encoded before this test, so a line can report two bad texts.
    if (!title || !name)
      return list;
    list.lines.push_back({std::move(*title), std::move(*name)});
  }
  return list;
}

} // namespace ql::search
