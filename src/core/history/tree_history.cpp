/*
 * Takes history entries apart, finds an entry by its number and gives the path of a step's
 * snapshot file.
 */
#include "core/history/tree_history.h"

#include "core/catalogue/tree_ops.h"
#include "core/text/title_key.h"

namespace ql {

HistoryEntry ParseHistoryEntry(const std::string& entry) {
  HistoryEntry parsed;
  const auto caret = entry.find('^');
  // Without a caret the whole entry goes to CountValue and both texts stay empty. Only the first
  // tilde splits: "7^Move~A~B" gives the caption "Move" and the detail "A~B".
  const std::string rest = caret == std::string::npos ? "" : entry.substr(caret + 1);
  parsed.number = CountValue(entry.substr(0, caret));
  const auto tilde = rest.find('~');
  parsed.caption = rest.substr(0, tilde);
  if (tilde != std::string::npos)
    parsed.detail = rest.substr(tilde + 1);
  return parsed;
}

// An entry's number is not its position, so the entries are parsed in turn until one matches.
int HistoryEntryIndex(const TreeHistory& history, int number) {
  for (std::size_t i = 0; i < history.entries.size(); ++i)
    if (ParseHistoryEntry(history.entries[i]).number == number)
      return static_cast<int>(i);
  return -1;
}

bool IsBlankHistoryEntry(const std::string& entry) {
  return text::trimmed(entry).empty();
}

std::filesystem::path TreeStepFile(const std::filesystem::path& baseDir, int number) {
  return baseDir / "temp" / (std::to_string(number) + ".tmp");
}

} // namespace ql
