/*
 * A plain text editor that colours numbers by role, draws line numbers beside the text and marks
 * or selects places in it. Its owner scans the text and hands the result to setTokens, which turns
 * it into tokens_ in editor positions and has the document coloured again. The highlighter,
 * tokenAt and selectTokens all read that vector, so after an edit they work with the earlier
 * text's positions until setTokens gets a new scan. The reader's lines and columns, counted from
 * 1, pass through characterPosition before they move a cursor.
 */
#include "data_editor_view.h"
#include "ui/form_builder.h"

#include <QPaintEvent>
#include <QPainter>
#include <QSyntaxHighlighter>
#include <QTextBlock>

#include <algorithm>

using sprinkler::TokenRole;

QColor tokenRoleColour(TokenRole role)
{
    switch (role) {
    case TokenRole::Header: return QColor(0x49, 0x50, 0x57);
    case TokenRole::FirstNode: return QColor(0x21, 0x25, 0x29);
    case TokenRole::SprinklerK: return QColor(0xc2, 0x25, 0x5c);
    case TokenRole::NominalDiameter: return QColor(0x18, 0x64, 0xab);
    case TokenRole::PipeLength: return QColor(0x2b, 0x8a, 0x3e);
    case TokenRole::EquivalentLength: return QColor(0x5c, 0x94, 0x0d);
    case TokenRole::EndNode: return QColor(0xd9, 0x48, 0x0f);
    }
    // A value that none of the cases names gives an invalid QColor.
    return {};
}

// Colours the numbers of each block from the tokens of the last scan: a
// number's role depends on everything before it, so it is decided by the
// scan, not line by line.
class DataFileHighlighter : public QSyntaxHighlighter {
public:
    DataFileHighlighter(QTextDocument* document, const std::vector<DataEditor::Token>& tokens)
        : QSyntaxHighlighter(document), tokens_(tokens)
    {
        // The formats are built once and indexed by the role's number, so the roles must run from
        // 0 to TokenRoleCount - 1.
        for (std::size_t role = 0; role < sprinkler::TokenRoleCount; ++role) {
            QTextCharFormat& format = formats_[role];
            format.setForeground(tokenRoleColour(static_cast<TokenRole>(role)));
            if (role == std::size_t(TokenRole::FirstNode) || role == std::size_t(TokenRole::EndNode))
                format.setFontWeight(QFont::Bold);
            if (role == std::size_t(TokenRole::FirstNode)) format.setBackground(QColor(0xe9, 0xec, 0xef));
            if (role == std::size_t(TokenRole::Header)) format.setFontItalic(true);
        }
    }

protected:
    void highlightBlock(const QString& text) override
    {
        const int start = currentBlock().position();
        const int end = start + int(text.size());
        // Finds the first token that ends after the block begins. In "10 160\n1 80" the second
        // block starts at 7: the tokens ending at 2 and 6 are passed over and the search stops at
        // the "1", which ends at 8.
        auto token = std::lower_bound(tokens_.begin(), tokens_.end(), start,
                                      [](const DataEditor::Token& t, int position) { return t.position + t.length <= position; });
        for (; token != tokens_.end() && token->position < end; ++token)
            setFormat(token->position - start, token->length, formats_[std::size_t(token->role)]);
    }

private:
    // The editor's own vector, not a copy: setTokens refills it and the next rehighlight sees the
    // new tokens.
    const std::vector<DataEditor::Token>& tokens_;
    QTextCharFormat formats_[sprinkler::TokenRoleCount];
};

namespace {

// Holds nothing but the editor, which does the painting because the block geometry it needs is
// protected in QPlainTextEdit.
class LineNumberMargin : public QWidget {
public:
    explicit LineNumberMargin(DataEditor* editor) : QWidget(editor), editor_(editor) {}
    QSize sizeHint() const override { return {editor_->lineNumberWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { editor_->paintLineNumbers(event); }

private:
    DataEditor* editor_;
};

}  // namespace

// The highlighter merely binds its reference here: tokens_ is declared after it and is not
// constructed yet, so its constructor must not read the vector.
DataEditor::DataEditor(QWidget* parent)
    : QPlainTextEdit(parent), margin_(new LineNumberMargin(this)), highlighter_(new DataFileHighlighter(document(), tokens_))
{
    setObjectName(QStringLiteral("DataEditor"));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono;
    mono.setFamilies(form::fixedColumnFamilies());
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(13);
    setFont(mono);
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { updateMarginWidth(); });
    connect(this, &QPlainTextEdit::updateRequest, this, &DataEditor::updateMargin);
    updateMarginWidth();
}

void DataEditor::setTokens(const sprinkler::DataFileSource& source, const std::string& scannedUtf8)
{
    // The scan counts bytes of UTF-8; the editor counts UTF-16 units. Both
    // run through the text once, in order.
    tokens_.clear();
    tokens_.reserve(source.tokens.size());
    std::size_t byte = 0;
    int unit = 0;
    // Moves forward only, so the tokens must come in ascending order and start at character
    // boundaries. In "管 80" the number has byte offset 4 and length 2; 管 takes three bytes but one
    // unit, so the token becomes position 2, length 2. A four-byte character counts as two units,
    // a surrogate pair.
    const auto advanceTo = [&](std::size_t target) {
        while (byte < target && byte < scannedUtf8.size()) {
            const unsigned char lead = static_cast<unsigned char>(scannedUtf8[byte]);
            const std::size_t bytes = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
            byte += bytes;
            unit += bytes == 4 ? 2 : 1;
        }
        return unit;
    };
    for (const sprinkler::DataToken& token : source.tokens) {
        const int start = advanceTo(token.offset);
        const int end = advanceTo(token.offset + token.length);
        tokens_.push_back({start, end - start, token.role});
    }
    highlighter_->rehighlight();
}

std::optional<std::size_t> DataEditor::tokenAt(int position) const
{
    // The end of a token counts as inside it, so a cursor just behind the last digit still finds
    // the number. Of two tokens that touch, the earlier one wins.
    const auto token = std::lower_bound(tokens_.begin(), tokens_.end(), position,
                                        [](const Token& t, int at) { return t.position + t.length < at; });
    if (token == tokens_.end() || token->position > position) return std::nullopt;
    return std::size_t(token - tokens_.begin());
}

int DataEditor::characterPosition(int line, int column) const
{
    const QTextBlock block = document()->findBlockByNumber(std::max(0, line - 1));
    // A line past the end gives the last cursor position of the document.
    if (!block.isValid()) return document()->characterCount() - 1;
    // The reader counts columns in bytes; the line's text turns them into characters.
    const QByteArray bytes = block.text().toUtf8();
    const int within = int(QString::fromUtf8(bytes.left(std::max(0, column - 1))).size());
    // The block's length includes its line separator; taking 1 off keeps a column that is too
    // large at the end of its own line.
    return block.position() + std::min(within, int(block.length()) - 1);
}

void DataEditor::markReadFailure(std::optional<int> line, int column, int length)
{
    // Without a line the list stays empty, and setting an empty list removes the earlier mark.
    QList<QTextEdit::ExtraSelection> marks;
    if (line) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(document());
        const int start = characterPosition(*line, column);
        mark.cursor.setPosition(start);
        // At least one character is marked, and the end is held inside the document, where a
        // cursor position must lie.
        mark.cursor.setPosition(std::min(start + std::max(length, 1), document()->characterCount() - 1),
                                QTextCursor::KeepAnchor);
        mark.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        mark.format.setUnderlineColor(Qt::red);
        mark.format.setBackground(QColor(0xff, 0xe3, 0xe3));
        marks.push_back(mark);
    }
    setExtraSelections(marks);
}

void DataEditor::goTo(int line, int column)
{
    QTextCursor cursor(document());
    cursor.setPosition(characterPosition(line, column));
    setTextCursor(cursor);
    centerCursor();
    setFocus();
}

void DataEditor::selectTokens(std::size_t first, std::size_t last)
{
    // Indexes that do not fit the current tokens leave cursor and selection alone.
    if (last >= tokens_.size() || first > last) return;
    QTextCursor cursor(document());
    cursor.setPosition(tokens_[first].position);
    cursor.setPosition(tokens_[last].position + tokens_[last].length, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

int DataEditor::lineNumberWidth() const
{
    int digits = 1;
    // 1000 lines give four digits. Room for three is the least, so the width does not change below
    // 1000 lines.
    for (int lines = std::max(1, blockCount()); lines >= 10; lines /= 10) ++digits;
    return 10 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(digits, 3);
}

void DataEditor::updateMarginWidth()
{
    setViewportMargins(lineNumberWidth(), 0, 0, 0);
}

void DataEditor::updateMargin(const QRect& rect, int dy)
{
    // A scroll moves the numbers already painted along with the text; other updates repaint just
    // the strip beside the changed area.
    if (dy)
        margin_->scroll(0, dy);
    else
        margin_->update(0, rect.y(), margin_->width(), rect.height());
    if (rect.contains(viewport()->rect())) updateMarginWidth();
}

void DataEditor::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    // The viewport margin merely keeps the space free. The number widget is in no layout, so it
    // has to be placed there by hand.
    margin_->setGeometry(QRect(area.left(), area.top(), lineNumberWidth(), area.height()));
}

void DataEditor::paintLineNumbers(QPaintEvent* event)
{
    QPainter painter(margin_);
    painter.fillRect(event->rect(), QColor(0xf1, 0xf3, 0xf5));
    painter.setPen(QColor(0x86, 0x8e, 0x96));
    QTextBlock block = firstVisibleBlock();
    // Block geometry is in document coordinates; the content offset turns it into viewport
    // coordinates, which the margin shares vertically.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= event->rect().bottom()) {
        const int bottom = top + qRound(blockBoundingRect(block).height());
        if (block.isVisible() && bottom >= event->rect().top())
            painter.drawText(0, top, margin_->width() - 5, fontMetrics().height(), Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        block = block.next();
        top = bottom;
    }
}
