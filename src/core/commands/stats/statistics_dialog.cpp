/*
 * Supplies the data behind the statistics and distribution dialogs. A fixed table ties each
 * counter to its labels, to the field of TreeStatistics it shows and, for articles, to a filter
 * command. The distribution rows are converted to UTF-8 for display, and a chosen title is
 * converted back before its page is built.
 */
#include "core/commands/stats/statistics_dialog.h"

#include "core/state/main_state.h"
#include "core/stats/distribution.h"
#include "core/text/cp1251.h"

namespace ql {

using stats::TreeStatistics;

const std::vector<StatisticCounter>& StatisticCounters() {
  // Built on the first call and kept for the program's life, so references to it stay valid. The
  // member pointers let a caller read each value from whichever TreeStatistics it holds, as
  // `statistics.*counter.value`. Rows without a filter are the category and subcategory counters.
  static const std::vector<StatisticCounter> counters = {
      {"Категории", "lbCatsTotal", "Всего:", "lbCatsTotalValue", &TreeStatistics::categories,
       std::nullopt},
      {"Категории", "lbCatsEmpty", "Без вложений:", "lbCatsEmptyValue",
       &TreeStatistics::emptyCategories, std::nullopt},
      {"Подкатегории", "lbSubCatsTotal", "Всего:", "lbSubCatsTotalValue",
       &TreeStatistics::subCategories, std::nullopt},
      {"Подкатегории", "lbSubCatsEmpty", "Без вложений:", "lbSubCatsEmptyValue",
       &TreeStatistics::emptySubCategories, std::nullopt},
      {"Статьи", "lbArticlesTotal", "Всего:", "lbArticlesTotalValue", &TreeStatistics::articles,
       Command::Pointer},
      {"Статьи", "lbArticlesFav", "Избранных:", "lbArticlesFavValue", &TreeStatistics::favourite,
       Command::ShowFavorite},
      {"Статьи", "lbArticlesNew", "Новых:", "lbArticlesNewValue", &TreeStatistics::fresh,
       Command::ShowNew},
      {"Статьи", "lbArticlesRea", "Прочитанных:", "lbArticlesReaValue", &TreeStatistics::read,
       Command::ShowReaded},
      {"Статьи", "lbArticlesNRe", "Непрочитанных:", "lbArticlesNReValue", &TreeStatistics::unread,
       Command::ShowNonReaded},
      {"Статьи", "lbWithNote", "С примечанием:", "lbWithNoteValue", &TreeStatistics::withNote,
       Command::ArticlesWithNote},
      {"Статьи", "lbWithoutNote", "Без примечания:", "lbWithoutNoteValue",
       &TreeStatistics::withoutNote, Command::ArticlesWithoutNote},
      {"Статьи", "lbLook", "Просмотренных:", "lbLookValue", &TreeStatistics::viewed,
       Command::ArticlesLooked},
      {"Статьи", "lbNotLook", "Непросмотренных:", "lbNotLookValue", &TreeStatistics::notViewed,
       Command::ArticlesNotLooked},
  };
  return counters;
}

stats::TreeStatistics ComputeStatistics(const MainState& state, Ui& ui) {
  // Nothing is cached: each call counts the tree again.
  return stats::ComputeTreeStatistics(state.tree, state.baseDir, ui);
}

bool TreeStatEnabled(const MainState& state) {
  return !state.tree.empty();
}

std::vector<DistributionLine> DistributionLines(const MainState& state, bool categories) {
  std::vector<DistributionLine> lines;
  // `categories` selects the level that is counted, and BuildDistributionPage must get the same
  // flag for a title taken from these lines.
  for (const stats::DistributionRow& row : stats::Distribution(state.tree, categories))
    lines.push_back({text::toUtf8(row.title), stats::CounterText(row.articles)});
  return lines;
}

GeneratedPage BuildDistributionPage(MainState& state, Ui& ui, std::string_view title,
                                    bool categories) {
  // Undoes the toUtf8 of DistributionLines, because the page builders are given the title in the
  // tree's encoding. A title that cannot be converted is passed on unchanged.
  const std::string node = text::fromUtf8(title).value_or(std::string(title));
  if (categories)
    return BuildIndexPage(state, ui, node);
  return BuildSubCategoryPage(state, ui, node);
}

} // namespace ql
