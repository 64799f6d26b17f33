/*
 * Reads the article font size from the style sheet and moves it one step up or down. The sheet
 * itself is the only store of the size: each change reads the file, edits its lines, writes it
 * back and refreshes the page. ArticleFontSize supplies the old number that the edit then searches
 * for.
 */
#include "core/commands/viewer/font_size.h"

#include "core/commands/viewer/navigation.h"
#include "core/files/atomic_file.h"
#include "core/state/main_state.h"
#include "core/text/lines.h"
#include "core/text/title_key.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace ql {
namespace {

// Digits of a line as one number; -1 without digits. Overlong runs of
// digits saturate rather than overflow.
int digitsOf(const std::string& line) {
  long long number = -1;
  for (const char c : line) {
    if (!std::isdigit(static_cast<unsigned char>(c)))
      continue;
    // "size: 12px" goes from -1 to 1 to 12. The cap fits an int, and ten times the cap still fits
    // a long long.
    number = std::min<long long>((number < 0 ? 0 : number) * 10 + (c - '0'), 1'000'000'000);
  }
  return static_cast<int>(number);
}

} // namespace

int ArticleFontSize(const std::vector<std::string>& cssLines) {
  if (cssLines.size() < 2)
    return -1;
  const int first = digitsOf(cssLines[0]);
  // A zero on the first line counts as a size; only a line without digits passes the search on to
  // the second.
  return first >= 0 ? first : digitsOf(cssLines[1]);
}

bool FontSizeEnabled(const MainState& state) {
  std::error_code error;
  return state.startedFromHardDisk &&
         std::filesystem::is_regular_file(state.baseDir / kStyleSheet, error);
}

bool ChangeArticleFontSize(MainState& state, Browser& browser, bool up) {
  if (!FontSizeEnabled(state))
    return false;
  const auto path = state.baseDir / kStyleSheet;
  const auto bytes = files::readWholeFile(path);
  if (!bytes)
    return false;
  std::vector<std::string> lines = text::splitLines(*bytes);
  const int old = ArticleFontSize(lines);
  // One step down from 1 would give 0, which becomes 8 instead.
  int size = up ? old + 1 : old - 1;
  if (size == 0)
    size = 8;
  const std::string from = std::to_string(old);
  const std::string to = std::to_string(size);
  for (std::string& line : lines) {
    if (text::lowerCase(line).find("font-size") == std::string::npos)
      continue;
    // Only the first occurrence of the old number on a line is replaced; a font-size line without
    // that number stays as it is.
    if (const auto at = line.find(from); at != std::string::npos)
      line.replace(at, from.size(), to);
  }
  files::writeFileAtomically(path, text::joinLinesCrLf(lines));
  // The refresh comes after the write, so that the page is loaded with the new sheet.
  RefreshPage(state, browser);
  return true;
}

} // namespace ql
