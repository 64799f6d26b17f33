/*
 * Draws a list entry as plain text on the palette's base colour, so that only the text colour
 * tells a selected or hovered row from the others. The row height comes from the font, with
 * padding above and below.
 */
#include "ui/widgets/uAddressItemDelegate.h"

#include "ui/widgets/uTreeIcons.h"

#include <QPainter>
#include <algorithm>

namespace {

constexpr int kRowPadding = 2;

} // namespace

QSize AddressItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  const QFontMetrics metrics(option.font);
  // A font 15 pixels high asks for 15 + 2 * 2 = 19; a taller hint from the base class is kept.
  size.setHeight(std::max(size.height(), metrics.height() + 2 * kRowPadding));
  return size;
}

void AddressItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  painter->fillRect(option.rect, option.palette.base());
  const bool selected = option.state & (QStyle::State_Selected | QStyle::State_MouseOver);
  painter->setPen(selected ? TreeHighlightText() : option.palette.color(QPalette::Text));
  painter->setFont(option.font);
  painter->drawText(option.rect.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    index.data().toString());
}
