// Times catalogue edits, each with its history step, as multiples of one
// tree save and of two flushed copies of the tree file (what a step writes),
// taking turns in each run.
#include "core/catalogue/tree_file.h"
#include "core/catalogue/tree_ops.h"
#include "core/commands/catalogue/add_commands.h"
#include "core/commands/catalogue/move_command.h"
#include "core/commands/catalogue/rename_delete.h"
#include "core/commands/history/tree_steps.h"
#include "core/forms/add_cat_form.h"
#include "core/forms/move_form.h"
#include "core/ports/edit_dialogs.h"
#include "core/ports/silent_ui.h"
#include "core/ports/text_measure.h"
#include "core/ports/ui.h"
#include "core/state/main_state.h"
#include "core/text/cp1251.h"
#include "plain_io.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Answers the dialogs of AddCategory and MoveSelected at once, in place of a user, from fields
// that main sets before each timed call.
class Dialogs : public ql::EditDialogs {
public:
  std::string category;   // UTF-8, typed into TfmAddCat
  std::string moveTarget; // cp1251 subcategory chosen in TfmMove
  std::string moveCategory;
  bool showAddCat(ql::AddCatForm& form) override {
    form.edCatName.text = category;
    return form.btOkClick();
  }
  bool showAddArticle(ql::AddArticleForm&) override { return false; }
  bool showMove(ql::MoveForm& form) override {
    form.cbCats.selectText(moveCategory);
    form.cbCatsChange();
    form.cbSubCats.selectText(moveTarget);
    return true;
  }
};

// Widths come from byte counts alone, so no font or window is needed: ten Cyrillic letters, 20
// bytes of UTF-8, measure 120.
class Measure : public ql::TextMeasure {
public:
  int textWidth(const std::string& utf8) const override { return 6 * int(utf8.size()); }
  int progressTextWidth() const override { return 300; }
};

// Only the prefix needs converting, as digits are the same bytes in cp1251. findTitle compares
// these bytes, so a title to look up is built here too.
std::string title(const char* prefix, int n) {
  return ql::text::win(prefix) + std::to_string(n);
}

// Categories `from` to `to` (excluded) of 10 subcategories of 100 articles.
void buildTree(ql::TreeList& tree, int from = 0, int to = 100) {
  for (int c = from; c < to; ++c) {
    ql::TreeNode* category = tree.appendTop();
    category->setValue(ql::ColTitle, title("Категория ", c));
    // The counts are text and have to agree with the loop limits below, 10 here and 100 for a
    // subcategory.
    category->setValue(ql::ColCount, "10");
    for (int s = 0; s < 10; ++s) {
      ql::TreeNode* sub = tree.appendChild(category);
      sub->setValue(ql::ColTitle, title("Подкатегория ", c * 10 + s));
      sub->setValue(ql::ColCount, "100");
      for (int a = 0; a < 100; ++a) {
        ql::TreeNode* article = tree.appendChild(sub);
        // Numbers run on through the tree: category 12, subcategory 3, article 45 gives 12345.
        // Category c thus owns c * 1000 to c * 1000 + 999, which main relies on when it names a
        // note file.
        const int n = (c * 10 + s) * 100 + a;
        article->setValue(ql::ColTitle, title("Статья о программировании номер ", n));
        article->setValue(ql::ColFileName, "article_" + std::to_string(n) + ".html");
        article->setValue(ql::ColState, a % 4 == 0 ? "" : std::to_string(a % 4));
      }
    }
  }
}

double seconds(const std::function<void()>& run) {
  const auto start = Clock::now();
  run();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Sorts its own copy, so the caller's run order stays. The 7 runs give the value at index 3; an
// empty vector is not allowed.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

ql::TreeNode* findTitle(const ql::TreeList& tree, const std::string& wanted) {
  ql::TreeNode* found = nullptr;
  tree.forEachNode([&](ql::TreeNode* node) {
    if (found == nullptr && node->value(ql::ColTitle) == wanted)
      found = node;
  });
  return found;
}

} // namespace

int main() {
  // mkdtemp replaces the X letters in place, so it needs a writable string that already ends in
  // six of them.
  std::string folder =
      (std::filesystem::temp_directory_path() / "quillora-edit-bench-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr)
    return 1;
  ql::MainState state;
  state.baseDir = folder;
  buildTree(state.tree);
  ql::SortTree(state.tree);
  ql::UpdateStatusCounts(state);
  ql::SilentUi ui;
  Dialogs dialogs;
  Measure measure;
  const ql::ViewFacts view;
  ql::RecordTreeStep(state, "", "");
  constexpr int kRuns = 7;

  std::vector<double> saves, copies, steps, adds, moves, deletes;
  for (int run = 0; run < kRuns; ++run) {
    // Saving comes first because the copies below read bench.tree, which makes both reference
    // times cover the same bytes.
    saves.push_back(seconds([&] { ql::SaveTreeFile(state.tree, state.baseDir / "bench.tree"); }));
    copies.push_back(seconds([&] {
      ql::bench::CopyPlain(state.baseDir / "bench.tree", state.baseDir / "copy1", true);
      ql::bench::CopyPlain(state.baseDir / "bench.tree", state.baseDir / "copy2", true);
    }));
    steps.push_back(seconds([&] { ql::RecordTreeStep(state, "", ""); }));

    dialogs.category = "Новая категория " + std::to_string(run);
    adds.push_back(seconds([&] { ql::AddCategory(state, ui, dialogs, view); }));

    // 100 articles of one subcategory to another and, next run, back.
    const std::string from = title("Подкатегория ", run % 2 == 0 ? 500 : 501);
    ql::TreeNode* source = findTitle(state.tree, from);
    state.tree.clearSelection();
    for (int a = 0; a < source->childCount(); ++a)
      state.tree.select(source->child(a));
    // Subcategories 500 and 501 both belong to category 50, so the parent of the source is also
    // the category of the target, whichever way the run moves.
    dialogs.moveCategory = source->parent()->value(ql::ColTitle);
    dialogs.moveTarget = title("Подкатегория ", run % 2 == 0 ? 501 : 500);
    moves.push_back(seconds([&] { ql::MoveSelected(state, ui, dialogs, measure); }));

    // One of its articles has a note, so the notes of the articles that stay
    // are looked at too.
    std::filesystem::create_directories(state.baseDir / "notes");
    // The first article of the category about to be deleted: run 2 deletes category 12, whose
    // first page is article_12000.html.
    const int firstArticle = (10 + run) * 1000;
    std::FILE* note = std::fopen(
        (state.baseDir / "notes" / ("article_" + std::to_string(firstArticle) + ".txt")).c_str(),
        "w");
    std::fclose(note);
    state.tree.clearSelection();
    // Categories 10 to 16 go, one a run, so the deletions stay clear of category 50, which the
    // moves need.
    state.tree.select(findTitle(state.tree, title("Категория ", 10 + run)));
    deletes.push_back(seconds([&] { ql::DeleteSelected(state, ui); }));
    // Back to 100,000 articles for the next run.
    buildTree(state.tree, 100 + run, 101 + run);
    // The rebuilt category 100 + run is appended last, so the tree is sorted again, outside the
    // timed part.
    ql::SortTree(state.tree);
  }
  const double save = median(saves);
  const double copy = median(copies);
  std::printf("tree of %d articles, median of %d runs\n", ql::CountTree(state.tree).articles,
              kRuns);
  std::printf("save   %8.2f ms\n", save * 1e3);
  std::printf("2 flushed copies %8.2f ms\n", copy * 1e3);
  // Both ratios divide medians: 30 ms against a save of 20 ms and copies of 25 ms prints 1.50
  // saves and 1.20x.
  const auto report = [&](const char* name, const std::vector<double>& times, const char* what) {
    std::printf("%-6s %8.2f ms  %.2f saves, %.2fx two flushed copies (aim: within 1.5)%s\n", name,
                median(times) * 1e3, median(times) / save, median(times) / copy, what);
  };
  report("step", steps, " (RecordTreeStep alone: snapshot and tree.auto)");
  report("add", adds, "");
  report("move", moves, " (100 articles)");
  report("delete", deletes, " (category of 1,000 articles)");
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  return 0;
}
