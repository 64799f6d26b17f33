/*
 * Implements the search, reduce, split, highlight and filter subcommands on top of the core search
 * functions. add binds the options to members, and run picks the parsed subcommand and calls its
 * handler. search and filter load the tree into a fresh MainState, let the core fill state.found
 * and print that list; the other three need no archive. Arguments are converted from UTF-8 to
 * Windows-1251 before the core sees them, and a failed conversion ends the command. Printed lists
 * can be read back through loadFound to search within earlier results.
 */
#include "cli/search_commands.h"

#include "cli/console_ui.h"
#include "cli/terminal_text.h"
#include "core/catalogue/parallel_parts.h"
#include "core/catalogue/tree_file.h"
#include "core/commands/search/filters.h"
#include "core/commands/search/search_run.h"
#include "core/files/atomic_file.h"
#include "core/ports/text_measure.h"
#include "core/search/found_list.h"
#include "core/search/highlight.h"
#include "core/search/query.h"
#include "core/state/main_state.h"
#include "core/text/cp1251.h"
#include "core/text/lines.h"
#include "core/text/title_key.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <ostream>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace ql::cli {
namespace {

// Exit codes: kFailed when a file cannot be loaded, kUsage when an argument cannot be encoded or
// names an unknown category.
constexpr int kFailed = 1;
constexpr int kUsage = 2;

bool loadTree(MainState& state, std::ostream& err) {
  const TreeReadResult result = LoadTreeFile(state.tree, state.treePath());
  if (!result.ok)
    err << "quillora-cli: " << state.treePath().string() << ": " << result.error << '\n';
  return result.ok;
}

void appendLine(std::string& lines, const TreeNode& item) {
  AppendPrintableText(lines, item.value(ColTitle));
  lines += '\t';
  AppendPrintableText(lines, item.value(ColFileName));
  lines += '\n';
}

void printResults(const ResultList& found, std::ostream& out) {
  // In the list's order the texts lie all over the tree, and one thread
  // mostly waits for memory: blocks of lines are made side by side, a
  // round at a time into reused buffers, and written in order.
  constexpr std::size_t kLinesPerBlock = 4096;
  const auto count = static_cast<std::size_t>(found.topCount());
  // A round is one block per hardware thread: with 8 threads, 8 * 4096 = 32768 lines. This bounds
  // the memory used for output however long the list is.
  const std::size_t perRound = kLinesPerBlock * HardwareThreads();
  std::vector<std::string> blocks(HardwareThreads());
  for (std::size_t first = 0; first < count; first += perRound) {
    const std::size_t lines = std::min(perRound, count - first);
    // Rounds up so that a partial block gets its own part: 5000 lines give (5000 + 4095) / 4096 =
    // 2 parts. As lines never exceeds perRound, parts never exceeds the number of blocks.
    const auto parts = static_cast<unsigned>((lines + kLinesPerBlock - 1) / kLinesPerBlock);
    RunInParts(lines, parts, [&](unsigned part, std::size_t from, std::size_t to) {
      std::string& block = blocks[part];
      // Each part touches only its own block, so no lock is needed. The string is emptied rather
      // than replaced so its buffer can serve the next round.
      block.clear();
      for (std::size_t i = from; i < to; ++i)
        appendLine(block, *found.top(static_cast<int>(first + i)));
    });
    for (unsigned part = 0; part < parts; ++part)
      out.write(blocks[part].data(), static_cast<std::streamsize>(blocks[part].size()));
  }
}

using ArticleKey = std::pair<std::string_view, std::string_view>; // file name, title

// The standard library has no hash for std::pair, so the map needs this one. Multiplying one half
// by 31 makes the order count, so a swapped file name and title normally hash differently.
struct ArticleKeyHash {
  std::size_t operator()(const ArticleKey& key) const {
    const std::hash<std::string_view> hash;
    return hash(key.first) * 31 + hash(key.second);
  }
};

// A previous result list as this command prints it: title, TAB, file name.
// Items take the five values of the tree's article of that file and title.
bool loadFound(MainState& state, const std::string& file, std::ostream& err) {
  const auto bytes = files::readWholeFile(file);
  if (!bytes) {
    err << "quillora-cli: " << file << ": не удалось прочитать файл\n";
    return false;
  }
  // The first article of each file name and title, found in one pass.
  std::unordered_map<ArticleKey, const TreeNode*, ArticleKeyHash> articles;
  // The keys are views, not copies, so the tree's texts must stay in place and unchanged while
  // articles is in use; the code below changes only state.found. try_emplace leaves an existing
  // entry alone, which is how the first of two equal articles wins.
  state.tree.forEachNode([&](const TreeNode* node) {
    if (node->level() == kArticleLevel)
      articles.try_emplace(ArticleKey{node->value(ColFileName), node->value(ColTitle)}, node);
  });
  const search::FoundList list = search::ParseFoundList(*bytes);
  for (const auto& line : list.lines) {
    const auto known = articles.find(ArticleKey{line.fileName, line.title});
    const TreeNode* source = known != articles.end() ? known->second : nullptr;
    TreeNode* item = state.found.appendTop();
    if (source != nullptr) {
      for (int column = 0; column < kColumnCount; ++column)
        item->setValue(column, source->value(column));
    } else {
      // An article no longer in the tree still gets an item, carrying just the title and file name
      // from the line.
      item->setValue(ColTitle, line.title);
      item->setValue(ColFileName, line.fileName);
    }
  }
  if (list.missingTab)
    err << "quillora-cli: " << file << ": строка без табуляции\n";
  for (const auto& bad : list.badTexts)
    err << "quillora-cli: \"" << bad.text << "\": " << text::describe(bad.error) << '\n';
  // Problems are reported together at the end rather than at the first bad line. state.found may
  // already hold items when this returns false, so the caller must not go on with it.
  return list.ok();
}

} // namespace

// Some members serve two subcommands: wholeWords_ and caseSensitive_ belong to search and
// highlight, words_ to reduce and highlight. A change to one binding must keep the other reader in
// mind.
void SearchCommands::add(CLI::App& app) {
  search_ = app.add_subcommand("search", "найти статьи (по умолчанию: в заголовках, с похожими "
                                         "словами, все слова для нескольких слов)");
  search_->add_flag("--full-text", fullText_, "искать в тексте статей, а не в заголовках");
  search_->add_option("--mode", mode_, "exact: точная фраза, all: все слова, any: любое слово")
      ->check(CLI::IsMember({"exact", "all", "any"}));
  search_->add_flag("--no-similar", noSimilar_, "не искать похожие слова");
  search_->add_flag("--whole-words", wholeWords_, "слова целиком");
  search_->add_flag("--case-sensitive", caseSensitive_,
                    "учитывать регистр (только вместе с --no-similar, как в окне поиска)");
  // The delimiter splits the value before the check, so "1,none" is tested as two entries, "1" and
  // "none".
  search_->add_option("--marks", marks_, "метки статей через запятую: 1, 2, 3, none")
      ->delimiter(',')
      ->check(CLI::IsMember({"1", "2", "3", "none"}));
  search_->add_option("--categories", categories_, "названия категорий через запятую")
      ->delimiter(',');
  search_->add_option("--in-found", inFound_,
                      "искать в найденном: файл с прежним выводом этой команды");
  search_->add_option("--threads", threads_, "потоков чтения статей (0: по числу ядер)");
  search_->add_option("PHRASE", phrase_, "фраза или слова")->required();

  reduce_ = app.add_subcommand("reduce", "основы слов, по одной в строке");
  reduce_->add_option("WORD", words_, "слова")->required();

  split_ = app.add_subcommand("split", "слова запроса, по одному в строке");
  split_->add_option("TEXT", text_, "текст запроса")->required();

  highlight_ = app.add_subcommand("highlight", "страница с выделенными словами");
  highlight_->add_flag("--whole-words", wholeWords_, "слова целиком");
  highlight_->add_flag("--case-sensitive", caseSensitive_, "учитывать регистр");
  highlight_->add_option("--word", words_, "слово (можно несколько раз)")->required();
  highlight_->add_option("FILE", file_, "файл статьи")->required();

  filter_ = app.add_subcommand("filter", "список статей по метке, примечанию или просмотру");
  auto* mark = filter_->add_option("--mark", mark_, "1, 2, 3, none или all")
                   ->check(CLI::IsMember({"1", "2", "3", "none", "all"}));
  auto* note =
      filter_->add_option("--note", note_, "yes или no")->check(CLI::IsMember({"yes", "no"}));
  auto* viewed =
      filter_->add_option("--viewed", viewed_, "yes или no")->check(CLI::IsMember({"yes", "no"}));
  // excludes works in both directions in CLI11, so these calls cover the three possible pairs.
  mark->excludes(note)->excludes(viewed);
  note->excludes(viewed);
  // Exactly one option must be given. filter relies on this when it takes empty mark_ and note_ to
  // mean that viewed_ is set.
  filter_->require_option(1);
}

// add must have been called before, since the subcommand pointers are used here without a null
// check. If several were parsed, the first one in the order of these tests is run.
std::optional<int> SearchCommands::run(const std::filesystem::path& baseDir, std::ostream& out,
                                       std::ostream& err) const {
  if (search_->parsed())
    return search(baseDir, out, err);
  if (highlight_->parsed())
    return highlight(out, err);
  if (filter_->parsed())
    return filter(baseDir, out, err);
  if (reduce_->parsed()) {
    // Words are converted and printed one at a time, so the results for earlier words are already
    // written when a later one cannot be encoded.
    for (const auto& word : words_) {
      const auto bytes = ArgumentText(word, err);
      if (!bytes)
        return kUsage;
      out << text::toUtf8(search::ReduceWordForm(*bytes)) << '\n';
    }
    return 0;
  }
  if (split_->parsed()) {
    const auto bytes = ArgumentText(text_, err);
    if (!bytes)
      return kUsage;
    for (const auto& word : search::SplitQuery(*bytes))
      out << text::toUtf8(word) << '\n';
    return 0;
  }
  return std::nullopt;
}

// Drives the same SearchDialog state that a search window would hold: the options are applied as
// edits and clicks, then RunSearch works from the dialog. The order of the steps matters, because
// handlers may adjust fields set before them.
int SearchCommands::search(const std::filesystem::path& baseDir, std::ostream& out,
                           std::ostream& err) const {
  MainState state;
  state.baseDir = baseDir;
  // Converted before the tree is loaded, so an unusable phrase fails without reading the archive.
  const auto phrase = ArgumentText(phrase_, err);
  if (!phrase)
    return kUsage;
  if (!loadTree(state, err))
    return kFailed;
  if (!inFound_.empty() && !loadFound(state, inFound_, err))
    return kFailed;

  search::SearchDialog dialog;
  search::OpenSearchDialog(state, dialog);
  dialog.text = *phrase;
  // Called before the mode is applied so that an explicit --mode has the last word. Without --mode
  // no ModeClicked call follows, and the dialog keeps the mode it has at this point.
  search::SearchTextChanged(dialog);
  if (mode_ == "exact")
    search::ModeClicked(dialog, search::SearchMode::ExactPhrase);
  else if (mode_ == "all")
    search::ModeClicked(dialog, search::SearchMode::AllWords);
  else if (mode_ == "any")
    search::ModeClicked(dialog, search::SearchMode::AnyWord);
  dialog.searchInCaptions = !fullText_;
  dialog.wholeWords = wholeWords_;
  dialog.searchSameWords = !noSimilar_;
  // Called once searchSameWords holds its final value. caseSensitive is assigned afterwards, so
  // the handler cannot overwrite the flag from the command line.
  search::SameWordsClicked(dialog);
  dialog.caseSensitive = caseSensitive_;
  dialog.searchInFounded = !inFound_.empty();
  // Without --marks the boxes stay as the dialog opened them. With "1,none", entries 0 and 3 are
  // checked and entries 1 and 2 cleared, so the order of names must match that of dialog.states.
  if (!marks_.empty()) {
    const char* names[] = {"1", "2", "3", "none"};
    for (int i = 0; i < 4; ++i)
      dialog.states[i].checked = std::find(marks_.begin(), marks_.end(), names[i]) != marks_.end();
  }
  if (!categories_.empty()) {
    // The boxes are cleared first, so that only the named categories take part.
    for (auto& entry : dialog.cats)
      entry.checked = false;
    for (const auto& title : categories_) {
      const auto bytes = ArgumentText(title, err);
      if (!bytes)
        return kUsage;
      bool known = false;
      // The loop does not stop at a match: categories that share a caption are all checked. Letter
      // case and blanks around the given name do not matter.
      for (auto& entry : dialog.cats)
        if (text::sameTextIgnoringCase(entry.caption, text::trimmed(*bytes)))
          entry.checked = known = true;
      // One unknown name ends the command before the search starts, even if other names matched.
      if (!known) {
        err << "quillora-cli: нет категории \"" << title << "\"\n";
        return kUsage;
      }
    }
  }
  ConsoleUi ui(err);
  search::RunSearch(state, dialog, ui, WindowlessMeasure{}, threads_);
  // An empty result prints nothing and still counts as success.
  printResults(state.found, out);
  return 0;
}

// Words are converted before the file is read, so a bad word gives kUsage even when the file is
// unreadable too.
int SearchCommands::highlight(std::ostream& out, std::ostream& err) const {
  search::HighlightState state{{}, true, caseSensitive_, wholeWords_};
  for (const auto& word : words_) {
    const auto bytes = ArgumentText(word, err);
    if (!bytes)
      return kUsage;
    state.words.push_back(*bytes);
  }
  const auto page = files::readWholeFile(file_);
  if (!page) {
    err << "quillora-cli: " << file_ << ": не удалось прочитать файл\n";
    return kFailed;
  }
  std::vector<std::string> lines = text::splitLines(*page);
  // Each pass works on the lines as the earlier words left them, so the order of --word options
  // can affect the page.
  for (const auto& word : state.words)
    search::HighlightWordInLines(lines, word, state);
  // Written without toUtf8, unlike the other results, so the page stays in the encoding it was
  // read in.
  out << text::joinLinesCrLf(lines);
  return 0;
}

int SearchCommands::filter(const std::filesystem::path& baseDir, std::ostream& out,
                           std::ostream& err) const {
  MainState state;
  state.baseDir = baseDir;
  if (!loadTree(state, err))
    return kFailed;
  ConsoleUi ui(err);
  if (!mark_.empty()) {
    // add admits only five values, so std::stoi sees nothing but 1, 2 or 3 and cannot throw.
    // "none" becomes tag 0.
    const int tag =
        mark_ == "none" ? 0 : (mark_ == "all" ? search::kAllMarksTag : std::stoi(mark_));
    search::ShowArticlesByMark(state, ui, tag);
  } else if (!note_.empty()) {
    search::ShowArticlesByNote(state, ui, note_ == "yes");
  } else {
    search::ShowArticlesByViewed(state, ui, viewed_ == "yes");
  }
  printResults(state.found, out);
  return 0;
}

} // namespace ql::cli
