/*
 * Paints the printer and pin pictures with QPainter on transparent 16 by 16 pixmaps. The shared
 * helper prepares the pixmap and hands a painter to the function that draws the picture. The
 * finished icons are built on the first request and kept, so the application object must exist by
 * then.
 */
#include "ui/widgets/uCommandIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace {

constexpr int kSize = 16;

QPixmap drawn(const std::function<void(QPainter&)>& draw) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  draw(p);
  return pixmap;
}

void drawPrinter(QPainter& p) {
  const QColor edge(70, 70, 80);
  p.setPen(edge);
  // The sheet going in at the top, the body, the printed sheet below.
  p.setBrush(Qt::white);
  // Half coordinates put a pen one pixel wide in the middle of a pixel, which keeps antialiased
  // edges sharp: 4.5 with a width of 7 gives edges in columns 4 and 11.
  p.drawRect(QRectF(4.5, 1.5, 7, 5));
  p.setBrush(QColor(150, 155, 165));
  p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.5, 1.5);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(4.5, 10.5, 7, 4));
  p.setPen(QColor(120, 120, 130));
  p.drawLine(QPointF(6, 12.5), QPointF(10, 12.5));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 180, 80));
  p.drawEllipse(QPointF(12.5, 8.5), 0.9, 0.9);
}

// The pin's head, neck and needle along a line from `head` towards `tip`.
void drawPinAt(QPainter& p, QPointF head, QPointF tip, double headRadius) {
  // The needle is drawn first, so the head covers its upper end.
  p.setPen(QPen(QColor(110, 110, 120), 1.2));
  p.drawLine(head, tip);
  p.setPen(QColor(140, 20, 20));
  p.setBrush(QColor(220, 50, 50));
  p.drawEllipse(head, headRadius, headRadius);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 170, 170));
  p.drawEllipse(head + QPointF(-headRadius / 3, -headRadius / 3), headRadius / 3, headRadius / 3);
}

QPixmap pinOff() {
  return drawn([](QPainter& p) { drawPinAt(p, QPointF(10, 5), QPointF(3, 14), 3.5); });
}

QPixmap pinOn() {
  return drawn([](QPainter& p) {
    // A sunken square behind a pin stuck straight in: shorter, head on.
    p.setPen(QColor(120, 120, 130));
    p.setBrush(QColor(205, 215, 235));
    p.drawRect(QRectF(0.5, 0.5, kSize - 1, kSize - 1));
    p.setPen(QColor(255, 255, 255));
    p.drawLine(QPointF(1.5, kSize - 1.5), QPointF(kSize - 1.5, kSize - 1.5));
    p.drawLine(QPointF(kSize - 1.5, 1.5), QPointF(kSize - 1.5, kSize - 1.5));
    drawPinAt(p, QPointF(8, 7), QPointF(8, 12.5), 3.5);
  });
}

} // namespace

QIcon PrinterIcon() {
  static const QIcon icon(drawn(drawPrinter));
  return icon;
}

QIcon PinIcon() {
  static const QIcon icon = [] {
    QIcon pin;
    // Qt picks between the two pixmaps by the checked state of the action or button.
    pin.addPixmap(pinOff(), QIcon::Normal, QIcon::Off);
    pin.addPixmap(pinOn(), QIcon::Normal, QIcon::On);
    return pin;
  }();
  return icon;
}
