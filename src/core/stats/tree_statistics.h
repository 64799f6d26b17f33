#pragma once

#include "core/catalogue/tree_list.h"
#include "core/ports/ui.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace ql::stats {

// The counters of the tree statistics dialog.
struct TreeStatistics {
  int categories = 0;
  int emptyCategories = 0;
  int subCategories = 0;
  int emptySubCategories = 0;
  int articles = 0;
  int favourite = 0;
  int fresh = 0; // marked new
  int read = 0;
  int unread = 0;
  int withNote = 0;
  int withoutNote = 0;
  int viewed = 0;
  int notViewed = 0;
  bool operator==(const TreeStatistics&) const = default;
};

// Counts the tree with the progress window "Анализ дерева". A note counts
// when the article's note file (NoteFileName) is a regular file.
TreeStatistics ComputeTreeStatistics(const TreeList& tree, const std::filesystem::path& baseDir,
                                     Ui& ui);

// Prefixes "0" until the text is at least `width` characters long.
std::string LeftPadZero(std::string_view text, std::size_t width);
// A counter as the dialog shows it: five digits at least.
std::string CounterText(int value);

} // namespace ql::stats
