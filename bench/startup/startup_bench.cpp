// Time from start to the first shown window: Quillora on trees of 100,000
// and 1,000,000 articles against a bare program that only shows an empty web
// view, the two started in turn in one run. Needs a display (run it under
// tests/ui/with_display.sh). Arguments: article counts, multiples of 5,000.
#include "core/catalogue/tree_file.h"
#include "core/catalogue/tree_list.h"
#include "sample_tree.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Milliseconds until the program prints "shown"; it then closes itself.
double timeToShown(const QString& program, const QStringList& arguments) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QUILLORA_EXIT_AFTER_SHOW"), QStringLiteral("0"));
  environment.insert(QStringLiteral("QUILLORA_HARD_DISK"), QStringLiteral("1"));
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::SeparateChannels);
  QElapsedTimer clock;
  clock.start();
  process.start(program, arguments);
  double shown = -1;
  while (process.state() != QProcess::NotRunning || process.bytesAvailable() > 0) {
    process.waitForReadyRead(50);
    if (shown < 0 && process.readAllStandardOutput().contains("shown"))
      shown = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (shown >= 0)
      break;
  }
  process.waitForFinished(60000);
  return shown;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Size {
  int articles;
  double aim;
};

// A start on an archive that has been opened before: the once-only and
// daily copies and the layout files exist, as on a user's every start.
bool timeStarts(const Size& size, int rounds) {
  QTemporaryDir scratch;
  const std::filesystem::path base = scratch.path().toStdString() + "/base";
  std::filesystem::create_directories(base);
  {
    ql::TreeList tree;
    ql::bench::TreeShape shape;
    shape.categories = size.articles / (shape.subsPerCategory * shape.articlesPerSub);
    ql::bench::BuildSampleTree(tree, shape);
    ql::SaveTreeFile(tree, base / "tree.info");
  }
  const QStringList programArguments = {QStringLiteral("--base"), QString::fromStdString(base)};
  timeToShown(QStringLiteral(BARE_VIEW), {});
  timeToShown(QStringLiteral(QUILLORA_PROGRAM), programArguments);
  std::vector<double> program;
  std::vector<double> bare;
  for (int round = 0; round < rounds; ++round) {
    bare.push_back(timeToShown(QStringLiteral(BARE_VIEW), {}));
    program.push_back(timeToShown(QStringLiteral(QUILLORA_PROGRAM), programArguments));
  }
  const double programMs = median(program);
  const double bareMs = median(bare);
  std::printf("start to first shown window, %d articles (%.1f MB), median of %d\n", size.articles,
              static_cast<double>(std::filesystem::file_size(base / "tree.info")) / 1e6, rounds);
  std::printf("  quillora:             %8.1f ms\n", programMs);
  std::printf("  bare web view window: %8.1f ms\n", bareMs);
  std::printf("  ratio:                %8.2f (aim: within %.1f)\n", programMs / bareMs, size.aim);
  std::fflush(stdout);
  return programMs > 0 && bareMs > 0;
}

} // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  std::vector<Size> sizes;
  for (int i = 1; i < argc; ++i) {
    const int articles = std::atoi(argv[i]);
    sizes.push_back({articles, articles > 100000 ? 2.0 : 1.2});
  }
  if (sizes.empty())
    sizes = {{100000, 1.2}, {1000000, 2.0}};
  bool ok = true;
  for (const Size& size : sizes)
    ok = timeStarts(size, 7) && ok;
  return ok ? 0 : 1;
}
