#pragma once

#include "core/ports/browser.h"

#include <string>
#include <vector>

namespace ql {

struct MainState;

// The articles' style sheet in BaseDir.
inline constexpr const char* kStyleSheet = "css.css";

// The size carried by the style sheet's first line, or its second when the
// first holds no digit: all its digits as one number; -1 when the sheet has
// fewer than two lines or the line has no digit.
int ArticleFontSize(const std::vector<std::string>& cssLines);

// acFontSizeUp and acFontSizeDown: enabled while BaseDir/css.css exists and
// the program may write.
bool FontSizeEnabled(const MainState& state);
// Writes the new size into every font-size line of css.css and reloads the
// page. False when nothing was changed.
bool ChangeArticleFontSize(MainState& state, Browser& browser, bool up);

} // namespace ql
