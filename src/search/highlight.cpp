#include "search/highlight.h"

#include "app/main_state.h"
#include "files/atomic_file.h"
#include "files/base_path.h"
#include "search/frame_markers.h"
#include "search/tag_table.h"
#include "search/text_search.h"
#include "text/cp1251.h"
#include "text/lines.h"
#include "text/title_key.h"

namespace ql::search {
namespace {

bool linkContext(std::string_view context) {
  const auto space = context.rfind(' ');
  if (space != std::string_view::npos)
    context.remove_prefix(space + 1);
  const std::string lower = text::lowerCase(context);
  for (const char* part : {"href", "src", "to:", "target"})
    if (lower.find(part) != std::string::npos)
      return true;
  return !context.empty() && context.front() == '/';
}

// Where an earlier word's marks stand in the line: a later word must not be
// marked inside them, or the page's markup breaks (think of "low" in
// "Yellow").
std::vector<std::pair<std::size_t, std::size_t>> markRanges(std::string_view line) {
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  for (const std::string_view mark : {kHighlightOpen, kHighlightClose})
    for (auto pos = line.find(mark); pos != std::string_view::npos;
         pos = line.find(mark, pos + mark.size()))
      ranges.emplace_back(pos, pos + mark.size());
  return ranges;
}

std::string missingFileText(const std::filesystem::path& path, std::string_view fileName) {
  std::string text = "Файл \"" + path.string() +
                     "\" не существует!\n\r\n\rВНИМАНИЕ!\n\r\n\rЗагрузить все архивы статей "
                     "можно с web-сайта этого проекта:\n\r" +
                     kSiteUrl +
                     "\n\r\n\rЕсли не хватает только этой работы, и Вы уверены, что она была "
                     "добавлена не Вами, а входила в стандартную поставку, тогда её можно "
                     "загрузить по адресу:\n\r\"" +
                     kSiteUrl + "/base/" + text::toUtf8(fileName) + "\"";
  return text;
}

} // namespace

std::string MarkOccurrences(std::string_view line, std::string_view word) {
  if (word.empty())
    return std::string(line);
  const std::string lowerLine = text::lowerCase(line);
  const std::string lowerWord = text::lowerCase(word);
  const auto protectedRanges = markRanges(line);
  auto inMark = [&](std::size_t begin, std::size_t end) {
    for (const auto& [from, to] : protectedRanges)
      if (begin < to && end > from)
        return true;
    return false;
  };
  std::string out;
  std::size_t copied = 0;       // line text up to here is in `out`
  std::size_t contextStart = 0; // just after the last occurrence left unmarked
  std::size_t pos = lowerLine.find(lowerWord);
  while (pos != std::string::npos) {
    const std::size_t end = pos + word.size();
    if (!inMark(pos, end)) {
      if (linkContext(line.substr(contextStart, end - contextStart))) {
        contextStart = end;
      } else {
        out.append(line.substr(copied, pos - copied));
        out.append(kHighlightOpen);
        out.append(line.substr(pos, word.size()));
        out.append(kHighlightClose);
        copied = end;
      }
    }
    pos = lowerLine.find(lowerWord, end);
  }
  out.append(line.substr(copied));
  return out;
}

void HighlightWordInLines(std::vector<std::string>& lines, std::string_view word,
                          const HighlightState& highlight) {
  if (word.empty() || IsTag(word) || IsAttribute(word) || IsEvent(word))
    return;
  for (auto& line : lines) {
    if (IsFrameLine(line))
      continue;
    if (TextContainsWord(word, line, highlight.wholeWords, highlight.caseSensitive))
      line = MarkOccurrences(line, word);
  }
}

std::optional<std::filesystem::path> OpenFoundArticle(MainState& state, Ui& ui) {
  if (state.found.selectedCount() != 1)
    return std::nullopt;
  const TreeNode& item = *state.found.selected(0);
  const std::string& fileName = item.value(ColFileName);
  const std::filesystem::path path = files::resolveInBase(state.baseDir, fileName);
  if (!files::fileExistsInBase(state.baseDir, fileName)) {
    ui.message(MessageKind::Warning, missingFileText(path, fileName), MessageButtons::Ok,
               kMissingFileTopic);
    return std::nullopt;
  }
  const HighlightState& highlight = state.search.highlight;
  if (!highlight.enabled || highlight.words.empty() || !state.startedFromHardDisk)
    return path;
  const auto bytes = files::readWholeFile(path);
  if (!bytes)
    return path;
  std::vector<std::string> lines = text::splitLines(*bytes);
  state.viewer.tempPageTitle = item.value(ColTitle);
  for (const auto& word : highlight.words)
    HighlightWordInLines(lines, word, highlight);
  const std::filesystem::path tempPage = state.baseDir / kTempPageName;
  files::writeFileAtomically(tempPage, text::joinLinesCrLf(lines));
  return tempPage;
}

} // namespace ql::search
