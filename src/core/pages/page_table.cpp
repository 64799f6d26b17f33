/*
 * Joins each page's title, keywords and file name into one table, built on first use, and answers
 * lookups by title or file name from it. Titles and keywords are converted to Windows-1251 once,
 * at that point, so callers have to pass titles in that encoding. The title lookups share one
 * search and differ in what they return for an unknown title.
 */
#include "core/pages/page_table.h"

#include "core/text/cp1251.h"
#include "core/text/title_key.h"
#include "core/viewer/location.h"

#include <array>

namespace ql::pages {
namespace {

struct Row {
  std::string_view title;
  std::string_view file;
};

// Order matters: PageKeywordLists is matched by index, and the title getters use rows 0, 12 and 13
// directly.
constexpr std::array<Row, 14> kRows = {{
    {"Все статьи", "_all_articles_.html"},
    {"Базы данных", "_db_.html"},
    {"Графика и Игры", "_graphic_.html"},
    {"Интернет и Сети", "_internet_.html"},
    {"Компоненты и Классы", "_comps_.html"},
    {"Мультимедиа", "_multimedia_.html"},
    {"ОС и Железо", "_os_.html"},
    {"Программа и Интерфейс", "_app_.html"},
    {"Рабочий стол", "_desktop_.html"},
    {"Синтаксис", "_syntax_.html"},
    {"Технологии", "_tech_.html"},
    {"Файловая система", "_files_.html"},
    {"Все авторы", "_authors_.html"},
    {"Рейтинг авторов", "_authors_.html"},
}};

std::vector<FixedPage> buildTable() {
  const auto& keywords = PageKeywordLists();
  std::vector<FixedPage> table;
  for (std::size_t i = 0; i < kRows.size(); ++i)
    table.push_back(
        {text::win(kRows[i].title), text::win(keywords[i]), std::string(kRows[i].file)});
  return table;
}

// The pointer leads into the static table, so it stays valid after the return; null means no row
// matched.
const FixedPage* rowOfTitle(std::string_view title) {
  for (const FixedPage& row : FixedPageTable())
    if (text::sameTextIgnoringCase(row.title, title))
      return &row;
  return nullptr;
}

} // namespace

const std::vector<FixedPage>& FixedPageTable() {
  static const std::vector<FixedPage> table = buildTable();
  return table;
}

const std::string& AllArticlesTitle() {
  return FixedPageTable()[0].title;
}

const std::string& AllAuthorsTitle() {
  return FixedPageTable()[12].title;
}

const std::string& AuthorsRatingTitle() {
  return FixedPageTable()[13].title;
}

std::string FindPageFile(std::string_view title) {
  const FixedPage* row = rowOfTitle(title);
  return row != nullptr ? row->file : std::string(kTempPageName);
}

const std::string& FindPageKeywords(std::string_view title) {
  const FixedPage* row = rowOfTitle(title);
  return row != nullptr ? row->keywords : FixedPageTable()[0].keywords;
}

// Both authors rows carry _authors_.html, so that file gives row 12's title and the rating's title
// is never returned.
std::string FindPageTitleByFile(std::string_view path) {
  const std::string name = FileNamePart(path);
  for (const FixedPage& row : FixedPageTable())
    if (text::sameTextIgnoringCase(row.file, name))
      return row.title;
  return {};
}

} // namespace ql::pages
