// Three paths whose cost must grow with the input, not with its square:
// a menu.list import of many missing names into a large folder, a search
// in an earlier result list against a large tree, and a full-text search
// over pages far larger than a thread should hold.
//
// usage: big_inputs [--cli QUILLORA_CLI] [--only import|in-found|big-pages]
#include "core/catalogue/menu_list.h"
#include "core/catalogue/tree_file.h"
#include "core/commands/search/search_run.h"
#include "core/ports/silent_ui.h"
#include "core/ports/text_measure.h"
#include "core/state/main_state.h"
#include "core/text/cp1251.h"
#include "process_memory.h"
#include "sample_tree.h"
#include "scratch_dir.h"
#include "stopwatch.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using namespace ql::bench;

// A false condition becomes an exception that main prints to stderr before it returns 1, so `what`
// is worded as the fact that ought to hold.
void check(bool condition, const char* what) {
  if (!condition)
    throw std::runtime_error(what);
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  check(out.good(), "a scratch file is written");
}

// 20,000 names that are not on disk, in a folder of 5,000 files: each name
// needs the letter-case fallback.
void benchImport() {
  constexpr int kFiles = 5000;
  constexpr int kMissing = 20000;
  ScratchDir dir;
  fs::create_directories(dir.path() / "big");
  for (int i = 0; i < kFiles; ++i)
    writeFile(dir.path() / "big" / ("page" + std::to_string(i) + ".html"), "<html></html>");
  std::string list = "Category\r\n\tSub\r\n";
  for (int i = 0; i < kMissing; ++i)
    list += "\t\tTitle " + std::to_string(i) + "|big\\missing" + std::to_string(i) + ".html\r\n";
  // 500 lines name files that do exist, but in capitals: BIG\PAGE0.HTML stands for big/page0.html.
  // If the import took one of them for missing, missing.size() would pass 20,000 and the check
  // below would throw.
  for (int i = 0; i < kFiles; i += 10)
    list += "\t\tFound " + std::to_string(i) + "|BIG\\PAGE" + std::to_string(i) + ".HTML\r\n";
  writeFile(dir.path() / "menu.list", list);

  ql::TreeList tree;
  ql::SilentUi ui;
  ql::MenuListImport result;
  const double ms = MillisecondsOf(
      [&] { result = ql::ImportMenuList(tree, dir.path(), dir.path() / "menu.list", ui); });
  check(result.missing.size() == kMissing, "every missing name is reported");
  std::printf("import: %d missing names, %d found, folder of %d files: %.0f ms\n", kMissing,
              tree.top(0)->child(0)->childCount(), kFiles, ms);
}

// A result list of 20,000 lines against a tree of 100,000 articles.
void benchInFound(const fs::path& cli) {
  constexpr int kLines = 20000;
  ScratchDir dir;
  ql::TreeList tree;
  BuildSampleTree(tree, TreeShape{});
  ql::SaveTreeFile(tree, dir.path() / "tree.info");
  std::string list;
  int lines = 0;
  tree.forEachNode([&](const ql::TreeNode* node) {
    // The callback cannot stop the walk, so the test on `lines` leaves out the rest once 20,000
    // are taken. Articles whose column 0 has an odd byte length are skipped. The list may end up
    // shorter than kLines, which is why the report prints `lines`.
    if (node->level() == ql::kArticleLevel && lines < kLines && node->value(0).size() % 2 == 0) {
      list += ql::text::toUtf8(node->value(ql::ColTitle)) + '\t' +
              ql::text::toUtf8(node->value(ql::ColFileName)) + '\n';
      ++lines;
    }
  });
  writeFile(dir.path() / "found.txt", list);
  const std::string command = "'" + cli.string() + "' --base '" + dir.path().string() +
                              "' search --in-found '" + (dir.path() / "found.txt").string() +
                              "' --no-similar " + "'C++' > /dev/null";
  int status = 0;
  const double ms = MillisecondsOf([&] { status = std::system(command.c_str()); });
  // std::system gives a wait status, not an exit code, so WIFEXITED has to hold before WEXITSTATUS
  // means anything.
  check(WIFEXITED(status) && WEXITSTATUS(status) == 0, "quillora-cli search --in-found runs");
  std::printf("in-found: %d lines against %d articles: %.0f ms\n", lines, TreeShape{}.articles(),
              ms);
}

// Four pages of 64 MB, the word only in the last line of each, four threads.
void benchBigPages() {
  constexpr int kPages = 4;
  constexpr std::size_t kPageSize = 64u << 20;
  ScratchDir dir;
  ql::MainState state;
  state.baseDir = dir.path();
  ql::TreeNode* sub = state.tree.appendChild(state.tree.appendTop());
  state.tree.top(0)->setValue(ql::ColTitle, "Category");
  sub->setValue(ql::ColTitle, "Sub");
  // The filler has other forms of the two words, искомого слова, so the exact phrase искомое слово
  // occurs only in the last line and a search has to read each page to its end.
  const std::string line = ql::text::win("Строка страницы без искомого слова, ") + "<b>x</b>\r\n";
  std::string page;
  // With 46-byte lines in cp1251 the loop stops after 1,458,888 of them, at 67,108,848 bytes,
  // still under the 67,108,864 of kPageSize; the last line then adds 31 bytes.
  while (page.size() + line.size() < kPageSize)
    page += line;
  page += ql::text::win("последняя строка: искомое слово");
  for (int i = 0; i < kPages; ++i) {
    const std::string name = "page" + std::to_string(i) + ".html";
    writeFile(dir.path() / name, page);
    ql::TreeNode* article = state.tree.appendChild(sub);
    article->setValue(ql::ColTitle, "Page " + std::to_string(i));
    article->setValue(ql::ColFileName, name);
  }
  // Assigning an empty string gives up the 64 MB buffer, whereas clear() would keep its capacity
  // and leave it in the resident set read below.
  page = std::string();

  ql::search::SearchDialog dialog;
  ql::search::OpenSearchDialog(state, dialog);
  dialog.text = ql::text::win("искомое слово");
  ql::search::SearchTextChanged(dialog);
  ql::search::ModeClicked(dialog, ql::search::SearchMode::ExactPhrase);
  dialog.searchInCaptions = false;
  dialog.searchSameWords = false;
  ql::SilentUi ui;
  // The order matters: freed pages go back first, then the peak restarts at the smaller resident
  // set, then that set is read as the base to subtract.
  ReleaseFreedMemory();
  const bool peakReset = ResetPeak();
  const Memory before = ReadMemory();
  const double ms = MillisecondsOf(
      [&] { ql::search::RunSearch(state, dialog, ui, ql::WindowlessMeasure{}, kPages); });
  const Memory after = ReadMemory();
  check(state.found.topCount() == kPages, "every page is found");
  // Throughput is 4 * 64 MB over the time, so 500 ms gives 512 MB/s. When the peak could not be
  // reset, nothing is subtracted and the figure is the peak of the whole process.
  std::printf("big pages: %d pages of %zu MB, %d threads: %.0f ms, %.0f MB/s, peak %s %.1f MB\n",
              kPages, kPageSize >> 20, kPages, ms, kPages * (kPageSize >> 20) / (ms / 1000),
              peakReset ? "above the start" : "(not reset) of the process",
              static_cast<double>(after.peak - (peakReset ? before.resident : 0)) / 1e6);
}

} // namespace

int main(int argc, char** argv) {
  fs::path cli = fs::path(argv[0]).parent_path() / ".." / "src" / "cli" / "quillora-cli";
  std::string only;
  // Options come in pairs; a last option without a value ends the loop unread, and an unknown one
  // is skipped together with its value.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--cli")
      cli = argv[i + 1];
    else if (option == "--only")
      only = argv[i + 1];
  }
  try {
    if (only.empty() || only == "import")
      benchImport();
    if (only.empty() || only == "in-found")
      benchInFound(cli);
    if (only.empty() || only == "big-pages")
      benchBigPages();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "big_inputs: %s\n", error.what());
    return 1;
  }
  return 0;
}
