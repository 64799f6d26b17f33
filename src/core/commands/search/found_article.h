#pragma once

#include "core/ports/ui.h"

#include <filesystem>
#include <optional>

namespace ql {
struct MainState;
}

namespace ql::search {

// The core part of opening a result: the location the viewer should open
// (TempPage with the marked copy, or the article itself), or none when
// nothing is to be opened (no single selection, or the missing-file
// warning was shown).
std::optional<std::filesystem::path> OpenFoundArticle(MainState& state, Ui& ui);

} // namespace ql::search
