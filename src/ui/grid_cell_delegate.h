#pragma once

#include <QStyledItemDelegate>

namespace form {

// Paints a grid's cells as QStyledItemDelegate does, pixel for pixel, but
// lays out a plain one-line text once instead of three times (its size, its
// elision and its drawing each shape it afresh in the style): a grid of
// thirty cells is most of a page's first paint. Any cell that is not plain
// text that fits (a check box, an icon, the focus frame, an edited or
// elided text, text over several lines) is painted by the style itself.
class GridCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool paintPlainCell(QPainter* painter, const QStyleOptionViewItem& cell) const;
};

}  // namespace form
