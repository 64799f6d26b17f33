#pragma once

#include <span>
#include <string>
#include <string_view>

namespace ql::desktop {

// An action of the main window as the hint rule sees it (UTF-8).
struct HintedAction {
  std::string_view name;
  std::string_view caption;
  std::string_view hint;
};

// The tooltip for a shown hint: the caption, without "&" and ".", of the
// first action (in the window's order) whose hint equals it trimmed and
// lower-cased; actions named "_..." and those without a hint are passed
// over. Without a match the hint itself.
std::string ShortHintRule(std::span<const HintedAction> actions, std::string_view shownHint);

} // namespace ql::desktop
