#include "ui/qt/font_config_preload.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QTest>
#include <fontconfig/fontconfig.h>

namespace {

// The configuration the program's start reads before the application.
FcConfig* preloaded = nullptr;

class FontConfigWindowTest : public QObject {
  Q_OBJECT
private slots:
  // Qt takes the configuration read on the other thread and draws text
  // with it; it reads no second one.
  void textShowsWithThePreloadedConfiguration() {
    QVERIFY(preloaded != nullptr);
    QLabel label(QStringLiteral("Архив статей"));
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QVERIFY(!QFontDatabase::families().isEmpty());
    QVERIFY(!QFontInfo(label.font()).family().isEmpty());
    QVERIFY(label.sizeHint().width() > 0);
    QCOMPARE(FcConfigGetCurrent(), preloaded);
  }
};

} // namespace

int main(int argc, char** argv) {
  {
    ql::FontConfigPreload preload;
    preload.wait();
    preloaded = FcConfigGetCurrent();
  }
  QApplication app(argc, argv);
  FontConfigWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "font_config_window_test.moc"
