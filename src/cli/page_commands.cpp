/*
 * Runs the commands that build an index page or an authors page and the one that prints the tree's
 * statistics. add() ties the options to members, the parser fills them, and run() picks the method
 * of the parsed subcommand. Each method loads the archive into a fresh state, so nothing carries
 * over between runs. Results go to `out`, while errors and the messages of the builders go to
 * `err`, which keeps the output fit for another program to read.
 */
#include "cli/page_commands.h"

#include "cli/console_ui.h"
#include "cli/terminal_text.h"
#include "core/catalogue/tree_file.h"
#include "core/commands/pages/generated_pages.h"
#include "core/commands/stats/statistics_dialog.h"
#include "core/pages/page_table.h"
#include "core/pages/page_template.h"
#include "core/ports/system_info.h"
#include "core/state/main_state.h"
#include "core/stats/distribution.h"
#include "core/text/cp1251.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <ostream>

namespace ql::cli {
namespace {

constexpr int kFailed = 1;
// The same code main() returns when the command line does not parse.
constexpr int kUsage = 2;

// The archive's tree, the media judged.
bool loadArchive(MainState& state, const std::filesystem::path& baseDir, std::ostream& err) {
  state.baseDir = baseDir;
  state.startedFromHardDisk = LinuxSystemInfo().isHardDisk(baseDir);
  const TreeReadResult result = LoadTreeFile(state.tree, state.treePath());
  if (!result.ok)
    err << "quillora-cli: " << state.treePath().string() << ": " << result.error << '\n';
  // The reason is already printed, so callers just return kFailed.
  return result.ok;
}

// Why a page was not built or not written, or none when it was.
std::optional<std::string> pageProblem(const MainState& state, const GeneratedPage& page) {
  // The first cause that fits is the one reported: with no template and an empty tree, only the
  // template is named.
  if (!std::filesystem::exists(state.baseDir / pages::kTemplateName))
    return "нет шаблона страниц " + (state.baseDir / pages::kTemplateName).string();
  if (!page.built())
    return std::string("дерево статей пусто");
  // Reached only for a page that was built, so an empty path here means that it was not written.
  if (page.written.empty())
    return std::string("архив на носителе только для чтения: страница не записана");
  return std::nullopt;
}

int reportPage(const MainState& state, const GeneratedPage& page, std::ostream& out,
               std::ostream& err) {
  // On success only the path of the page goes to `out`, so a script can take the line as it is.
  if (const auto problem = pageProblem(state, page)) {
    err << "quillora-cli: " << *problem << '\n';
    return kFailed;
  }
  out << page.written.generic_string() << '\n';
  return 0;
}

nlohmann::ordered_json distributionJson(const MainState& state, bool categories) {
  // Starting from object() makes an empty distribution print as {} and not null. The ordered type
  // keeps the rows in the order Distribution() gives them, and titles are converted because dump()
  // throws on text that is not UTF-8.
  nlohmann::ordered_json counts = nlohmann::ordered_json::object();
  for (const stats::DistributionRow& row : stats::Distribution(state.tree, categories))
    counts[text::toUtf8(row.title)] = row.articles;
  return counts;
}

// The plain counterpart of distributionJson(): a heading, then one row per title with a tab before
// the count.
void printDistribution(const MainState& state, bool categories, std::ostream& out) {
  out << (categories ? "По категориям:" : "По подкатегориям:") << '\n';
  for (const stats::DistributionRow& row : stats::Distribution(state.tree, categories))
    out << "  " << PrintableText(row.title) << '\t' << stats::CounterText(row.articles) << '\n';
}

} // namespace

// The options are bound to members by reference, so this object must stay in place until parsing
// is over. The subcommand pointers kept here are what run() asks, so add() has to be called first.
void PageCommands::add(CLI::App& app) {
  page_ = app.add_subcommand("page", "построить страницу статей категории или всех статей");
  page_->add_option("TITLE", title_, "«Все статьи» или название категории")->required();
  page_->add_option("--subcategory", subcategory_, "только эта подкатегория");
  authors_ = app.add_subcommand("authors", "построить страницу авторов или рейтинг авторов");
  authors_->add_flag("--rating", rating_, "рейтинг авторов вместо списка");
  authors_->add_option("--file", file_, "имя файла страницы (по умолчанию _authors_.html)");
  // Both commands share `prefix_` and `folder_`. main() requires exactly one subcommand, so only
  // one of them fills these members in a run.
  for (CLI::App* command : {page_, authors_}) {
    command->add_option("--prefix", prefix_, "начало ссылок на статьи (по умолчанию папка архива)");
    command->add_option("--folder", folder_, "папка для страницы (по умолчанию папка архива)");
  }
  stats_ = app.add_subcommand("stats", "статистика дерева статей");
  stats_->add_flag("--json", json_, "в формате JSON");
}

// None means that the command line named a subcommand of another group, and lets main() go on
// asking.
std::optional<int> PageCommands::run(const std::filesystem::path& baseDir, std::ostream& out,
                                     std::ostream& err) const {
  if (page_->parsed())
    return page(baseDir, out, err);
  if (authors_->parsed())
    return authors(baseDir, out, err);
  if (stats_->parsed())
    return stats(baseDir, out, err);
  return std::nullopt;
}

int PageCommands::page(const std::filesystem::path& baseDir, std::ostream& out,
                       std::ostream& err) const {
  // All the arguments are converted before the test, so one bad argument does not keep the others
  // from being looked at. This also comes before the load: a usage error gives 2 even when the
  // archive cannot be read.
  const auto title = ArgumentText(title_, err);
  const auto subcategory = ArgumentText(subcategory_, err);
  const auto prefix = ArgumentText(prefix_, err);
  if (!title || !subcategory || !prefix)
    return kUsage;
  MainState state;
  if (!loadArchive(state, baseDir, err))
    return kFailed;
  // Messages go to `err`, since `out` is kept for the path of the page.
  ConsoleUi ui(err);
  const GeneratedPage built =
      BuildIndexPage(state, ui, *title, *subcategory, *prefix, std::filesystem::path(folder_));
  return reportPage(state, built, out, err);
}

int PageCommands::authors(const std::filesystem::path& baseDir, std::ostream& out,
                          std::ostream& err) const {
  const auto prefix = ArgumentText(prefix_, err);
  const auto file = ArgumentText(file_, err);
  if (!prefix || !file)
    return kUsage;
  MainState state;
  if (!loadArchive(state, baseDir, err))
    return kFailed;
  // Stops before anything is built. page() has no such test and learns of an unbuilt page through
  // pageProblem().
  if (state.tree.empty()) {
    err << "quillora-cli: дерево статей пусто\n";
    return kFailed;
  }
  ConsoleUi ui(err);
  // `rating_` chooses the title here and is also passed to the builder, so the two have to agree.
  const std::string& title = rating_ ? pages::AuthorsRatingTitle() : pages::AllAuthorsTitle();
  const GeneratedPage built =
      BuildAuthorsPage(state, ui, title, rating_, *prefix, std::filesystem::path(folder_), *file);
  return reportPage(state, built, out, err);
}

int PageCommands::stats(const std::filesystem::path& baseDir, std::ostream& out,
                        std::ostream& err) const {
  MainState state;
  if (!loadArchive(state, baseDir, err))
    return kFailed;
  ConsoleUi ui(err);
  const stats::TreeStatistics counts = ComputeStatistics(state, ui);
  if (json_) {
    // A braced list in which each item is a pair starting with a string becomes a JSON object, not
    // an array. An item of another form would turn the whole document into an array.
    const nlohmann::ordered_json document = {{"categories", counts.categories},
                                             {"empty_categories", counts.emptyCategories},
                                             {"subcategories", counts.subCategories},
                                             {"empty_subcategories", counts.emptySubCategories},
                                             {"articles", counts.articles},
                                             {"favourite", counts.favourite},
                                             {"new", counts.fresh},
                                             {"read", counts.read},
                                             {"unread", counts.unread},
                                             {"with_note", counts.withNote},
                                             {"without_note", counts.withoutNote},
                                             {"viewed", counts.viewed},
                                             {"not_viewed", counts.notViewed},
                                             {"by_category", distributionJson(state, true)},
                                             {"by_subcategory", distributionJson(state, false)}};
    out << document.dump(2) << '\n';
    return 0;
  }
  // Remembers the last heading printed. Groups A, A, B give a heading before the first and the
  // third counter, so counters of one group have to stand together or their heading repeats.
  const char* group = "";
  for (const StatisticCounter& counter : StatisticCounters()) {
    // Compares the text, as equal group names need not share one pointer.
    if (std::string_view(group) != counter.group)
      out << (group = counter.group) << ":\n";
    // `counter.value` is a pointer to a member of TreeStatistics, so the table decides which count
    // stands beside which caption.
    out << "  " << counter.caption << ' ' << stats::CounterText(counts.*counter.value) << '\n';
  }
  // Categories come first, then subcategories, in the order of the last two JSON keys.
  printDistribution(state, true, out);
  printDistribution(state, false, out);
  return 0;
}

} // namespace ql::cli
