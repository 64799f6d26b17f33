#include "core/catalogue/tree_file.h"
#include "core/text/cp1251.h"
#include "support/temp_dir.h"
#include "support/tree_builder.h"

#include <QProcess>
#include <QTest>

namespace fs = std::filesystem;

class ArchiveLockWindowTest : public QObject {
  Q_OBJECT

private slots:
  // The real program holds the archive's lock while it runs: a writing
  // command line is refused meanwhile and works once the program has gone;
  // its start-up, holding the lock, removes a leftover of a killed write.
  void commandLineRefusedWhileRunning() {
    ql::test::TempDir dir;
    const fs::path base = dir / "base";
    ql::TreeList tree;
    ql::test::buildTree(tree, {{"Своё", {}}});
    fs::create_directories(base);
    ql::SaveTreeFile(tree, base / "tree.info");
    dir.write("base/a.html", "x");
    dir.write("base/menu.list", ql::text::win("К\r\n\tП\r\n\t\tА|a.html\r\n"));
    const fs::path leftover = dir.write("base/.tree.info.Ab12Cd", "killed");

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUILLORA_EXIT_AFTER_SHOW"), QStringLiteral("600000"));
    environment.insert(QStringLiteral("QUILLORA_HARD_DISK"), QStringLiteral("1"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUILLORA_PROGRAM),
                  {QStringLiteral("--base"), QString::fromStdString(base.string())});
    QVERIFY(program.waitForStarted());
    QByteArray output;
    QTRY_VERIFY_WITH_TIMEOUT((output += program.readAllStandardOutput()).contains("shown"), 30000);
    QVERIFY(!fs::exists(leftover));

    const auto import = [&base] {
      QProcess cli;
      cli.start(QStringLiteral(QUILLORA_CLI),
                {QStringLiteral("--base"), QString::fromStdString(base.string()),
                 QStringLiteral("tree"), QStringLiteral("import-list")});
      cli.waitForFinished(30000);
      return std::pair{cli.exitCode(), QString::fromUtf8(cli.readAllStandardError())};
    };
    const std::string before = ql::test::readBytes(base / "tree.info");
    const auto [refused, message] = import();
    QCOMPARE(refused, 3);
    QVERIFY2(message.contains(QStringLiteral("открыт в окне программы")), qPrintable(message));
    QCOMPARE(ql::test::readBytes(base / "tree.info"), before);

    // However it ends, the lock goes with the program.
    program.terminate();
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(import().first, 0);
  }
};

QTEST_GUILESS_MAIN(ArchiveLockWindowTest)

#include "archive_lock_window_test.moc"
