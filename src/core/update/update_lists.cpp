/*
 * Splits the bytes of the two lists into lines, parses each line that is not blank and sorts it by
 * its name. The Read functions put a line that passes safeName among the entries and any other
 * among the skipped lines. lineCount includes blank and skipped lines, so it can exceed the number
 * of entries.
 */
#include "core/update/update_lists.h"

#include "core/update/list_names.h"

namespace ql::update {
namespace {

// The text before the next "|", which is consumed; all of it when none is
// left.
std::string takeField(std::string_view& rest) {
  const std::size_t bar = rest.find('|');
  // Without a bar the whole rest is consumed and the field is empty: "a.htm|News" gives the file
  // name "a.htm" and an empty category.
  if (bar == std::string_view::npos) {
    rest = {};
    return {};
  }
  std::string field(rest.substr(0, bar));
  rest.remove_prefix(bar + 1);
  return field;
}

bool blank(std::string_view line) {
  // An empty line counts as blank too; a tab does not.
  return line.find_first_not_of(' ') == std::string_view::npos;
}

bool safeName(std::string_view line, std::string_view name, const UpdateFolder& folder) {
  // The NUL test covers the whole line, not just the name. The folder is asked last, for plain
  // relative names alone.
  return line.find('\0') == std::string_view::npos && IsPlainRelativeName(name) &&
         folder.staysInside(name);
}

} // namespace

std::vector<std::string> SplitListLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos)
      end = bytes.size();
    lines.emplace_back(bytes.substr(start, end - start));
    // CR LF is stepped over as one line end, else it would add an empty line. "a\n\nb" gives three
    // lines, and a line end at the very end of the bytes adds none.
    if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() &&
        bytes[end + 1] == '\n')
      ++end;
    start = end + 1;
  }
  return lines;
}

NewArticleLine ParseNewArticleLine(std::string_view line) {
  NewArticleLine parsed;
  std::string_view rest = line;
  parsed.fileName = takeField(rest);
  parsed.category = takeField(rest);
  parsed.subCategory = takeField(rest);
  // The title is what follows the third bar, less its last character: "a.htm|c|s|Title|" gives
  // "Title".
  if (!rest.empty())
    parsed.title = rest.substr(0, rest.size() - 1);
  return parsed;
}

LinkedFileLine ParseLinkedFileLine(std::string_view line) {
  // Only the first bar divides the line, so later ones stay in linkedPath. A line without a bar
  // leaves linkedPath empty.
  const std::size_t bar = line.find('|');
  if (bar == std::string_view::npos)
    return {std::string(line), {}};
  return {std::string(line.substr(0, bar)), std::string(line.substr(bar + 1))};
}

NewArticlesList ReadNewArticlesList(std::string_view bytes, const UpdateFolder& folder) {
  NewArticlesList list;
  const auto lines = SplitListLines(bytes);
  list.lineCount = static_cast<int>(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (blank(lines[i]))
      continue;
    NewArticleLine article = ParseNewArticleLine(lines[i]);
    if (safeName(lines[i], article.fileName, folder))
      list.articles.push_back(std::move(article));
    else
      list.skipped.push_back({static_cast<int>(i) + 1, lines[i]});
  }
  return list;
}

LinkedFilesList ReadLinkedFilesList(std::string_view bytes, const UpdateFolder& folder) {
  LinkedFilesList list;
  const auto lines = SplitListLines(bytes);
  list.lineCount = static_cast<int>(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (blank(lines[i])) {
      list.files.push_back({});
      continue;
    }
    LinkedFileLine file = ParseLinkedFileLine(lines[i]);
    if (safeName(lines[i], file.linkedPath, folder))
      list.files.push_back(std::move(file));
    else
      list.skipped.push_back({static_cast<int>(i) + 1, lines[i]});
  }
  return list;
}

} // namespace ql::update
