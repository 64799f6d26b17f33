// From the open command on tlMain to the completed navigation of a demo
// article (its title in the caption), against a bare QWebEngineView of the
// same size loading the same files, in turns.
#include "../scratch_dir.h"
#include "../stopwatch.h"
#include "core/catalogue/menu_list.h"
#include "core/catalogue/tree_file.h"
#include "core/catalogue/tree_ops.h"
#include "core/ports/silent_ui.h"
#include "core/ports/system_info.h"
#include "ui/mainwindow/uQL6Main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTreeView>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <cstdio>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kArticles[] = {"quicksort.html", "merge_sort.html", "heap_sort.html",
                                     "crc32.html"};
constexpr int kRounds = 15;

// Runs the event loop until `done` is set by a signal, or gives up.
void waitFor(bool& done) {
  QElapsedTimer limit;
  limit.start();
  while (!done && limit.elapsed() < 20000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

ql::TreeNode* articleOf(ql::TreeList& tree, const char* file) {
  ql::TreeNode* found = nullptr;
  tree.forEachNode([&](ql::TreeNode* node) {
    if (found == nullptr && node->level() == ql::kArticleLevel &&
        node->value(ql::ColFileName) == file)
      found = node;
  });
  return found;
}

// Lets the event loop run dry, so that no earlier work counts for an open.
void settle() {
  bool idle = false;
  QTimer::singleShot(30, [&] { idle = true; });
  waitFor(idle);
}

// One open: until the load starts, until it ends, until the page's title is
// in the window caption (the bare view has none to show), all from the start.
struct Phase {
  double started = 0;
  double loaded = 0;
  double done = 0;
};

struct Phases {
  std::vector<double> started, load, title, total;
  void add(const Phase& p) {
    started.push_back(p.started);
    load.push_back(p.loaded - p.started);
    title.push_back(p.done - p.loaded);
    total.push_back(p.done);
  }
  void print(const char* name) const {
    std::printf("  %-9s %6.1f ms: load starts %5.1f, load %5.1f, title after it %4.1f\n", name,
                ql::bench::Median(total), ql::bench::Median(started), ql::bench::Median(load),
                ql::bench::Median(title));
  }
};

// Each time is taken in the signal's handler, so what the event loop does
// afterwards counts for the next open, not for this one.
template <typename Fn> Phase timeOpen(QWebEngineView* view, QWidget* captioned, Fn&& open) {
  Phase phase;
  bool complete = false;
  QElapsedTimer clock;
  auto sinceStart = [&] { return static_cast<double>(clock.nsecsElapsed()) / 1e6; };
  const auto started =
      QObject::connect(view, &QWebEngineView::loadStarted, [&] { phase.started = sinceStart(); });
  const auto loaded = QObject::connect(view, &QWebEngineView::loadFinished, [&] {
    phase.loaded = sinceStart();
    if (captioned == nullptr) {
      phase.done = phase.loaded;
      complete = true;
    }
  });
  QMetaObject::Connection caption;
  if (captioned != nullptr)
    caption = QObject::connect(captioned, &QWidget::windowTitleChanged, [&](const QString& title) {
      if (title.startsWith(QStringLiteral("Quillora 6 - "))) {
        phase.done = sinceStart();
        complete = true;
      }
    });
  clock.start();
  open();
  waitFor(complete);
  for (const auto& connection : {started, loaded, caption})
    QObject::disconnect(connection);
  return phase;
}

} // namespace

int main(int argc, char* argv[]) {
  if (::geteuid() == 0)
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QApplication app(argc, argv);
  ql::bench::ScratchDir scratch;
  const fs::path base = scratch.path() / "base";
  fs::copy(QUILLORA_DEMO_BASE, base, fs::copy_options::recursive);
  ql::SilentUi ui;
  ql::TreeList imported;
  ql::ImportMenuList(imported, base, base / "menu.list", ui);
  ql::SaveTreeFile(imported, base / "tree.info");

  ql::LinuxSystemInfo system;
  TfmQL6Main window({ui, system, base, std::nullopt});
  window.show();
  QWebEngineView bare;
  // The program's default for pages without a charset; these pages name it.
  bare.page()->settings()->setDefaultTextEncoding(QStringLiteral("windows-1251"));
  bare.resize(480, 330);
  bare.show();
  bool ready = false;
  QTimer::singleShot(1000, [&] { ready = true; });
  waitFor(ready);

  auto* tlMain = window.findChild<QTreeView*>("tlMain");
  auto* ourView = window.findChild<QWebEngineView*>("WebBrowser");
  // The same page area for both: painting costs with the view's size.
  bare.resize(ourView->size());
  Phases program, plain;
  for (int round = 0; round < kRounds + 1; ++round) {
    for (const char* file : kArticles) {
      auto runOurs = [&] {
        window.state().tree.clearSelection();
        window.state().tree.select(articleOf(window.state().tree, file));
        // A user selects with the first click and opens with the second:
        // the list has drawn its selection by then.
        tlMain->viewport()->repaint();
        settle();
        return timeOpen(ourView, &window,
                        [&] { emit tlMain->doubleClicked(tlMain->currentIndex()); });
      };
      auto runBare = [&] {
        const QUrl url = QUrl::fromLocalFile(QString::fromStdString((base / file).string()));
        settle();
        return timeOpen(&bare, nullptr, [&] { bare.load(url); });
      };
      // Turn about, so that neither always finds the other's files cached.
      Phase ours, theirs;
      if (round % 2 == 0) {
        ours = runOurs();
        theirs = runBare();
      } else {
        theirs = runBare();
        ours = runOurs();
      }
      if (round > 0) { // the first round warms both up
        program.add(ours);
        plain.add(theirs);
      }
    }
  }
  const double ours = ql::bench::Median(program.total);
  const double theirs = ql::bench::Median(plain.total);
  std::printf("open article to completed navigation (medians of %zu, in turns):\n",
              program.total.size());
  program.print("program");
  plain.print("bare view");
  std::printf("ratio %.2f (aim 1.20 at most)\n", ours / theirs);
  window.close();
  return 0;
}
