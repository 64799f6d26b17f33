#pragma once

#include "core/commands/pages/generated_pages.h"
#include "core/ports/commands.h"
#include "core/stats/tree_statistics.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ql {

struct MainState;

// One counter of TfmTreeStatistic: its group, caption label, value label and
// the filter a click on the caption runs (article counters only).
struct StatisticCounter {
  const char* group; // UTF-8
  const char* captionName;
  const char* caption; // UTF-8
  const char* valueName;
  int stats::TreeStatistics::*value;
  std::optional<Command> filter;
};
const std::vector<StatisticCounter>& StatisticCounters();

// The counters of the main tree, with the progress window; all zero for an
// empty tree.
stats::TreeStatistics ComputeStatistics(const MainState& state, Ui& ui);

// acTreeStat: the tree has a category.
bool TreeStatEnabled(const MainState& state);

// A row of the distribution list as it is shown: UTF-8 title, padded count.
struct DistributionLine {
  std::string title;
  std::string count;
};
std::vector<DistributionLine> DistributionLines(const MainState& state, bool categories);

// btShow of TfmStatIncludes: the index page of a category, or of a
// subcategory under its category. `title` is UTF-8 as the list shows it.
GeneratedPage BuildDistributionPage(MainState& state, Ui& ui, std::string_view title,
                                    bool categories);

} // namespace ql
