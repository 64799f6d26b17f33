// Time from start to the first shown window: Quillora on a tree of 100,000
// articles against a bare program that only shows an empty web view, in one
// run. Needs a display (run it under xvfb-run).
#include "core/catalogue/tree_file.h"
#include "core/catalogue/tree_list.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void writeTree(const std::filesystem::path& file) {
  ql::TreeList tree;
  int article = 0;
  for (int c = 0; c < 10; ++c) {
    ql::TreeNode* category = tree.appendTop();
    category->setValue(ql::ColTitle, "Category " + std::to_string(c));
    category->setValue(ql::ColCount, "20");
    for (int s = 0; s < 20; ++s) {
      ql::TreeNode* sub = tree.appendChild(category);
      sub->setValue(ql::ColTitle, "Sub " + std::to_string(c) + "." + std::to_string(s));
      sub->setValue(ql::ColCount, "500");
      for (int a = 0; a < 500; ++a, ++article) {
        ql::TreeNode* leaf = tree.appendChild(sub);
        leaf->setValue(ql::ColTitle, "Article number " + std::to_string(article));
        leaf->setValue(ql::ColFileName, "a" + std::to_string(article) + ".html");
      }
    }
  }
  ql::SaveTreeFile(tree, file);
}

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

} // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QTemporaryDir scratch;
  const std::filesystem::path base = scratch.path().toStdString() + "/base";
  std::filesystem::create_directories(base);
  writeTree(base / "tree.info");

  const QStringList programArguments = {QStringLiteral("--base"), QString::fromStdString(base)};
  std::vector<double> program;
  std::vector<double> bare;
  timeToShown(QStringLiteral(BARE_VIEW), {}); // warm the file cache
  for (int round = 0; round < 5; ++round) {
    bare.push_back(timeToShown(QStringLiteral(BARE_VIEW), {}));
    program.push_back(timeToShown(QStringLiteral(QUILLORA_PROGRAM), programArguments));
  }
  const double programMs = median(program);
  const double bareMs = median(bare);
  std::printf("start to first shown window, median of 5\n");
  std::printf("  quillora, 100000 articles: %8.1f ms\n", programMs);
  std::printf("  bare web view window:      %8.1f ms\n", bareMs);
  std::printf("  ratio:                     %8.2f (aim: within 1.50)\n", programMs / bareMs);
  return programMs > 0 && bareMs > 0 ? 0 : 1;
}
