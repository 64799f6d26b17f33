#include "ui/widgets/uStandardIcon.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// The pictures the program's commands and panel buttons take from the style.
const QStyle::StandardPixmap kPictures[] = {
    QStyle::SP_DialogApplyButton,
    QStyle::SP_ArrowBack,
    QStyle::SP_DialogCloseButton,
    QStyle::SP_FileDialogContentsView,
    QStyle::SP_FileDialogDetailedView,
    QStyle::SP_DialogDiscardButton,
    QStyle::SP_ArrowDown,
    QStyle::SP_FileIcon,
    QStyle::SP_ArrowForward,
    QStyle::SP_DialogHelpButton,
    QStyle::SP_DirHomeIcon,
    QStyle::SP_ArrowLeft,
    QStyle::SP_FileDialogNewFolder,
    QStyle::SP_DialogOpenButton,
    QStyle::SP_MediaPlay,
    QStyle::SP_BrowserReload,
    QStyle::SP_ArrowRight,
    QStyle::SP_DialogSaveButton,
    QStyle::SP_BrowserStop,
    QStyle::SP_ArrowUp,
    QStyle::SP_TitleBarCloseButton,
};

// Counts what the style is asked to make.
class CountingStyle : public QProxyStyle {
public:
  using QProxyStyle::QProxyStyle;
  QIcon standardIcon(StandardPixmap pixmap, const QStyleOption* option,
                     const QWidget* widget) const override {
    ++made;
    return QProxyStyle::standardIcon(pixmap, option, widget);
  }
  mutable int made = 0;
};

QImage painted(const QIcon& icon, QSize area, Qt::Alignment alignment, QIcon::Mode mode,
               QIcon::State state) {
  QImage image(area + QSize(6, 6), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  icon.paint(&painter, QRect(QPoint(3, 3), area), alignment, mode, state);
  return image;
}

QImage grabbed(QWidget& widget) {
  widget.show();
  if (!QTest::qWaitForWindowExposed(&widget))
    return {};
  return widget.grab().toImage();
}

class StandardIconWindowTest : public QObject {
  Q_OBJECT
private slots:
  // At every size, mode and state, and painted into any area, the icon
  // gives exactly the style's own pictures.
  void samePicturesAsTheStyle() {
    QStyle* style = QApplication::style();
    const QSize sizes[] = {{11, 11}, {14, 14}, {16, 16}, {20, 20}, {24, 24}, {32, 32}, {48, 48}};
    const QIcon::Mode modes[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};
    for (QStyle::StandardPixmap picture : kPictures) {
      const QIcon own = style->standardIcon(picture);
      const QIcon lazy = StandardIcon(style, picture);
      QVERIFY(!lazy.isNull());
      QCOMPARE(lazy.availableSizes(), own.availableSizes());
      for (QSize size : sizes)
        for (QIcon::Mode mode : modes)
          for (QIcon::State state : {QIcon::Off, QIcon::On}) {
            QCOMPARE(lazy.actualSize(size, mode, state), own.actualSize(size, mode, state));
            QCOMPARE(lazy.pixmap(size, mode, state).toImage(),
                     own.pixmap(size, mode, state).toImage());
            for (Qt::Alignment alignment :
                 {Qt::Alignment(Qt::AlignCenter), Qt::AlignLeft | Qt::AlignTop})
              QCOMPARE(painted(lazy, size + QSize(5, 2), alignment, mode, state),
                       painted(own, size + QSize(5, 2), alignment, mode, state));
          }
    }
  }

  // A tool bar of enabled and disabled buttons at the program's icon sizes,
  // and a menu with its icons, look the same as with the style's icons.
  void barsAndMenusLookTheSame() {
    QStyle* style = QApplication::style();
    for (QSize iconSize : {QSize(16, 16), QSize(20, 20)}) {
      QImage bars[2];
      QImage menus[2];
      for (int lazy = 0; lazy < 2; ++lazy) {
        QToolBar bar;
        bar.setIconSize(iconSize);
        QMenu menu;
        int index = 0;
        for (QStyle::StandardPixmap picture : kPictures) {
          const QIcon icon = lazy ? StandardIcon(style, picture) : style->standardIcon(picture);
          QAction* action = bar.addAction(icon, QString::number(index));
          action->setEnabled(index++ % 3 != 0);
          menu.addAction(action);
        }
        bars[lazy] = grabbed(bar);
        menus[lazy] = grabbed(menu);
      }
      QVERIFY(!bars[0].isNull() && !menus[0].isNull());
      QCOMPARE(bars[1], bars[0]);
      QCOMPARE(menus[1], menus[0]);
    }
  }

  // The style makes a picture only when it is first shown or measured, once
  // for all the icons of that picture, and never for one nobody shows.
  void madeOnFirstUseOnce() {
    CountingStyle style;
    QIcon first = StandardIcon(&style, QStyle::SP_DialogSaveButton);
    QIcon second = StandardIcon(&style, QStyle::SP_DialogSaveButton);
    QIcon hidden = StandardIcon(&style, QStyle::SP_DialogHelpButton);
    QToolButton button;
    button.setIcon(first);
    QAction action(hidden, QStringLiteral("help"));
    QCOMPARE(style.made, 0);
    QVERIFY(!first.pixmap(16, 16).isNull());
    QCOMPARE(style.made, 1);
    QIcon copy = second;
    QVERIFY(!copy.pixmap(32, 32).isNull());
    QVERIFY(!second.isNull());
    QCOMPARE(style.made, 1);
  }
};

} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  StandardIconWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "standard_icon_window_test.moc"
