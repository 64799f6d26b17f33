/*
 * Builds a page of authors, either as nested lists of article links or as a rating table with
 * bars. Both forms of AuthorsPage read the template first and hand it to authorsPage, which fills
 * the header, adds the body that `rating` selects and then the template's tail, and joins the
 * lines with CR LF. The two body writers append to the caller's lines and group the articles by
 * author in the same way.
 */
#include "core/pages/authors_page.h"

#include "core/pages/html_escape.h"
#include "core/pages/index_page.h"
#include "core/text/cp1251.h"
#include "core/text/lines.h"
#include "core/text/title_key.h"
#include "core/viewer/location.h"

#include <algorithm>
#include <unordered_map>

namespace ql::pages {
namespace {

// The records of each exact name, in collection order.
std::unordered_map<std::string_view, std::vector<const AuthorArticle*>>
articlesByName(const Authors& authors) {
  // Keys are views of the author strings and values point at the records, so the map is valid only
  // while `authors` lives unchanged.
  std::unordered_map<std::string_view, std::vector<const AuthorArticle*>> byName;
  for (const AuthorArticle& article : authors.articles)
    byName[article.author].push_back(&article);
  return byName;
}

std::string barPicture(std::string_view prefix, std::string_view baseLocation) {
  // A blank prefix selects the base location. Nothing is put between the location and the
  // picture's path, so the location must end with its own separator.
  const bool site = !text::trimmed(prefix).empty();
  return std::string(site ? prefix : baseLocation) + "images/bottom_line.jpg";
}

} // namespace

int RatingBarWidth(int count, int max) {
  // This also keeps the division below from dividing by zero.
  if (max <= 0)
    return 0;
  // Widened before multiplying, since a large int count times 100 could overflow.
  const long long scaled = static_cast<long long>(count) * 100;
  long long width = scaled / max;
  const long long twice = (scaled % max) * 2;
  // Twice the remainder is compared with `max`, so no fractions are needed. For 1 of 8, 100 / 8 is
  // 12 with remainder 4, a tie, and the even 12 stays; for 3 of 8, 37 with remainder 4 is a tie
  // too, and the odd 37 becomes 38.
  if (twice > max || (twice == max && width % 2 != 0))
    ++width;
  return static_cast<int>(width);
}

void WriteAuthorsList(std::vector<std::string>& lines, const Authors& authors,
                      std::string_view prefix, std::string_view baseLocation) {
  if (authors.names.empty())
    return;
  const auto byName = articlesByName(authors);
  lines.emplace_back("  <ul type=disk>");
  for (const std::string& name : authors.names) {
    lines.push_back("    <li>" + name + "</li>");
    // "cirlce" as stored pages and the site's style sheet have it.
    lines.emplace_back("    <ul type=cirlce>");
    // A name with no records under its exact spelling still gets its inner list, left empty.
    if (const auto found = byName.find(name); found != byName.end())
      for (const AuthorArticle* article : found->second)
        WriteArticleLink(lines, article->title, prefix, article->file, baseLocation);
    lines.emplace_back("    </ul>");
  }
  lines.emplace_back("  </ul>");
  lines.push_back(text::win("<hr> Всего авторов: <b>") + std::to_string(authors.names.size()) +
                  "</b>");
}

void WriteAuthorsRating(std::vector<std::string>& lines, const Authors& authors,
                        std::string_view prefix, std::string_view baseLocation) {
  const auto byName = articlesByName(authors);
  struct Row {
    // Points into `authors.names`, which must not change while the rows are in use.
    const std::string* name;
    int count;
  };
  std::vector<Row> rows;
  for (const std::string& name : authors.names) {
    const auto found = byName.find(name);
    const int count = found == byName.end() ? 0 : static_cast<int>(found->second.size());
    if (count >= kRatingMinimum)
      rows.push_back({&name, count});
  }
  // Beyond leaving the page without an empty table, this guards max_element, whose result for an
  // empty range must not be dereferenced.
  if (rows.empty())
    return;
  // The largest count gets the full width and the others are scaled to it: with counts 10 and 4
  // the bars are 100% and 40%.
  const int max = std::max_element(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
                    return a.count < b.count;
                  })->count;
  std::string picture;
  // The address goes into a quoted attribute, so it is escaped; once is enough, as the rows share
  // it.
  AppendEscaped(picture, barPicture(prefix, baseLocation));
  lines.emplace_back("  <table width=100%>");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Only the first row sets column widths; they hold for the whole table column.
    const bool first = i == 0;
    lines.emplace_back(first ? "    <tr><td width=30%>" : "    <tr><td>");
    lines.push_back("      " + *rows[i].name);
    lines.emplace_back(first ? "    </td><td width=30>" : "    </td><td>");
    lines.push_back("      " + std::to_string(rows[i].count));
    lines.emplace_back("    </td><td>");
    lines.push_back("<img src=\"" + picture + "\" height=8 width=" +
                    std::to_string(RatingBarWidth(rows[i].count, max)) + "%>");
    lines.emplace_back("    </td></tr>");
  }
  lines.emplace_back("  </table>");
  lines.push_back(text::win("<br> <hr> Всего авторов с количеством работ <b>") +
                  std::to_string(kRatingMinimum) + text::win("</b> и более: <b>") +
                  std::to_string(rows.size()) + "</b>");
}

namespace {

PageText authorsPage(PageTemplate page, const Authors& authors,
                     const std::filesystem::path& baseDir, std::string_view title, bool rating,
                     std::string_view prefix, std::string_view file) {
  const std::string_view fileName = text::trimmed(file);
  // `page` is taken by value, so its lines can be moved out instead of copied.
  std::vector<std::string> lines = std::move(page.head);
  // There is no subcategory here, so the title serves for both header texts.
  FillPageHeader(lines, title, title);
  const std::string base = BaseLocation(baseDir);
  if (rating)
    WriteAuthorsRating(lines, authors, prefix, base);
  else
    WriteAuthorsList(lines, authors, prefix, base);
  // Only `page.head` was moved from above, so the tail is still whole.
  lines.insert(lines.end(), std::make_move_iterator(page.tail.begin()),
               std::make_move_iterator(page.tail.end()));
  return PageText{fileName.empty() ? std::string(kAuthorsPageName) : std::string(fileName),
                  text::joinLinesCrLf(lines)};
}

} // namespace

std::optional<PageText> AuthorsPage(const TreeList& tree, const std::filesystem::path& baseDir,
                                    Ui& ui, std::string_view title, bool rating,
                                    std::string_view prefix, std::string_view file) {
  // The template is read before the authors are collected: without it no article file is opened
  // and no progress window appears.
  std::optional<PageTemplate> page = ReadPageTemplate(baseDir);
  if (!page)
    return std::nullopt;
  return authorsPage(std::move(*page), CollectAuthors(tree, baseDir, ui), baseDir, title, rating,
                     prefix, file);
}

// `baseDir` serves only the template and the base location here, as the authors are already
// collected.
std::optional<PageText> AuthorsPage(const Authors& authors, const std::filesystem::path& baseDir,
                                    std::string_view title, bool rating, std::string_view prefix,
                                    std::string_view file) {
  std::optional<PageTemplate> page = ReadPageTemplate(baseDir);
  if (!page)
    return std::nullopt;
  return authorsPage(std::move(*page), authors, baseDir, title, rating, prefix, file);
}

} // namespace ql::pages
