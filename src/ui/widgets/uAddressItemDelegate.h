#pragma once

#include <QStyledItemDelegate>

// Entries of the address list: no highlight bar, the selected row's text
// in the trees' highlight text colour; rows tall enough for descenders and
// underscores.
class AddressItemDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};
