#pragma once

#include "core/catalogue/tree_list.h"
#include "core/ports/ui.h"
#include "core/search/random_source.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace ql {
struct MainState;
}

namespace ql::search {

inline constexpr const char* kProgressCaption = "Поиск статей (Esc - отмена)";

// The common frame of the list filters and acPointer: lists every article
// that passes, in tree order, with the progress window and Esc.
void RunFilter(MainState& state, Ui& ui, const std::function<bool(const TreeNode&)>& passes);

// The filters and acPointer are enabled while the tree has a category.
bool FiltersEnabled(const MainState& state);

// acShowFavorite .. acPointer by the action's tag: 1 "1", 2 "2", 3 "3",
// 0 empty, 4 (or any other invoker) every article.
void ShowArticlesByMark(MainState& state, Ui& ui, int tag);
inline constexpr int kAllMarksTag = 4;
void Pointer(MainState& state, Ui& ui);
void ShowArticlesByNote(MainState& state, Ui& ui, bool withNote);
void ShowArticlesByViewed(MainState& state, Ui& ui, bool viewed);

// acRandArticle: lists every article and returns the location to open (none
// for an empty list); the page that was shown stays shown.
std::optional<std::filesystem::path> RandArticle(MainState& state, Ui& ui, RandomSource& random);

} // namespace ql::search
