#pragma once

#include "core/catalogue/tree_list.h"
#include "core/ports/ui.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ql::pages {

// One article with an author line (TAuthArticles); Windows-1251 texts.
struct AuthorArticle {
  std::string author;
  std::string title;
  std::string file;
};

// What the authors scan found: the records in tree order and the distinct
// names (the first form met of each, letter case ignored), sorted.
struct Authors {
  std::vector<AuthorArticle> articles;
  std::vector<std::string> names;
};

// The text without any occurrence of `fragment`, each deleted where it is
// first found, again and again; unchanged for a fragment empty after
// trimming.
std::string RemoveAllOccurrences(std::string text, std::string_view fragment, bool ignoreCase);

// The author named by a page's first line holding "Автор: ": the rest of
// that line without "<br>", "<b>" and "</b>" (any letter case), trimmed.
// None when no line holds it.
std::optional<std::string> AuthorOfPage(std::string_view page);

// Sorts names ignoring letter case, "ё" beside "е" as the Russian alphabet
// has it.
void SortAuthorNames(std::vector<std::string>& names);

// The author lines a run has already read, by stored file name: none for a
// page without one or a file that could not be read.
using KnownAuthors = std::unordered_map<std::string, std::optional<std::string>>;

// Reads every article file of the tree that exists, with the progress
// window "Сведения об авторах" per category and subcategory; a file that
// `known` holds is not read again.
Authors CollectAuthors(const TreeList& tree, const std::filesystem::path& baseDir, Ui& ui,
                       const KnownAuthors* known = nullptr);

} // namespace ql::pages
