/*
 * Turns the single selected result into the path the viewer should open. The article's file must
 * exist under BaseDir; otherwise a warning is shown and nothing is opened. If the highlight state
 * left by the last search applies, the page is read, marked word by word and written as a
 * temporary page, whose path is returned in place of the article's.
 */
#include "core/commands/search/found_article.h"

#include "core/files/atomic_file.h"
#include "core/files/base_path.h"
#include "core/ports/installation.h"
#include "core/search/base_href.h"
#include "core/search/highlight.h"
#include "core/state/main_state.h"
#include "core/text/cp1251.h"
#include "core/text/lines.h"

namespace ql::search {
namespace {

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

std::optional<std::filesystem::path> OpenFoundArticle(MainState& state, Ui& ui) {
  // No row or several rows end here without a message, so selected(0) below is there to
  // dereference.
  if (state.found.selectedCount() != 1)
    return std::nullopt;
  const TreeNode& item = *state.found.selected(0);
  const std::string_view fileName = item.value(ColFileName);
  const std::filesystem::path path = files::resolveInBase(state.baseDir, fileName);
  if (!files::fileExistsInBase(state.baseDir, fileName)) {
    ui.message(MessageKind::Warning, missingFileText(path, fileName), MessageButtons::Ok,
               kMissingFileTopic);
    return std::nullopt;
  }
  const HighlightState& highlight = state.search.highlight;
  if (!highlight.enabled || highlight.words.empty() || !state.startedFromHardDisk)
    return path;
  // A file that exists but cannot be read still gives its own path, only without marks.
  const auto bytes = files::readWholeFile(path);
  if (!bytes)
    return path;
  std::vector<std::string> lines = text::splitLines(*bytes);
  // The path returned below names the temporary page, so the article's title is kept separately in
  // the viewer state.
  state.viewer.tempPageTitle = item.value(ColTitle);
  // The words work on the same lines in turn: a later word meets the marks an earlier one has put
  // in.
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
