/*
 * Places vector figures in a text document as inline objects. insert() writes one placeholder
 * character whose format carries an index into figures_; the layout later passes that format to
 * intrinsicSize() for the room needed and to drawObject() for the painting. Both take their scale
 * from scaleIn(), so the drawing fits the space reserved. Figures are kept by pointer, not copied,
 * and must outlive the document's last layout and painting.
 */
#include "figure_text_object.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace book {

namespace {

constexpr int FigureProperty = QTextFormat::UserProperty + 1;
// The drawing's pixels are those of a screen of 96 to the inch.
constexpr double DrawingDpi = 96;
// A figure leaves room on its page for its caption and a line of text.
constexpr double MostOfAPage = 0.85;

QColor colourOf(std::uint32_t rgb)
{
    // The colour is packed as 0xRRGGBB: 0xff8000 gives 255, 128, 0. Bits above the lowest 24 are
    // ignored.
    return QColor(static_cast<int>((rgb >> 16) & 0xff), static_cast<int>((rgb >> 8) & 0xff),
                  static_cast<int>(rgb & 0xff));
}

QFont figureFont(double size, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("SimHei"), QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC")});
    // Rounds to the nearest whole pixel, 12.6 to 13, and keeps at least 1 because Qt refuses a
    // pixel size of zero. Pixels rather than points tie the text to the drawing's units, so it
    // scales with the lines.
    font.setPixelSize(std::max(1, static_cast<int>(size + 0.5)));
    font.setBold(bold);
    return font;
}

void drawFigure(QPainter& painter, const Figure& figure)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // Lines come first, then circles, then texts, so a filled circle covers the line ends beneath
    // it and labels stay on top.
    for (const Figure::Line& line : figure.lines) {
        painter.setPen(QPen(colourOf(line.colour), line.width, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(line.x1, line.y1), QPointF(line.x2, line.y2));
    }
    for (const Figure::Circle& circle : figure.circles) {
        painter.setPen(QPen(colourOf(circle.stroke), circle.width));
        // The brush is set for every circle, since an unfilled one would otherwise take the fill
        // of the circle before it.
        painter.setBrush(circle.fill ? QBrush(colourOf(*circle.fill)) : QBrush(Qt::NoBrush));
        painter.drawEllipse(QPointF(circle.x, circle.y), circle.radius, circle.radius);
    }
    for (const Figure::Text& text : figure.texts) {
        const QFont font = figureFont(text.size, text.bold);
        const QString shown = QString::fromStdString(text.text);
        const double advance = QFontMetricsF(font).horizontalAdvance(shown);
        // Moves the text left of its anchor: with an advance of 40 and x at 100 it starts at 100,
        // 80 or 60 for start, middle or end. The y given is the baseline.
        const double shift = text.anchor == Figure::Text::Anchor::Start    ? 0
                             : text.anchor == Figure::Text::Anchor::Middle ? advance / 2
                                                                           : advance;
        painter.setFont(font);
        painter.setPen(colourOf(text.colour));
        painter.drawText(QPointF(text.x - shift, text.y), shown);
    }
}

}  // namespace

FigureTextObject::FigureTextObject(QTextDocument& document) : QObject(&document)
{
    // The handler belongs to the document's present layout, so this must come before the first
    // insert and the layout must not be replaced afterwards.
    document.documentLayout()->registerHandler(ObjectType, this);
}

void FigureTextObject::insert(QTextCursor& cursor, const Figure& figure)
{
    QTextCharFormat format;
    format.setObjectType(ObjectType);
    // The index is taken before the push, so the first figure gets 0 and the format points at the
    // entry added next.
    format.setProperty(FigureProperty, static_cast<qulonglong>(figures_.size()));
    figures_.push_back(&figure);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
}

const Figure* FigureTextObject::figureOf(const QTextFormat& format) const
{
    const auto index = static_cast<std::size_t>(format.property(FigureProperty).toULongLong());
    // An index past the list gives null, on which the callers reserve no room and draw nothing.
    return index < figures_.size() ? figures_[index] : nullptr;
}

// Device pixels per drawing pixel: the page's width, at most the drawn size,
// at most most of a page high.
double FigureTextObject::scaleIn(const QTextDocument& document, const Figure& figure)
{
    const QPaintDevice* device = document.documentLayout()->paintDevice();
    const double drawn = device ? device->logicalDpiX() / DrawingDpi : 1.0;
    const QSizeF page = document.pageSize();
    const double width = std::max(1.0, figure.width);
    const double height = std::max(1.0, figure.height);
    // On a 300 dpi page of 2000 by 3000 pixels, an 800 by 1200 figure could scale by 3.125 as
    // drawn, 2.5 by width and 2.125 by height; the least wins, giving 1700 by 2550.
    double scale = std::min(drawn, page.width() / width);
    if (page.height() > 0) scale = std::min(scale, page.height() * MostOfAPage / height);
    return scale;
}

QSizeF FigureTextObject::intrinsicSize(QTextDocument* document, int, const QTextFormat& format)
{
    const Figure* figure = figureOf(format);
    if (!figure || !document) return {};
    const double scale = scaleIn(*document, *figure);
    return {figure->width * scale, figure->height * scale};
}

void FigureTextObject::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                                  const QTextFormat& format)
{
    const Figure* figure = figureOf(format);
    if (!figure || !document || !painter) return;
    const double scale = scaleIn(*document, *figure);
    // Restoring afterwards keeps the figure's scale, pen, brush and font from reaching the text
    // the layout draws next.
    painter->save();
    painter->translate(rect.topLeft());
    painter->scale(scale, scale);
    drawFigure(*painter, *figure);
    painter->restore();
}

}  // namespace book
