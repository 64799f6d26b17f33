/*
 * Starts the real program twice as a child process over a tiny archive and compares its standard
 * error: empty in a plain run, not empty when the engine log is asked for.
 */
#include "core/catalogue/tree_file.h"
#include "support/temp_dir.h"
#include "support/tree_builder.h"

#include <QProcess>
#include <QTest>

namespace fs = std::filesystem;

class QuietStartWindowTest : public QObject {
  Q_OBJECT

  // Runs the real program until its first show and back; its standard error.
  static QByteArray standardErrorOfARun(const fs::path& base, const QString& engineLog) {
    QProcess program;
    // Starts from the caller's environment, because the child gets only what is set here and would
    // otherwise lose its display and library settings.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUILLORA_EXIT_AFTER_SHOW"), QStringLiteral("500"));
    environment.insert(QStringLiteral("QUILLORA_HARD_DISK"), QStringLiteral("1"));
    // What a user may have set for the engine does not bring the dump back.
    environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
                       QStringLiteral("--enable-logging=stderr --log-level=0"));
    // Set in both runs, to an empty value in the quiet one, so a value in the caller's own
    // environment cannot get through.
    environment.insert(QStringLiteral("QUILLORA_ENGINE_LOG"), engineLog);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUILLORA_PROGRAM),
                  {QStringLiteral("--base"), QString::fromStdString(base.string())});
    if (!program.waitForFinished(60000))
      program.kill();
    return program.readAllStandardError();
  }

private slots:
  void startPrintsNothingUnlessAsked() {
    ql::test::TempDir dir;
    const fs::path base = dir / "base";
    fs::create_directories(base);
    ql::TreeList tree;
    ql::test::buildTree(tree, {{"Своё", {}}});
    ql::SaveTreeFile(tree, base / "tree.info");
    const QByteArray quiet = standardErrorOfARun(base, QString());
    QVERIFY2(quiet.isEmpty(), quiet.constData());
    QVERIFY(!standardErrorOfARun(base, QStringLiteral("1")).isEmpty());
  }
};

// No GUI application is needed here, as the window belongs to the child process.
QTEST_GUILESS_MAIN(QuietStartWindowTest)

#include "quiet_start_window_test.moc"
