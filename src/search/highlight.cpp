#include "search/highlight.h"

#include "app/main_state.h"
#include "files/atomic_file.h"
#include "files/base_path.h"
#include "search/base_href.h"
#include "search/frame_markers.h"
#include "search/tag_table.h"
#include "search/text_search.h"
#include "text/cp1251.h"
#include "text/lines.h"
#include "text/title_key.h"

#include <algorithm>
#include <cstring>

namespace ql::search {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

std::size_t findFrom(std::string_view hay, std::size_t from, std::string_view needle) {
  if (from >= hay.size())
    return kNone;
  const void* hit = ::memmem(hay.data() + from, hay.size() - from, needle.data(), needle.size());
  return hit == nullptr ? kNone
                        : static_cast<std::size_t>(static_cast<const char*>(hit) - hay.data());
}

// Where an earlier word's marks stand in the line: a later word must not be
// marked inside them, or the page's markup breaks (think of "low" in
// "Yellow"). Asked about occurrences from left to right, it walks the spans
// once.
class MarkSpans {
public:
  explicit MarkSpans(std::string_view line) {
    std::vector<Span> found[2];
    for (int kind = 0; kind < 2; ++kind) {
      const std::string_view mark = kind == 0 ? kHighlightOpen : kHighlightClose;
      for (auto pos = findFrom(line, 0, mark); pos != kNone;
           pos = findFrom(line, pos + mark.size(), mark))
        found[kind].push_back({pos, pos + mark.size()});
    }
    std::vector<Span> all(found[0].size() + found[1].size());
    std::merge(found[0].begin(), found[0].end(), found[1].begin(), found[1].end(), all.begin());
    for (const Span& span : all) {
      if (!spans_.empty() && span.from <= spans_.back().to)
        spans_.back().to = std::max(spans_.back().to, span.to);
      else
        spans_.push_back(span);
    }
  }

  // `begin` grows from call to call.
  bool meets(std::size_t begin, std::size_t end) {
    while (next_ < spans_.size() && spans_[next_].to <= begin)
      ++next_;
    return next_ < spans_.size() && spans_[next_].from < end;
  }

private:
  struct Span {
    std::size_t from;
    std::size_t to;
    bool operator<(const Span& other) const { return from < other.from; }
  };
  std::vector<Span> spans_; // apart from each other, in line order
  std::size_t next_ = 0;    // the spans before it end before any later question
};

// Whether an occurrence stands in a link target, picture source, mail
// address or path: the text from the last space (or from behind the last
// occurrence so judged) to the occurrence's end names one. Asked with
// growing ends, it reads each character of the line once.
class LinkContexts {
public:
  explicit LinkContexts(std::string_view lowerLine) : lower_(lowerLine) {}

  bool isLink(std::size_t contextStart, std::size_t end) {
    for (; scanned_ < end; ++scanned_) {
      if (lower_[scanned_] == ' ')
        afterSpace_ = scanned_ + 1;
      for (const std::string_view part : {"href", "src", "to:", "target"})
        if (scanned_ + 1 >= part.size() &&
            lower_.substr(scanned_ + 1 - part.size(), part.size()) == part)
          afterPartStart_ = std::max(afterPartStart_, scanned_ + 2 - part.size());
    }
    const std::size_t start = std::max(contextStart, afterSpace_);
    return afterPartStart_ > start || (start < end && lower_[start] == '/');
  }

private:
  std::string_view lower_;
  std::size_t scanned_ = 0;        // the characters before it are counted below
  std::size_t afterSpace_ = 0;     // just behind the last space, 0 for none
  std::size_t afterPartStart_ = 0; // one past the start of the latest link part
                                   // read whole, 0 for none
};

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
  MarkSpans marks(line);
  LinkContexts links(lowerLine);
  std::string out;
  std::size_t copied = 0;       // line text up to here is in `out`
  std::size_t contextStart = 0; // just after the last occurrence left unmarked
  for (auto pos = findFrom(lowerLine, 0, lowerWord); pos != kNone;
       pos = findFrom(lowerLine, pos + word.size(), lowerWord)) {
    const std::size_t end = pos + word.size();
    if (marks.meets(pos, end))
      continue;
    if (links.isLink(contextStart, end)) {
      contextStart = end;
      continue;
    }
    out.append(line.substr(copied, pos - copied));
    out.append(kHighlightOpen);
    out.append(line.substr(pos, word.size()));
    out.append(kHighlightClose);
    copied = end;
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
  // The copy lies in BaseDir: a page of a sub-folder keeps its own folder.
  if (path.parent_path().lexically_normal() != tempPage.parent_path().lexically_normal())
    InsertBaseHref(lines, BaseHrefTag(path.parent_path()));
  files::writeFileAtomically(tempPage, text::joinLinesCrLf(lines));
  return tempPage;
}

} // namespace ql::search
