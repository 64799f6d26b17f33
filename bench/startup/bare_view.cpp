// The smallest program that shows a web view: the yardstick for start-up.
#include <QApplication>
#include <QTimer>
#include <QWebEngineView>
#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[]) {
  if (::geteuid() == 0)
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QApplication app(argc, argv);
  QWebEngineView view;
  view.resize(750, 480);
  QTimer::singleShot(0, &view, [&view] {
    std::printf("shown\n");
    std::fflush(stdout);
    QTimer::singleShot(0, &view, &QWidget::close);
  });
  view.show();
  view.setUrl(QUrl(QStringLiteral("about:blank")));
  return QApplication::exec();
}
