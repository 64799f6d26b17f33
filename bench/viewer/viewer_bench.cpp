// From the open command on tlMain to the completed navigation of a demo
// article, against a bare QWebEngineView loading the same files, in turns.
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
  bare.resize(480, 330);
  bare.show();
  bool ready = false;
  QTimer::singleShot(1000, [&] { ready = true; });
  waitFor(ready);

  auto* tlMain = window.findChild<QTreeView*>("tlMain");
  std::vector<double> program, plain;
  for (int round = 0; round < kRounds + 1; ++round) {
    for (const char* file : kArticles) {
      auto runOurs = [&] {
        bool complete = false;
        auto caption =
            QObject::connect(&window, &QWidget::windowTitleChanged, [&](const QString& title) {
              complete = title.startsWith(QStringLiteral("Quillora 6 - "));
            });
        window.state().tree.clearSelection();
        window.state().tree.select(articleOf(window.state().tree, file));
        const double taken = ql::bench::MillisecondsOf([&] {
          emit tlMain->doubleClicked(tlMain->currentIndex());
          waitFor(complete);
        });
        QObject::disconnect(caption);
        return taken;
      };
      auto runBare = [&] {
        bool loaded = false;
        auto finished =
            QObject::connect(&bare, &QWebEngineView::loadFinished, [&] { loaded = true; });
        const QUrl url = QUrl::fromLocalFile(QString::fromStdString((base / file).string()));
        const double taken = ql::bench::MillisecondsOf([&] {
          bare.load(url);
          waitFor(loaded);
        });
        QObject::disconnect(finished);
        return taken;
      };
      // Turn about, so that neither always finds the other's files cached.
      double ours = 0;
      double theirs = 0;
      if (round % 2 == 0) {
        ours = runOurs();
        theirs = runBare();
      } else {
        theirs = runBare();
        ours = runOurs();
      }
      if (round > 0) { // the first round warms both up
        program.push_back(ours);
        plain.push_back(theirs);
      }
    }
  }
  const double ours = ql::bench::Median(program);
  const double theirs = ql::bench::Median(plain);
  std::printf("open article to completed navigation: program %.1f ms, bare view %.1f ms, "
              "ratio %.2f (%zu navigations each)\n",
              ours, theirs, ours / theirs, program.size());
  window.close();
  return 0;
}
