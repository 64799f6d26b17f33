#include "core/commands/life/instance.h"
#include "core/files/archive_lock.h"
#include "core/ports/program_folder.h"
#include "core/ports/system_info.h"
#include "core/state/archive_folder.h"
#include "core/state/main_state.h"
#include "ui/dialogs/uHelp.h"
#include "ui/dialogs/uSplash.h"
#include "ui/mainwindow/uQL6Main.h"
#include "ui/qt/font_config_preload.h"
#include "ui/qt/qt_single_instance.h"
#include "ui/qt/qt_translations.h"
#include "ui/qt/qt_ui.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QLoggingCategory>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr const char* kArchiveBusy =
    "Архив \"%s\" сейчас изменяет команда quillora-cli.\n\rЗапустите программу, когда она "
    "закончит.";
constexpr const char* kNoArchiveLock =
    "\n\rКоманды quillora-cli, изменяющие архив, работать не будут.";

// Starts the program again; with QUILLORA_RESTART_LOG set (tests) it only
// writes down the command line it would run.
class ProcessRestart : public ql::SelfRestart {
public:
  void restart(const std::filesystem::path& baseDir) override {
    const QStringList arguments = {QStringLiteral("--base"),
                                   QString::fromStdString(baseDir.string())};
    const QString log = qEnvironmentVariable("QUILLORA_RESTART_LOG");
    if (!log.isEmpty()) {
      QFile file(log);
      if (file.open(QIODevice::Append))
        file.write((arguments.join(QLatin1Char(' ')) + QLatin1Char('\n')).toUtf8());
      return;
    }
    QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments);
  }
};

// The browser engine reports its set-up and Chromium's own errors on
// standard error at every start; a user sees that only when asking for it
// with QUILLORA_ENGINE_LOG=1. QT_LOGGING_RULES still overrides the rules.
void quietBrowserEngine() {
  if (qgetenv("QUILLORA_ENGINE_LOG") == "1")
    return;
  QLoggingCategory::setFilterRules(
      QStringLiteral("qt.webenginecontext.info=false\ndefault.info=false"));
  // Chromium takes the last of repeated switches.
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --log-level=3");
}

} // namespace

int main(int argc, char* argv[]) {
  // Chromium refuses to run its sandbox as root.
  if (::geteuid() == 0)
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  quietBrowserEngine();
  // Read while the application connects to the display.
  ql::FontConfigPreload fontConfig;
  QApplication app(argc, argv);
  fontConfig.wait();
  // No display name: Qt would add it to every caption, which is complete.
  QApplication::setApplicationName(QStringLiteral("Quillora 6"));
  ql::InstallQtTranslations(app);
  ql::InstallHelpButtons(app);
  // A Russian program: numbers group as Russian readers expect.
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Quillora: архив статей"));
  parser.addHelpOption();
  const QCommandLineOption baseOption(
      QStringLiteral("base"),
      QStringLiteral("Папка архива (по умолчанию base/ рядом с программой)."),
      QStringLiteral("DIR"));
  parser.addOption(baseOption);
  parser.addPositionalArgument(QStringLiteral("TREEFILE"), QStringLiteral("Файл дерева статей."),
                               QStringLiteral("[TREEFILE]"));
  parser.process(app);

  std::filesystem::path baseDir = ql::DefaultBaseDir();
  if (parser.isSet(baseOption))
    baseDir = std::filesystem::absolute(parser.value(baseOption).toStdString());
  else
    ql::SeedArchive(baseDir, ql::ProgramFolder()); // an installed program's first start
  std::optional<std::string> treeParameter;
  if (!parser.positionalArguments().isEmpty())
    treeParameter = parser.positionalArguments().first().toStdString();

  ql::LinuxSystemInfo system;
  ql::QtUi ui;
  ql::SingleInstance instance(QString::fromStdString(ql::InstanceName(system.userName(), baseDir)));
  if (!instance.claim()) {
    ql::ReportRunningInstance(ui);
    return 0;
  }
  // Held until the program ends, so that no command line writes the archive
  // under the window; a command that writes for a moment is waited for.
  ql::files::FileLock archiveLock;
  try {
    archiveLock = ql::files::FileLock::lockWaiting(
        ql::files::ArchiveLockFile(system.userName(), baseDir), std::chrono::seconds(10));
    if (!archiveLock.held()) {
      ui.message(ql::MessageKind::Error, ql::formatMessage(kArchiveBusy, baseDir.string()),
                 ql::MessageButtons::Ok, 0);
      return 1;
    }
  } catch (const ql::files::LockError& error) {
    ui.message(ql::MessageKind::Warning, error.what() + std::string(kNoArchiveLock),
               ql::MessageButtons::Ok, 0);
  }

  // Read while the splash and the window are built; a named tree file is
  // asked about first, so it is read when the window loads it.
  std::optional<ql::StartupTreePreload> preload;
  if (!treeParameter)
    preload.emplace(ql::LikelyStartupTreeFile(baseDir));
  auto splash = std::make_unique<TfmSplash>(system);
  splash->show();
  QApplication::processEvents();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TfmQL6Main window(
      {ui, system, baseDir, treeParameter, archiveLock.held(), preload ? &*preload : nullptr});
  preload.reset(); // a tree the start did not take
  ui.setParent(&window);
  QThread::msleep(3);
  QApplication::restoreOverrideCursor();
  splash->allowClose();
  splash->close();
  splash.reset();

  instance.onRaiseRequest([&window] {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.raise();
    window.activateWindow();
  });
  // Benchmarks and screenshots: report the first show and close after it.
  const QString exitAfter = qEnvironmentVariable("QUILLORA_EXIT_AFTER_SHOW");
  if (!exitAfter.isEmpty()) {
    QTimer::singleShot(0, &window, [&window, exitAfter] {
      std::printf("shown\n");
      std::fflush(stdout);
      QTimer::singleShot(exitAfter.toInt(), &window, [&window] {
        const QString shot = qEnvironmentVariable("QUILLORA_SCREENSHOT");
        if (!shot.isEmpty())
          window.screen()->grabWindow(0).save(shot);
        window.close();
      });
    });
  }
  window.showPlaced();
  const int code = QApplication::exec();

  // Everything is written: the program started again must find the archive free.
  archiveLock.release();
  instance.release();
  ProcessRestart restart;
  ql::RestartAfterImport(window.state(), window.closeResult(), restart);
  return code;
}
