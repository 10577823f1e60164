#pragma once

#include "book/core/book_document.h"

#include <QObject>
#include <QTextObjectInterface>

#include <cstddef>
#include <vector>

class QTextCursor;

namespace book {

// The book's figures inside its laid-out text: each an object of the text
// that takes the width of the page (never more than its drawn size, never
// more than most of a page high) and draws its lines, circles and texts with
// the painter it is given, so that a PDF or a printer receives them as
// vector graphics.
class FigureTextObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    static constexpr int ObjectType = QTextFormat::UserObject + 1;

    // Makes this the handler of figures in the cursor's document.
    explicit FigureTextObject(QTextDocument& document);

    // Puts a figure at the cursor, on a line of its own. The figure must
    // outlive the document's painting.
    void insert(QTextCursor& cursor, const Figure& figure);

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                    const QTextFormat& format) override;

private:
    const Figure* figureOf(const QTextFormat& format) const;
    static double scaleIn(const QTextDocument& document, const Figure& figure);

    std::vector<const Figure*> figures_;
};

}  // namespace book
