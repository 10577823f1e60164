/*
 * Draws grid cells by a short path when they hold one line of plain text that fits, and hands the
 * others to the style. paint fills in the cell's options and tries paintPlainCell, which returns
 * false before it has drawn anything if the cell does not qualify, so the style can then draw the
 * whole cell.
 */
#include "grid_cell_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>
#include <QWidget>

namespace form {

namespace {

constexpr QStyleOptionViewItem::ViewItemFeatures NotPlain =
    QStyleOptionViewItem::WrapText | QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration;
// A focused cell needs its focus frame, which the short path does not draw.
constexpr QStyle::State NotPlainState = QStyle::State_HasFocus | QStyle::State_Editing;

// The pen of the cell's text, as the style chooses it.
QColor textColour(const QStyleOptionViewItem& cell)
{
    QPalette::ColorGroup group = cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    // Only an enabled cell can become Inactive; a disabled one keeps its colours whether or not
    // the window is active.
    if (group == QPalette::Normal && !(cell.state & QStyle::State_Active)) group = QPalette::Inactive;
    return cell.palette.color(group, cell.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
}

}  // namespace

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Copied because option is const and initStyleOption writes the index's text, font and
    // alignment into it.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    if (paintPlainCell(painter, cell)) return;
    const QWidget* view = cell.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, view);
}

// The style's own steps for a cell of plain text shown whole: the clip to
// the cell, the panel, and the text inside the focus frame's margins, set
// vertically as aligned and drawn from the cell's left.
bool GridCellDelegate::paintPlainCell(QPainter* painter, const QStyleOptionViewItem& cell) const
{
    if ((cell.features & NotPlain) || (cell.state & NotPlainState) || !cell.showDecorationSelected ||
        cell.decorationPosition != QStyleOptionViewItem::Left || cell.direction != Qt::LeftToRight ||
        cell.text.contains(QChar::LineSeparator) || cell.text.contains(QLatin1Char('\n')))
        return false;
    const QWidget* view = cell.widget;
    const QStyle* style = view ? view->style() : QApplication::style();
    // Applied on both sides: a metric of 2 gives a margin of 3, so a cell 100 wide leaves 94 for
    // text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const QRect textRect = cell.rect.adjusted(margin, 0, -margin, 0);

    QTextLayout layout(cell.text, cell.font);
    if (!cell.text.isEmpty()) {
        QTextOption textOption;
        textOption.setWrapMode(QTextOption::ManualWrap);
        textOption.setTextDirection(cell.direction);
        textOption.setAlignment(QStyle::visualAlignment(cell.direction, cell.displayAlignment));
        layout.setTextOption(textOption);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(textRect.width());
        line.setPosition(QPointF(0, 0));
        // Text that is too wide, or that leaves characters for a second line, goes to the style,
        // which can shorten it.
        const bool fits = line.naturalTextWidth() <= textRect.width() && !layout.createLine().isValid();
        layout.endLayout();
        if (!fits) return false;
    }

    painter->save();
    // An existing clip is narrowed, not replaced, so drawing stays inside the area being
    // repainted.
    painter->setClipRegion(painter->hasClipping() ? (painter->clipRegion() & cell.rect) : QRegion(cell.rect));
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, view);
    // An empty cell still gets its panel above, which carries the selection background.
    if (!cell.text.isEmpty()) {
        const QRect placed = QStyle::alignedRect(Qt::LayoutDirectionAuto, cell.displayAlignment,
                                                 layout.boundingRect().size().toSize(), textRect);
        painter->setPen(textColour(cell));
        // Only the top comes from placed: text 14 high in a cell 20 high starts 3 down when
        // centred. The layout already aligns the line across the full width of textRect, so using
        // the left of placed would shift it twice.
        layout.draw(painter, QPointF(textRect.x(), placed.top()));
    }
    // Takes back the clip and pen, which would otherwise carry over to the next cell drawn with
    // this painter.
    painter->restore();
    return true;
}

}  // namespace form
