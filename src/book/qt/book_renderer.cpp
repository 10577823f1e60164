#include "book_renderer.h"

#include "book/core/html_writer.h"
#include "book/core/pdf_text_map.h"
#include "figure_text_object.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QStringList>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextTable>

#include <type_traits>

namespace book {

namespace {

constexpr qreal BodyPoints = 10.5;
constexpr qreal CompactPoints = 7.5;
constexpr qreal FooterPoints = 9;
const QMarginsF PageMargins(18, 16, 18, 14);  // mm: left, top, right, bottom

QString qText(const std::string& text)
{
    return QString::fromStdString(text);
}

QString monospaceFamily()
{
    const QStringList families = QFontDatabase::families();
    for (const char* family : {"NSimSun", "SimSun", "Noto Sans Mono CJK SC", "Noto Sans CJK SC"})
        if (families.contains(QLatin1String(family))) return QLatin1String(family);
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

QStringList bodyFamilies()
{
    // Latin letters, digits and the signs of the formulas from a Latin serif
    // face, the Chinese from the CJK one: the CJK faces' own digits lose
    // their text in the PDF where a run mixes them with signs such as "·"
    // and "√", so that a reader could not search or copy the figures.
    QStringList families;
    if (QFontDatabase::families().contains(QStringLiteral("DejaVu Serif"))) families << QStringLiteral("DejaVu Serif");
    families << bodyFontFamily();
    return families;
}

// Lays the model out in a QTextDocument.
class BookLayout {
public:
    explicit BookLayout(QTextDocument& document) : cursor_(&document), figures_(new FigureTextObject(document)) {}

    void title(const TitleBlock& title)
    {
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        centred.setBottomMargin(points(12));
        cursor_.setBlockFormat(centred);
        cursor_.insertText(qText(title.heading), characters(22, true));
        const std::pair<const char*, std::string> rows[] = {
            {"工程名称", title.project.project}, {"子项/系统", title.project.system},
            {"设计", title.project.designer},    {"校对", title.project.checker},
            {"日期", title.project.date},        {"计算程序", title.programName + " " + title.version}};
        QTextTable* table = insertTable(static_cast<int>(std::size(rows)), 2, 0, true);
        int row = 0;
        for (const auto& [caption, value] : rows) {
            setCell(table, row, 0, QString::fromUtf8(caption), characters(BodyPoints, true));
            setCell(table, row, 1, qText(value), characters(BodyPoints));
            ++row;
        }
        leaveTable();
    }

    void section(int number, const Section& section)
    {
        QTextBlockFormat heading;
        heading.setTopMargin(points(16));
        heading.setBottomMargin(points(4));
        heading.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        cursor_.insertBlock(heading);
        cursor_.insertText(QString::number(number) + QStringLiteral("　") + qText(sectionHeading(section)),
                           characters(15, true));
        for (const Block& block : section.blocks) this->block(block);
    }

private:
    void block(const Block& block)
    {
        std::visit(
            [&](const auto& item) {
                using Item = std::decay_t<decltype(item)>;
                if constexpr (std::is_same_v<Item, Heading>) {
                    paragraph(qText(item.text), characters(12, true), 8, 3);
                } else if constexpr (std::is_same_v<Item, Paragraph>) {
                    paragraph(qText(item.text), item.monospace ? monospace() : characters(BodyPoints), 1, 1);
                } else if constexpr (std::is_same_v<Item, Fields>) {
                    fields(item);
                } else if constexpr (std::is_same_v<Item, Formula>) {
                    formula(item);
                } else if constexpr (std::is_same_v<Item, Table>) {
                    table(item);
                } else if constexpr (std::is_same_v<Item, StopNotice>) {
                    stop(item);
                } else if constexpr (std::is_same_v<Item, Figure>) {
                    figure(item);
                }
            },
            block);
    }

    void paragraph(const QString& text, const QTextCharFormat& format, qreal above, qreal below,
                   qreal indent = 0)
    {
        QTextBlockFormat block;
        block.setTopMargin(points(above));
        block.setBottomMargin(points(below));
        block.setLeftMargin(points(indent));
        cursor_.insertBlock(block);
        cursor_.insertText(text, format);
    }

    void fields(const Fields& fields)
    {
        QTextTable* table = insertTable(static_cast<int>(fields.fields.size()), 2, 0, false);
        int row = 0;
        for (const Field& field : fields.fields) {
            setCell(table, row, 0, qText(field.caption), characters(BodyPoints));
            setCell(table, row, 1, qText(field.unit.empty() ? field.value : field.value + " " + field.unit),
                    characters(BodyPoints));
            ++row;
        }
        leaveTable();
    }

    void formula(const Formula& formula)
    {
        paragraph(qText(formula.title), characters(BodyPoints, true), 4, 1);
        paragraph(qText(formula.expression), characters(BodyPoints), 1, 1, 12);
        if (!formula.symbols.empty()) {
            paragraph(QStringLiteral("式中："), characters(BodyPoints), 1, 1, 12);
            QTextTable* table = insertTable(static_cast<int>(formula.symbols.size()), 3, 0, false, 12);
            int row = 0;
            for (const Symbol& symbol : formula.symbols) {
                setCell(table, row, 0, qText(symbol.symbol), characters(BodyPoints));
                setCell(table, row, 1, qText(symbol.meaning), characters(BodyPoints));
                setCell(table, row, 2, qText(symbol.unit), characters(BodyPoints));
                ++row;
            }
            leaveTable();
        }
        if (!formula.substituted.empty())
            paragraph(QStringLiteral("代入：") + qText(formula.substituted), characters(BodyPoints), 2, 4, 12);
    }

    void table(const Table& model)
    {
        if (!model.caption.empty()) paragraph(qText(model.caption), characters(BodyPoints, true), 4, 2);
        const qreal size = model.compact ? CompactPoints : BodyPoints;
        const int columns = static_cast<int>(model.heading.size());
        QTextTable* table = insertTable(static_cast<int>(model.rows.size()) + 1, columns, 1, model.compact);
        for (int column = 0; column < columns; ++column)
            setCell(table, 0, column, qText(model.heading[static_cast<std::size_t>(column)]), characters(size, true),
                    Qt::AlignHCenter);
        int row = 1;
        model.rows.forEach([&](const std::vector<std::string>& cells) {
            for (int column = 0; column < columns && column < static_cast<int>(cells.size()); ++column)
                setCell(table, row, column, qText(cells[static_cast<std::size_t>(column)]), characters(size),
                        Qt::AlignRight);
            ++row;
        });
        leaveTable();
    }

    void stop(const StopNotice& notice)
    {
        QTextTable* table = insertTable(1, 1, 0, true);
        const QString label = notice.kind == StopNotice::Kind::Message ? QStringLiteral("计算中止（提示）：")
                                                                       : QStringLiteral("计算中止（错误）：");
        QTextCursor cell = table->cellAt(0, 0).firstCursorPosition();
        cell.insertText(label, characters(BodyPoints, true));
        cell.insertText(qText(notice.text).replace(QLatin1Char('\r'), QChar::LineSeparator), characters(BodyPoints));
        leaveTable();
    }

    void figure(const Figure& figure)
    {
        if (!figure.caption.empty()) paragraph(qText(figure.caption), characters(BodyPoints, true), 4, 2);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        centred.setBottomMargin(points(4));
        cursor_.insertBlock(centred);
        figures_->insert(cursor_, figure);
    }

    QTextTable* insertTable(int rows, int columns, int headerRows, bool fullWidth, qreal indent = 0)
    {
        QTextTableFormat format;
        format.setBorder(1);  // a hairline of 0.75 pt
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderBrush(Qt::black);
        format.setBorderCollapse(true);
        format.setCellSpacing(0);
        format.setCellPadding(points(2.5));
        format.setHeaderRowCount(headerRows);
        format.setTopMargin(points(2));
        format.setBottomMargin(points(4));
        format.setLeftMargin(points(indent));
        format.setAlignment(Qt::AlignLeft);
        if (fullWidth) format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        return cursor_.insertTable(rows, columns, format);
    }

    void setCell(QTextTable* table, int row, int column, const QString& text, const QTextCharFormat& format,
                 Qt::Alignment alignment = Qt::AlignLeft)
    {
        QTextCursor cell = table->cellAt(row, column).firstCursorPosition();
        QTextBlockFormat block;
        block.setAlignment(alignment);
        cell.setBlockFormat(block);
        cell.insertText(text, format);
    }

    void leaveTable() { cursor_.movePosition(QTextCursor::End); }

    QTextCharFormat characters(qreal size, bool bold = false) const
    {
        QTextCharFormat format;
        format.setFontFamilies(bodyFamilies());
        format.setFontPointSize(size);
        format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
        return format;
    }

    QTextCharFormat monospace() const
    {
        QTextCharFormat format = characters(BodyPoints);
        format.setFontFamilies({monospaceFamily()});
        return format;
    }

    // The layout takes the lengths of margins, borders and padding in pixels
    // of 96 to the inch and scales them to the device itself.
    static qreal points(qreal length) { return length * 96 / 72; }

    QTextCursor cursor_;
    FigureTextObject* figures_;  // owned by the document
};

bool exportPdf(const BookDocument& document, const QString& fileName, QString* error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    // The book is formed in memory first so that the text a reader copies out
    // of it names each Chinese glyph by its ideograph, not by a radical.
    QByteArray formed;
    {
        QBuffer buffer(&formed);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setTitle(QString::fromStdString(document.title.heading + " " + document.title.project.project));
        writer.setCreator(QString::fromStdString(document.title.programName + " " + document.title.version));
        if (paintBook(document, writer) == 0) {
            file.cancelWriting();
            if (error) *error = QStringLiteral("PDF");
            return false;
        }
    }
    nameGlyphsByIdeographs(std::span<char>(formed.data(), static_cast<std::size_t>(formed.size())));
    if (file.write(formed) < 0 || !file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

bool exportHtml(const BookDocument& document, const QString& fileName, QString* error)
{
    QSaveFile file(fileName);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        writeHtml(document, [&](std::string_view piece) {
            written = written && file.write(piece.data(), static_cast<qint64>(piece.size())) >= 0;
        });
    }
    if (!written || !file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

// A paragraph of the body that a page's top edge splits (its first lines on
// the page before), or an invalid block.
QTextBlock paragraphAcrossEdge(QTextDocument& text, qreal edge, qreal edgeMargin)
{
    const int position = text.documentLayout()->hitTest(QPointF(0, edge + 1), Qt::FuzzyHit);
    if (position < 0) return {};
    const QTextBlock block = text.findBlock(position);
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() < 2 || QTextCursor(block).currentFrame() != text.rootFrame()) return {};
    const qreal top = layout->position().y();
    // The layout puts a line it moves to the next page a rounding short of
    // the page's edge.
    const bool startsBefore = top + layout->lineAt(0).y() < edge - edgeMargin;
    const bool endsAfter = top + layout->lineAt(layout->lineCount() - 1).y() >= edge - edgeMargin;
    return startsBefore && endsAfter ? block : QTextBlock();
}

// Draws the part of the laid-out book that falls on one page, each line of
// text on its own page only: a line drawn under the clip of the page beside
// it would stay in a PDF, invisible but found by a search and copied twice.
// Qt leaves out the lines beyond the clip, but draws one that starts right on
// its lower edge, and the last line before it of a paragraph that the page's
// top edge splits. So the clip it is given stops short of both edges by a
// margin well below the height of the smallest line, and a split paragraph
// is left to it on the page where it starts; on the next its lines are drawn
// here.
void drawPage(QTextDocument& text, QPainter& painter, const QRectF& page, qreal edgeMargin)
{
    painter.setClipRect(page);
    painter.setPen(Qt::black);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = page.adjusted(0, edgeMargin, 0, -edgeMargin);
    QTextBlock split = paragraphAcrossEdge(text, page.top(), edgeMargin);
    if (split.isValid()) split.setVisible(false);
    text.documentLayout()->draw(&painter, context);
    if (!split.isValid()) return;
    split.setVisible(true);
    const QTextLayout& layout = *split.layout();
    for (int index = 0; index < layout.lineCount(); ++index) {
        const QTextLine line = layout.lineAt(index);
        if (layout.position().y() + line.y() >= page.top() - edgeMargin) line.draw(&painter, layout.position());
    }
}

}  // namespace

QString bodyFontFamily()
{
    const QStringList families = QFontDatabase::families();
    // A sans face for the Chinese: at the body's size the serif CJK faces'
    // hair strokes print and preview paler than the Latin serif beside them
    // (their inked pixels about four fifths as dark at 110 and 300 dots per
    // inch), while a sans regular weight comes to nine tenths.
    for (const char* family : {"Microsoft YaHei", "Noto Sans CJK SC", "SimHei", "Source Han Sans SC", "SimSun",
                               "Noto Serif CJK SC"})
        if (families.contains(QLatin1String(family))) return QLatin1String(family);
    return QGuiApplication::font().family();
}

int paintBook(const BookDocument& document, QPagedPaintDevice& device)
{
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, PageMargins, QPageLayout::Millimeter);
    device.setPageLayout(layout);
    const QRect area = device.pageLayout().paintRectPixels(device.logicalDpiY());
    const qreal footerHeight = 20 * device.logicalDpiY() / 72.0;
    const qreal bodyHeight = area.height() - footerHeight;
    const qreal edgeMargin = CompactPoints / 4 * device.logicalDpiY() / 72.0;

    QTextDocument text;
    // A book of a large network holds a table of hundreds of thousands of
    // cells: no undo history is kept, and the layout is told of the content
    // once, when all of it is in (one edit block), not after every cell.
    text.setUndoRedoEnabled(false);
    text.documentLayout()->setPaintDevice(&device);
    text.setDocumentMargin(0);
    text.setPageSize(QSizeF(area.width(), bodyHeight));
    QFont body;
    body.setFamilies(bodyFamilies());
    body.setPointSizeF(BodyPoints);
    text.setDefaultFont(body);
    {
        QTextCursor edit(&text);
        edit.beginEditBlock();
        BookLayout bookLayout(text);
        bookLayout.title(document.title);
        int number = 0;
        for (const Section& section : document.sections) bookLayout.section(++number, section);
        edit.endEditBlock();
    }

    QPainter painter;
    if (!painter.begin(&device)) return 0;
    const int pages = text.pageCount();
    QFont footer;
    footer.setFamilies(bodyFamilies());
    footer.setPointSizeF(FooterPoints);
    for (int page = 0; page < pages; ++page) {
        if (page > 0) device.newPage();
        painter.save();
        painter.translate(0, -page * bodyHeight);
        drawPage(text, painter, QRectF(0, page * bodyHeight, area.width(), bodyHeight), edgeMargin);
        painter.restore();
        painter.setFont(footer);
        painter.drawText(QRectF(0, bodyHeight, area.width(), footerHeight), Qt::AlignHCenter | Qt::AlignBottom,
                         QStringLiteral("第 %1 页 共 %2 页").arg(page + 1).arg(pages));
    }
    painter.end();
    return pages;
}

bool exportBook(const BookDocument& document, const QString& fileName, QString* error)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return exportHtml(document, fileName, error);
    return exportPdf(document, fileName, error);
}

}  // namespace book
