/*
 * Turns an article's picture and archive references into "file|path" lines. The page is read whole
 * and split, a flag follows the body markers line by line, and lines inside the body are searched
 * for each kind of link. Results are only appended, so one list can gather many articles.
 */
#include "core/publish/linked_files.h"

#include "core/search/article_file.h"
#include "core/text/lines.h"
#include "core/update/list_names.h"

namespace ql::publish {
namespace {

constexpr std::string_view kBegin = "<!-- begin -->";
constexpr std::string_view kEnd = "<!-- end -->";

struct LinkKind {
  std::string_view fragment; // ends with the slash that starts the name
  std::string_view folder;
};
constexpr LinkKind kKinds[] = {{"src=\"images/", "images"}, {"href=\"archives/", "archives"}};

void collectLine(const std::string& line, std::string_view articleFile,
                 std::vector<std::string>& linked) {
  for (const LinkKind& kind : kKinds) {
    const std::size_t at = line.find(kind.fragment);
    if (at == std::string::npos)
      continue;
    // The fragment's last slash is also the path's first one. For src="images/a.gif" the fragment
    // has 12 characters, so the slash is at + 11, and the text from there to the quote makes
    // images/a.gif. Without a closing quote the rest of the line is taken.
    const std::size_t slash = at + kind.fragment.size() - 1;
    const std::size_t quote = line.find('"', slash);
    std::string path(kind.folder);
    path.append(line, slash, quote == std::string::npos ? std::string::npos : quote - slash);
    if (update::IsPlainRelativeName(path))
      linked.push_back(std::string(articleFile) + "|" + path);
  }
}

} // namespace

void CollectLinkedFilesOfLines(const std::vector<std::string>& lines, std::string_view articleFile,
                               std::vector<std::string>& linked) {
  bool inBody = false;
  for (const std::string& line : lines) {
    // A marker counts only when it is the whole line.
    if (line == kBegin)
      inBody = true;
    else if (line == kEnd)
      inBody = false;
    if (inBody)
      collectLine(line, articleFile, linked);
  }
}

bool CollectLinkedFiles(const files::BaseFolder& base, std::string_view articleFile,
                        std::vector<std::string>& linked, std::string& page) {
  search::ArticleFile file(base, articleFile);
  // Cleared before the open test, as readUpTo appends and a failed open must not leave the
  // previous article's bytes.
  page.clear();
  if (!file.isOpen() || !file.readUpTo(page, std::string::npos))
    return false;
  CollectLinkedFilesOfLines(text::splitLines(page), articleFile, linked);
  return true;
}

} // namespace ql::publish
