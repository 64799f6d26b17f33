// A title search of 100,000 articles with about 90,000 hits through the
// program's window (the search dialog's button to its return, with the
// progress window and the result list) against the same search of the same
// tree without a window, in turns; then the list of every article (the
// filter of acPointer) and the same search in the results before, the same
// way. Needs a display (run it under
// tests/ui/with_display.sh).
#include "../sample_tree.h"
#include "../scratch_dir.h"
#include "../stopwatch.h"
#include "core/catalogue/tree_file.h"
#include "core/catalogue/tree_ops.h"
#include "core/commands/search/filters.h"
#include "core/commands/search/search_run.h"
#include "core/ports/silent_ui.h"
#include "core/ports/system_info.h"
#include "core/ports/text_measure.h"
#include "core/state/main_state.h"
#include "core/text/cp1251.h"
#include "ui/dialogs/uSearch.h"
#include "ui/mainwindow/uQL6Main.h"
#include "ui/qt/qt_ui.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRounds = 7;
const char* const kWord = "потоков";

// Lets the event loop run dry, so that no earlier work counts for a search.
void settle(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < milliseconds)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

// Opens the search dialog as the menu does and times its search button.
// `inFound`: in the results of the run before.
double searchInWindow(TfmQL6Main& window, bool inFound, int& found) {
  double taken = -1;
  QTimer::singleShot(0, &window, [&] {
    auto* dialog = qobject_cast<ql::TfmSearch*>(QApplication::activeModalWidget());
    if (dialog == nullptr)
      return;
    dialog->edSearch->setEditText(QString::fromUtf8(kWord));
    if (dialog->cbSearchInFounded->isChecked() != inFound)
      dialog->cbSearchInFounded->click();
    taken = ql::bench::MillisecondsOf([&] { dialog->btOk->click(); });
    dialog->btCancel->click();
  });
  window.action("acSearch")->trigger();
  found = window.state().found.topCount();
  return taken;
}

double searchWithoutWindow(ql::MainState& state, bool inFound, int& found) {
  ql::search::SearchDialog dialog;
  ql::search::OpenSearchDialog(state, dialog);
  dialog.text = ql::text::win(kWord);
  ql::search::SearchTextChanged(dialog);
  dialog.searchInFounded = inFound;
  ql::SilentUi ui;
  const double taken = ql::bench::MillisecondsOf(
      [&] { ql::search::RunSearch(state, dialog, ui, ql::WindowlessMeasure{}); });
  found = state.found.topCount();
  return taken;
}

double listAllInWindow(TfmQL6Main& window, int& found) {
  const double taken = ql::bench::MillisecondsOf([&] { window.action("acPointer")->trigger(); });
  found = window.state().found.topCount();
  return taken;
}

double listAllWithoutWindow(ql::MainState& state, int& found) {
  ql::SilentUi ui;
  const double taken = ql::bench::MillisecondsOf([&] { ql::search::Pointer(state, ui); });
  found = state.found.topCount();
  return taken;
}

// Runs the two in turns and prints their medians and ratio; false when
// they found different counts.
template <typename InWindow, typename Without>
bool compare(const char* what, InWindow&& inWindow, Without&& without) {
  std::vector<double> ours, plain;
  int foundInWindow = 0;
  int foundWithout = 0;
  for (int round = 0; round < kRounds + 1; ++round) {
    const double windowed = inWindow(foundInWindow);
    settle(200);
    const double bare = without(foundWithout);
    if (round > 0) { // the first round warms both up
      ours.push_back(windowed);
      plain.push_back(bare);
    }
  }
  const double median = ql::bench::Median(ours);
  const double bare = ql::bench::Median(plain);
  std::printf("%s of 100000 articles, medians of %d in turns:\n", what, kRounds);
  std::printf("  in the window  %7.1f ms, %d found\n", median, foundInWindow);
  std::printf("  no window      %7.1f ms, %d found\n", bare, foundWithout);
  std::printf("  ratio %.2f\n", median / bare);
  return foundInWindow == foundWithout && foundWithout > 0;
}

// The sample tree with the word in nine titles in ten, sorted as the
// program keeps it.
void writeSampleTree(const fs::path& base) {
  ql::TreeList tree;
  ql::bench::BuildSampleTree(tree, ql::bench::TreeShape{});
  ql::bench::AddWordToMostTitles(tree, ql::text::win(kWord));
  ql::SortTree(tree);
  ql::SaveTreeFile(tree, base / "tree.info");
}

} // namespace

int main(int argc, char* argv[]) {
  if (::geteuid() == 0)
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QApplication app(argc, argv);
  ql::bench::ScratchDir base;
  writeSampleTree(base.path());
  ql::MainState windowless;
  windowless.baseDir = base.path();
  if (!ql::LoadTreeFile(windowless.tree, windowless.treePath()).ok)
    return 1;

  ql::QtUi ui;
  ql::LinuxSystemInfo system;
  TfmQL6Main window({ui, system, base.path(), std::nullopt});
  ui.setParent(&window);
  window.show();
  settle(1000);

  const std::string search = std::string("title search \"") + kWord + '"';
  const bool searched = compare(
      search.c_str(), [&](int& found) { return searchInWindow(window, false, found); },
      [&](int& found) { return searchWithoutWindow(windowless, false, found); });
  const bool listed = compare(
      "the list of every article", [&](int& found) { return listAllInWindow(window, found); },
      [&](int& found) { return listAllWithoutWindow(windowless, found); });
  // Over the list of every article at first, then over the hits.
  const bool searchedInFound =
      compare((search + " in the results before").c_str(),
              [&](int& found) { return searchInWindow(window, true, found); },
              [&](int& found) { return searchWithoutWindow(windowless, true, found); });
  window.close();
  return searched && listed && searchedInFound ? 0 : 1;
}
