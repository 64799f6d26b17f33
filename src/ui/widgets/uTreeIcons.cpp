/*
 * Draws the tree's pictures in code and derives the colour of highlighted text from the palette.
 * An icon index holds two facts: half of it selects the picture, and an odd value selects the lit
 * variant. All the icons are drawn together on the first request and then shared. Locations map to
 * the plain, even indexes or, for blank and web pages, to icons of the style.
 */
#include "ui/widgets/uTreeIcons.h"

#include "core/catalogue/tree_ops.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr int kSize = 16;

void drawFolder(QPainter& p, bool open, bool lit) {
  const QColor body = lit ? QColor(255, 214, 90) : QColor(222, 178, 60);
  const QColor edge = lit ? QColor(170, 110, 10) : QColor(130, 90, 20);
  p.setPen(edge);
  p.setBrush(body.darker(110));
  // The tab goes first, and the body then covers its lower edge.
  p.drawRect(QRectF(1.5, 3.5, 6, 2));
  p.drawRect(QRectF(1.5, 4.5, 13, 9));
  if (open) {
    // The front flap is a slanted sheet drawn over the closed folder's body, its top edge 3 pixels
    // to the right of its bottom edge.
    QPainterPath front;
    front.moveTo(1.5, 13.5);
    front.lineTo(4.5, 7.5);
    front.lineTo(15.5, 7.5);
    front.lineTo(12.5, 13.5);
    front.closeSubpath();
    p.setBrush(body.lighter(115));
    p.drawPath(front);
  }
}

void drawPage(QPainter& p, bool lit) {
  p.setPen(lit ? QColor(40, 90, 170) : QColor(100, 100, 110));
  p.setBrush(lit ? QColor(236, 244, 255) : QColor(250, 250, 250));
  QPainterPath page;
  page.moveTo(3.5, 1.5);
  page.lineTo(10.5, 1.5);
  page.lineTo(13.5, 4.5);
  page.lineTo(13.5, 14.5);
  page.lineTo(3.5, 14.5);
  page.closeSubpath();
  p.drawPath(page);
  p.setPen(lit ? QColor(90, 140, 210) : QColor(160, 160, 170));
  // Gives four text lines, at y = 5, 7, 9 and 11.
  for (int y = 5; y <= 12; y += 2)
    p.drawLine(QPointF(5.5, y + 0.5), QPointF(11.5, y + 0.5));
}

void drawStar(QPainter& p, QPointF centre, double radius, QColor fill) {
  QPainterPath star;
  // Ten corners, 36 degrees apart, alternate between the outer and the inner radius. The first
  // points straight up, as y grows downwards: centre (11, 11) and radius 5 start at (11, 6), and
  // the inner corners lie 2.25 from the centre.
  for (int i = 0; i < 10; ++i) {
    const double r = i % 2 == 0 ? radius : radius * 0.45;
    const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
    const QPointF point(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
    if (i == 0)
      star.moveTo(point);
    else
      star.lineTo(point);
  }
  star.closeSubpath();
  p.setPen(fill.darker(160));
  p.setBrush(fill);
  p.drawPath(star);
}

QPixmap drawIcon(int index) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Index 7, for example, is picture 7 / 2 = 3, the new article, in its lit form.
  const bool lit = index % 2 == 1;
  switch (index / 2) {
  case 0:
  case 1:
    drawFolder(p, index / 2 == 1, lit);
    break;
  case 2:
    drawPage(p, lit);
    break;
  case 3: // new: a page with a green dot
    drawPage(p, lit);
    p.setPen(QColor(20, 110, 30));
    p.setBrush(lit ? QColor(80, 220, 80) : QColor(50, 170, 60));
    p.drawEllipse(QRectF(8.5, 8.5, 7, 7));
    break;
  case 4: // favourite: a page with a star
    drawPage(p, lit);
    drawStar(p, QPointF(11, 11), 5, lit ? QColor(255, 215, 0) : QColor(230, 170, 0));
    break;
  default: // read: a page with a tick
    drawPage(p, lit);
    p.setPen(QPen(lit ? QColor(30, 110, 220) : QColor(40, 80, 160), 2));
    p.drawLine(QPointF(7, 10), QPointF(9.5, 13));
    p.drawLine(QPointF(9.5, 13), QPointF(15, 6));
    break;
  }
  return pixmap;
}

} // namespace

const QIcon& TreeIcon(int index) {
  static const std::array<QIcon, kTreeIconCount> icons = [] {
    std::array<QIcon, kTreeIconCount> all;
    for (int i = 0; i < kTreeIconCount; ++i)
      all[i] = QIcon(drawIcon(i));
    return all;
  }();
  // An index out of range falls back to 4, the plain article. The reference points into the static
  // array and stays valid.
  return icons[static_cast<std::size_t>(index >= 0 && index < kTreeIconCount ? index : 4)];
}

QColor TreeHighlightText() {
  const QColor highlight = QApplication::palette().color(QPalette::Highlight);
  // Packs the channels with red highest: (0, 120, 215) becomes 0x0078D7. The palette is read at
  // each call, so a changed theme is followed.
  const ql::Rgb lit = ql::LightenColor((static_cast<ql::Rgb>(highlight.red()) << 16) |
                                           (highlight.green() << 8) | highlight.blue(),
                                       10);
  return QColor((lit >> 16) & 255, (lit >> 8) & 255, lit & 255);
}

QIcon LocationIconOf(ql::LocationIcon icon, const QStyle* style) {
  switch (icon) {
  case ql::LocationIcon::Blank:
    return style->standardIcon(QStyle::SP_FileIcon);
  case ql::LocationIcon::Web:
    return style->standardIcon(QStyle::SP_DriveNetIcon);
  case ql::LocationIcon::Favorite:
    return TreeIcon(8);
  case ql::LocationIcon::New:
    return TreeIcon(6);
  case ql::LocationIcon::Readed:
    return TreeIcon(10);
  case ql::LocationIcon::NonReaded:
    // An unread article shares the plain article picture with any value not listed here.
    break;
  }
  return TreeIcon(4);
}
