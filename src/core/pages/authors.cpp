/*
 * Finds the author of each article in a tree of categories, subcategories and articles.
 * CollectAuthors takes a name from the map of known authors or has the article file read and
 * searched for the author mark. An article without a name leaves no record. The records keep tree
 * order, while the distinct names are gathered beside them and sorted at the end.
 */
#include "core/pages/authors.h"

#include "core/catalogue/tree_ops.h"
#include "core/files/base_path.h"
#include "core/search/article_file.h"
#include "core/text/cp1251.h"
#include "core/text/title_key.h"

#include <algorithm>
#include <unordered_set>

namespace ql::pages {
namespace {

// Pages are searched as Windows-1251 bytes, so the mark is converted from UTF-8, once, at the
// first call.
const std::string& authorMark() {
  static const std::string mark = text::win("Автор: ");
  return mark;
}

// Sort key of one byte: lower case, with "ё" just after "е".
unsigned collationWeight(char c) {
  const auto lower = static_cast<unsigned char>(text::lowerChar(c));
  constexpr unsigned char kYo = 0xB8;
  constexpr unsigned char kYe = 0xE5;
  // Doubling leaves a free odd weight after each byte: "е" (0xE5) weighs 458, "ё" 459 and "ж"
  // (0xE6) 460.
  if (lower == kYo)
    return kYe * 2u + 1u;
  return lower * 2u;
}

// The comparison runs both ways, because only when neither name comes first are they equal by
// weight and left to the byte order.
bool collatesBefore(const std::string& a, const std::string& b) {
  const auto byWeight = [](char x, char y) { return collationWeight(x) < collationWeight(y); };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), byWeight))
    return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), byWeight))
    return false;
  return a < b; // names equal but for letter case keep one fixed order
}

std::optional<std::string> authorOf(const files::BaseFolder& base, std::string_view file,
                                    const KnownAuthors* known, std::string& page) {
  if (known != nullptr) {
    // A stored "none" is an answer too: it is returned and the file is not opened.
    const auto found = known->find(std::string(file));
    if (found != known->end())
      return found->second;
  }
  search::ArticleFile article(base, file);
  page.clear();
  if (!article.isOpen() || !article.readUpTo(page, std::string::npos))
    return std::nullopt;
  return AuthorOfPage(page);
}

} // namespace

std::string RemoveAllOccurrences(std::string text, std::string_view fragment, bool ignoreCase) {
  // An empty needle would be found at 0 for ever, so the loop below must not start with one.
  if (text::trimmed(fragment).empty())
    return text;
  const std::string needle = ignoreCase ? text::lowerCase(fragment) : std::string(fragment);
  // Positions found in the lower-cased copy are used to cut the original, so lowerCase must keep
  // the length and both strings must lose the same bytes.
  std::string haystack = ignoreCase ? text::lowerCase(text) : text;
  // The search restarts at the beginning because a deletion can join the pieces of a new match:
  // "aabb" without "ab" becomes "ab", then nothing.
  for (std::size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle)) {
    text.erase(at, needle.size());
    haystack.erase(at, needle.size());
  }
  return text;
}

std::optional<std::string> AuthorOfPage(std::string_view page) {
  const std::size_t at = page.find(authorMark());
  if (at == std::string_view::npos)
    return std::nullopt;
  // A line ends at CR, LF or NUL, as the archive's lines are split.
  const std::size_t start = at + authorMark().size();
  // The explicit length 3 makes the NUL one of the line ends; a view built from the literal alone
  // would stop before it.
  std::size_t end = page.find_first_of(std::string_view("\r\n\0", 3), start);
  if (end == std::string_view::npos)
    end = page.size();
  std::string name(page.substr(start, end - start));
  for (std::string_view tag : {"<br>", "<b>", "</b>"})
    name = RemoveAllOccurrences(std::move(name), tag, true);
  // A mark with nothing after it gives an empty name, which differs from none.
  return std::string(text::trimmed(name));
}

void SortAuthorNames(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end(), collatesBefore);
}

Authors CollectAuthors(const TreeList& tree, const std::filesystem::path& baseDir, Ui& ui,
                       const KnownAuthors* known) {
  Authors authors;
  std::unordered_set<std::string> seen; // lower-cased names
  const files::BaseFolder base(baseDir);
  // One buffer serves all the articles, so its memory can be reused from file to file.
  std::string page;
  ui.progressOpen("Сведения об авторах");
  const int categories = tree.topCount();
  for (int c = 0; c < categories; ++c) {
    const TreeNode* category = tree.top(c);
    ui.progressOuter(c + 1, categories);
    ui.progressInner(0, category->childCount());
    ui.progressText(std::to_string(c + 1) + " из " + std::to_string(categories),
                    text::toUtf8(category->value(ColTitle)));
    ui.processEvents();
    for (int s = 0; s < category->childCount(); ++s) {
      const TreeNode* sub = category->child(s);
      ui.progressInner(s + 1, category->childCount());
      for (int a = 0; a < sub->childCount(); ++a) {
        const TreeNode* article = sub->child(a);
        std::optional<std::string> name = authorOf(base, article->value(ColFileName), known, page);
        if (!name)
          continue;
        // The name is copied into the list here, before the record below moves it away; the two
        // steps cannot change places.
        if (seen.insert(text::lowerCase(*name)).second)
          authors.names.push_back(*name);
        authors.articles.push_back({std::move(*name), std::string(article->value(ColTitle)),
                                    std::string(article->value(ColFileName))});
      }
    }
  }
  ui.progressClose();
  SortAuthorNames(authors.names);
  return authors;
}

} // namespace ql::pages
