/*
 * Turns the HTML template into the parts of a generated page and writes the finished page out.
 * ReadPageTemplate loads the file and splits it at the body marker; FillPageHeader edits the head
 * lines in place, and WriteGeneratedPage stores the assembled text. The searches compare bytes, so
 * the Russian fragments are converted to Windows-1251 before use.
 */
#include "core/pages/page_template.h"

#include "core/files/atomic_file.h"
#include "core/pages/html_escape.h"
#include "core/pages/page_table.h"
#include "core/text/cp1251.h"
#include "core/text/lines.h"
#include "core/text/title_key.h"

#include <algorithm>

namespace ql::pages {
namespace {

// Has to be the whole line, unlike the three fragments below, which may stand anywhere in theirs.
constexpr std::string_view kBegin = "<!-- begin -->";
constexpr std::string_view kTitleEnd = "</title>";
constexpr std::string_view kTitlePicture = "src=\"images/title.jpg\" width=\"354\" height=";
constexpr std::string_view kKeywordsLine = "<meta Name=\"keywords\" Content=\"";

const std::string& categoriesPhrase() {
  static const std::string phrase = text::win("по следующим категориям:");
  return phrase;
}

using Lines = std::vector<std::string>;

Lines::iterator firstHolding(Lines& lines, std::string_view fragment) {
  return std::find_if(lines.begin(), lines.end(), [fragment](const std::string& line) {
    return line.find(fragment) != std::string::npos;
  });
}

void fillTitlePicture(std::string& line, std::string_view keywords) {
  const std::size_t phrase = line.find(categoriesPhrase());
  if (phrase == std::string::npos)
    return;
  const std::size_t picture = line.find(kTitlePicture);
  // The phrase, the character after it, the keywords; then from the
  // attribute's closing quote before the picture onwards.
  std::string filled =
      line.substr(0, std::min(line.size(), phrase + categoriesPhrase().size() + 1));
  filled += keywords;
  filled += "...";
  // Steps back over the quote and the space before src: with the picture fragment at 90, copying
  // resumes at 88, and the old words between are dropped.
  filled += line.substr(picture >= 2 ? picture - 2 : 0);
  line = std::move(filled);
}

} // namespace

const std::string& BodyMarker() {
  static const std::string marker = text::win("  <!-- ЗДЕСЬ ТЕЛО СТАТЬИ -->");
  return marker;
}

// The tail is moved out before the erase, which would otherwise destroy it. With no marker both
// ranges are empty and every line stays in the head.
PageTemplate SplitTemplate(std::vector<std::string> lines) {
  PageTemplate page;
  const auto marker = std::find(lines.begin(), lines.end(), BodyMarker());
  page.tail.assign(std::make_move_iterator(marker), std::make_move_iterator(lines.end()));
  lines.erase(marker, lines.end());
  page.head = std::move(lines);
  return page;
}

std::optional<PageTemplate> ReadPageTemplate(const std::filesystem::path& baseDir) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(baseDir / kTemplateName, error))
    return std::nullopt;
  const auto bytes = files::readWholeFile(baseDir / kTemplateName);
  if (!bytes)
    return std::nullopt;
  return SplitTemplate(text::splitLines(*bytes));
}

void FillPageHeader(std::vector<std::string>& lines, std::string_view heading,
                    std::string_view keyTitle) {
  if (lines.empty())
    return;
  const std::string& keywords = FindPageKeywords(keyTitle);
  const std::string escaped = EscapeHtml(heading);
  if (auto begin = std::find(lines.begin(), lines.end(), kBegin); begin != lines.end()) {
    if (std::next(begin) != lines.end())
      *std::next(begin) = "<b>" + escaped + "</b>";
  }
  // The heading goes in just before the closing tag, so words the template already has in its
  // title stay in front of it.
  if (auto title = firstHolding(lines, kTitleEnd); title != lines.end())
    title->insert(title->find(kTitleEnd), escaped);
  if (auto picture = firstHolding(lines, kTitlePicture); picture != lines.end())
    fillTitlePicture(*picture, keywords);
  if (auto meta = firstHolding(lines, kKeywordsLine); meta != lines.end()) {
    // Drops the rest of the line, old words and closing included, so it has to be closed again
    // after the new list.
    meta->erase(meta->find(kKeywordsLine) + kKeywordsLine.size());
    *meta += keywords;
    *meta += "\">";
  }
}

std::filesystem::path WriteGeneratedPage(const PageText& page, const std::filesystem::path& baseDir,
                                         const std::filesystem::path& folder) {
  const bool inFolder = !text::trimmed(folder.string()).empty();
  const std::filesystem::path target = (inFolder ? folder : baseDir) / page.file;
  files::writeFileAtomically(target, page.text);
  return target;
}

} // namespace ql::pages
