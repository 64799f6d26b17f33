#include "core/desktop/short_hint.h"

#include "core/text/cp1251.h"
#include "core/text/title_key.h"

namespace ql::desktop {
namespace {

// Hints are compared as the program compares titles: in Windows-1251, so
// Cyrillic letters fold too. A text outside it is compared as it is.
std::string hintKey(std::string_view utf8) {
  const auto bytes = text::fromUtf8(utf8);
  return bytes ? text::titleKey(*bytes) : std::string(text::trimmed(utf8));
}

} // namespace

std::string ShortHintRule(std::span<const HintedAction> actions, std::string_view shownHint) {
  const std::string key = hintKey(shownHint);
  for (const HintedAction& action : actions) {
    if (action.name.starts_with('_') || action.hint.empty() || hintKey(action.hint) != key)
      continue;
    std::string caption;
    for (const char c : action.caption)
      if (c != '&' && c != '.')
        caption += c;
    return caption;
  }
  return std::string(shownHint);
}

} // namespace ql::desktop
