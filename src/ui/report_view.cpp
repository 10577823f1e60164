/*
 * Draws a UTF-8 text line by line and lets the user move a cursor in it, select and copy. The text
 * stays as bytes beside an index of line ends; lineSpan and lineOf go from line to bytes and back,
 * and decodeAt walks the characters between. Positions, anchor_ and cursor_ among them, are byte
 * offsets into text_. Measuring, hit testing and painting share advanceOf, so they agree on where
 * a character stands. After a change of font, measureFont must run before widestLine, and that
 * before updateScrollBars, as each uses what the one before stored.
 */
#include "report_view.h"

#include "result_copy.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// Tab stops every 80 pixels, as in a memo.
constexpr double TabStop = 80;
constexpr char32_t ReplacementCharacter = 0xFFFD;

// Word-at-a-time tests on eight bytes: exact for "is there such a byte".
constexpr std::uint64_t EachByte = 0x0101010101010101ULL;
// The top bit of each byte: set in bytes of 0x80 and above, and the place where the tests below
// leave their mark.
constexpr std::uint64_t HighBits = 0x8080808080808080ULL;

// Copies through memcpy because the address may have any alignment. Eight bytes must be left to
// read. Byte order does not matter, as the tests ask only whether a byte occurs, not where.
std::uint64_t loadWord(const char* bytes)
{
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

bool hasByte(std::uint64_t word, unsigned char byte)
{
    // The XOR turns the wanted byte into zero. Taking 1 from a zero byte sets its top bit, and ~x
    // drops bytes that had it set before. Looking for 0x0A, a byte 0x0A becomes 0x00, then 0xFF,
    // and is marked; 0x41 becomes 0x4B, then 0x4A, and is not.
    const std::uint64_t x = word ^ (EachByte * byte);
    return ((x - EachByte) & ~x & HighBits) != 0;
}

// True when some byte is below `limit` (at most 128).
bool hasByteBelow(std::uint64_t word, unsigned char limit)
{
    // With a limit of 0x20, 0x1F borrows and gets its top bit set, while 0x20 becomes 0x00. ~word
    // keeps bytes of 0x80 and above from counting. A borrow can mark a neighbour only when a lower
    // byte is really below the limit, so the yes or no stays right.
    return ((word - EachByte * limit) & ~word & HighBits) != 0;
}

// The first CR or LF at or after `from`, or `size`.
std::size_t nextLineBreak(const char* bytes, std::size_t from, std::size_t size)
{
    std::size_t i = from;
    while (i + 8 <= size) {
        const std::uint64_t word = loadWord(bytes + i);
        // A hit only ends the fast loop; the byte loop below finds the exact place, and also
        // covers the last bytes when fewer than eight are left.
        if (hasByte(word, '\n') || hasByte(word, '\r')) break;
        i += 8;
    }
    while (i < size && bytes[i] != '\n' && bytes[i] != '\r') ++i;
    return i;
}

// Where each line's characters end, in one pass over the text: CR LF, LF
// and CR each end a line.
std::vector<std::size_t> indexLines(const std::string& text)
{
    // An empty text has no lines, and a closing line break opens no empty line after it: "a\r\nb"
    // gives {1, 4}, "a\n" gives {1} and "a\n\n" gives {1, 2}.
    std::vector<std::size_t> ends;
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        i = nextLineBreak(text.data(), i, size);
        ends.push_back(i);
        if (i == size) break;
        i += text[i] == '\r' && i + 1 < size && text[i + 1] == '\n' ? 2 : 1;
    }
    return ends;
}

// A line of printable ASCII alone, which a monospaced font measures by its length.
bool isPlainAscii(std::string_view bytes)
{
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        const std::uint64_t word = loadWord(bytes.data() + i);
        // Turns away the same bytes as the loop below: those beyond ASCII, the controls (a tab
        // too, whose width depends on its place) and DEL.
        if ((word & HighBits) != 0 || hasByteBelow(word, 0x20) || hasByte(word, 0x7F)) return false;
    }
    for (; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x20 || byte >= 0x7F) return false;
    }
    return true;
}

// A character and the bytes it takes. The length is at least 1, so a loop that adds it moves on
// even through invalid bytes.
struct Decoded {
    char32_t character;
    std::size_t length;
};

// The character at `at` (before `end`); a byte that starts no valid UTF-8
// sequence stands for U+FFFD on its own.
Decoded decodeAt(const std::string& text, std::size_t at, std::size_t end)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t character = 0;
    // The least value a sequence of this length may stand for; a smaller one has been written with
    // too many bytes.
    char32_t smallest = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 and above only values past U+10FFFF,
    // so these lead bytes count as invalid.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, character = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, character = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, character = lead & 0x07, smallest = 0x10000;
    } else {
        return {ReplacementCharacter, 1};
    }
    // A sequence cut off by the line's end gives up one byte only, so the bytes after it are
    // decoded in their own right.
    if (end - at < length) return {ReplacementCharacter, 1};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return {ReplacementCharacter, 1};
        // Each further byte adds six bits: E5 B7 A5 gives 0x5, then 0x177, then 0x5DE5, which is
        // 工.
        character = (character << 6) | (byte(at + i) & 0x3F);
    }
    // Turns away overlong forms such as E0 80 80, values past the last code point, and the
    // surrogates, which belong to UTF-16 alone.
    if (character < smallest || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        return {ReplacementCharacter, 1};
    return {character, length};
}

// Controls take no room and are not drawn. A tab counts as one here, so code that gives it a width
// must test for it first.
bool isControl(char32_t character)
{
    return character < 0x20 || (character >= 0x7F && character < 0xA0);
}

void appendCharacter(QString& run, char32_t character)
{
    // A QChar holds 16 bits, so a character above U+FFFF goes in as a pair.
    if (QChar::requiresSurrogates(character)) {
        run += QChar(QChar::highSurrogate(character));
        run += QChar(QChar::lowSurrogate(character));
    } else {
        run += QChar(static_cast<char16_t>(character));
    }
}

QString fromUtf8(const std::string& text, std::size_t begin, std::size_t end)
{
    return QString::fromUtf8(text.data() + begin, static_cast<qsizetype>(end - begin));
}

// Scroll bars count in int. A negative range, from content smaller than the viewport, becomes 0,
// and one too large stops at INT_MAX.
int clampedToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, 0, INT_MAX));
}

}  // namespace

ReportView::ReportView(QWidget* parent)
    : QAbstractScrollArea(parent),
      copyAction_(new QAction(QStringLiteral("复制"), this)),
      selectAllAction_(new QAction(QStringLiteral("全选"), this))
{
    // Named as the copy actions of the other memos, so that they are found alike.
    copyAction_->setObjectName(QLatin1String(form::CopyActionName));
    selectAllAction_->setObjectName(QLatin1String(form::SelectAllActionName));
    connect(copyAction_, &QAction::triggered, this, &ReportView::copy);
    connect(selectAllAction_, &QAction::triggered, this, &ReportView::selectAll);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    // Must come before updateScrollBars, which divides by the line height measured here.
    measureFont();
    updateScrollBars();
}

void ReportView::setText(std::string utf8Text)
{
    // Indexed before the text is moved: should memory run out here, the old text and its index
    // still belong together.
    std::vector<std::size_t> ends = indexLines(utf8Text);
    text_ = std::move(utf8Text);
    lineEnds_ = std::move(ends);
    // Offsets into the old text could lie past the end of the new one.
    anchor_ = cursor_ = 0;
    preferredX_ = 0;
    widestLine_ = widestLine();
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

void ReportView::clear()
{
    // Swapping with empty temporaries gives the memory back, which clear() on a string or a vector
    // need not do.
    std::string().swap(text_);
    std::vector<std::size_t>().swap(lineEnds_);
    anchor_ = cursor_ = 0;
    preferredX_ = 0;
    widestLine_ = 0;
    updateScrollBars();
    viewport()->update();
}

ReportView::Span ReportView::lineSpan(std::size_t index) const
{
    std::size_t begin = 0;
    if (index > 0) {
        const std::size_t previousEnd = lineEnds_[index - 1];
        const bool crLf = text_[previousEnd] == '\r' && previousEnd + 1 < text_.size() && text_[previousEnd + 1] == '\n';
        begin = previousEnd + (crLf ? 2 : 1);
    }
    return {begin, lineEnds_[index]};
}

std::size_t ReportView::lineOf(std::size_t position) const
{
    if (lineEnds_.empty()) return 0;
    const auto found = std::lower_bound(lineEnds_.begin(), lineEnds_.end(), position);
    if (found == lineEnds_.end()) return lineEnds_.size() - 1;
    return static_cast<std::size_t>(found - lineEnds_.begin());
}

QString ReportView::line(std::size_t index) const
{
    if (index >= lineCount()) return {};
    const Span span = lineSpan(index);
    return fromUtf8(text_, span.begin, span.end);
}

QStringList ReportView::lines() const
{
    QStringList all;
    all.reserve(static_cast<qsizetype>(lineCount()));
    for (std::size_t i = 0; i < lineCount(); ++i) all << line(i);
    return all;
}

QString ReportView::selectedText() const
{
    const std::size_t from = std::min(anchor_, cursor_);
    const std::size_t to = std::max(anchor_, cursor_);
    if (from == to) return {};
    // Put together line by line, so that a break inside the selection becomes a single '\n'
    // whatever the text holds.
    std::string selected;
    for (std::size_t i = lineOf(from); i < lineCount(); ++i) {
        const Span span = lineSpan(i);
        if (span.begin > to) break;
        // A line that begins after the selection's start has the break before it selected: 0 to 3
        // in "a\r\nb" gives "a\n".
        if (span.begin > from) selected += '\n';
        const std::size_t begin = std::max(span.begin, from);
        const std::size_t end = std::min(span.end, to);
        if (end > begin) selected.append(text_, begin, end - begin);
    }
    return QString::fromStdString(selected);
}

void ReportView::selectAll()
{
    anchor_ = 0;
    // Ends at the last line's end, so a closing line break is not selected. Unlike moveCursor,
    // this leaves the scroll position alone.
    cursor_ = lineEnds_.empty() ? 0 : lineEnds_.back();
    viewport()->update();
}

void ReportView::copy() const
{
    // Without a selection the clipboard keeps what it held.
    if (!hasSelection()) return;
    QGuiApplication::clipboard()->setText(selectedText());
}

double ReportView::advanceOf(char32_t character, double x) const
{
    // Only a tab's width depends on x, the distance from the line's start: at 100 it advances 2 *
    // 80 - 100 = 60, and at exactly 80 a full 80. Tested before isControl, which would give it no
    // width.
    if (character == '\t') return (std::floor(x / TabStop) + 1) * TabStop - x;
    if (isControl(character)) return 0;
    if (character < 0x80) return asciiAdvances_[character];
    // Characters beyond ASCII are measured when first met and kept until measureFont empties the
    // cache.
    const auto cached = advances_.constFind(character);
    if (cached != advances_.constEnd()) return *cached;
    QString glyph;
    appendCharacter(glyph, character);
    const double advance = QFontMetricsF(font()).horizontalAdvance(glyph);
    advances_.insert(character, advance);
    return advance;
}

// Adds up the advances from the line's start. The result knows nothing of margin or scrolling;
// paintEvent adds both.
double ReportView::xOf(std::size_t position) const
{
    if (lineEnds_.empty()) return 0;
    const Span span = lineSpan(lineOf(position));
    double x = 0;
    for (std::size_t at = span.begin; at < std::min(position, span.end);) {
        const Decoded decoded = decodeAt(text_, at, span.end);
        x += advanceOf(decoded.character, x);
        at += decoded.length;
    }
    return x;
}

// The reverse of xOf. It returns only the start of a character or the line's end, so a cursor
// placed by it never splits a UTF-8 sequence.
std::size_t ReportView::positionAtX(std::size_t line, double x) const
{
    if (lineEnds_.empty()) return 0;
    const Span span = lineSpan(line);
    double start = 0;
    for (std::size_t at = span.begin; at < span.end;) {
        const Decoded decoded = decodeAt(text_, at, span.end);
        const double advance = advanceOf(decoded.character, start);
        // The border between two positions is the middle of a character: with advances of 8, x =
        // 11 gives the second character's start and x = 12 the third's.
        if (x < start + advance / 2) return at;
        start += advance;
        at += decoded.length;
    }
    return span.end;
}

// Walks the whole text, so the result is kept in widestLine_ and worked out again only for a new
// text or font.
double ReportView::widestLine() const
{
    // In a font whose printable ASCII characters all take the same room, a
    // line of them alone is measured by its length.
    const double asciiAdvance = asciiAdvances_['0'];
    const bool asciiMonospaced = std::all_of(asciiAdvances_.begin() + ' ', asciiAdvances_.begin() + 0x7F,
                                             [&](double advance) { return advance == asciiAdvance; });
    double widest = 0;
    for (std::size_t i = 0; i < lineCount(); ++i) {
        const Span span = lineSpan(i);
        const std::string_view bytes(text_.data() + span.begin, span.end - span.begin);
        if (asciiMonospaced && isPlainAscii(bytes)) {
            // One byte is one character here, so 120 bytes at an advance of 7.5 make 900 without
            // decoding.
            widest = std::max(widest, static_cast<double>(bytes.size()) * asciiAdvance);
            continue;
        }
        double x = 0;
        for (std::size_t at = span.begin; at < span.end;) {
            const Decoded decoded = decodeAt(text_, at, span.end);
            x += advanceOf(decoded.character, x);
            at += decoded.length;
        }
        widest = std::max(widest, x);
    }
    return widest;
}

void ReportView::measureFont()
{
    const QFontMetricsF metrics(font());
    for (char32_t c = 0; c < asciiAdvances_.size(); ++c) {
        asciiAdvances_[c] = isControl(c) ? 0 : metrics.horizontalAdvance(QLatin1Char(static_cast<char>(c)));
    }
    // The cached advances belong to the font before.
    advances_.clear();
    digitWidth_ = std::max(1.0, asciiAdvances_['0']);
    // Rounded up so that a line has its full height, and at least 1 because visibleLines and
    // positionAt divide by it.
    lineHeight_ = std::max(1, static_cast<int>(std::ceil(metrics.height())));
    ascent_ = static_cast<int>(std::ceil(metrics.ascent()));
}

// Counts only lines that fit whole: with, say, a height of 305, a margin of 5 and lines of 16, 300
// / 16 gives 18. At least 1, so that paging still moves in a tiny viewport.
int ReportView::visibleLines() const
{
    return std::max(1, (viewport()->height() - TextMargin) / lineHeight_);
}

std::size_t ReportView::firstVisibleLine() const
{
    return static_cast<std::size_t>(verticalScrollBar()->value());
}

void ReportView::updateScrollBars()
{
    const int shown = visibleLines();
    // The last value brings the last full page into sight: 100 lines with 18 shown scroll from 0
    // to 82. The count is made signed first, since an unsigned difference would wrap for a short
    // text.
    verticalScrollBar()->setRange(0, clampedToInt(static_cast<long long>(lineCount()) - shown));
    verticalScrollBar()->setPageStep(shown);
    verticalScrollBar()->setSingleStep(1);

    // The horizontal bar counts pixels, with a margin on both sides of the widest line.
    const double contentWidth = widestLine_ + 2 * TextMargin;
    horizontalScrollBar()->setRange(0, clampedToInt(std::llround(std::ceil(contentWidth)) - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(std::max(1, static_cast<int>(std::lround(digitWidth_))));
}

void ReportView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The lines that fit and the width out of sight both follow from the viewport's size.
    updateScrollBars();
}

void ReportView::scrollContentsBy(int, int)
{
    // The vertical scroll bar counts lines, not pixels: repaint what is now in sight.
    viewport()->update();
}

void ReportView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        measureFont();
        widestLine_ = widestLine();
        updateScrollBars();
        viewport()->update();
    }
}

// Draws in the pen the caller has set, which lets paintEvent draw the same line twice in different
// colours.
void ReportView::paintLine(QPainter& painter, std::size_t index, double top) const
{
    const Span span = lineSpan(index);
    const double scrolled = horizontalScrollBar()->value();
    // A little beyond both edges, so that a glyph cut by an edge shows its part.
    const double leftEdge = scrolled - TextMargin - 2 * digitWidth_;
    const double rightEdge = scrolled + viewport()->width() + 2 * digitWidth_;
    const double baseline = top + ascent_;

    // The characters in sight are drawn in runs; a tab or a control character
    // ends a run, and the next one starts where its own advance puts it.
    QString run;
    double runX = 0;
    const auto flush = [&] {
        if (!run.isEmpty()) painter.drawText(QPointF(TextMargin + runX - scrolled, baseline), run);
        run.clear();
    };
    double x = 0;
    for (std::size_t at = span.begin; at < span.end;) {
        const Decoded decoded = decodeAt(text_, at, span.end);
        at += decoded.length;
        const double start = x;
        x += advanceOf(decoded.character, x);
        // Characters left of the sight are skipped only after x has moved on, since the places of
        // all later ones build on it.
        if (x < leftEdge) continue;
        // No advance is negative, so nothing further along the line can come back into sight.
        if (start > rightEdge) break;
        if (decoded.character == '\t' || isControl(decoded.character)) {
            flush();
            continue;
        }
        if (run.isEmpty()) runX = start;
        appendCharacter(run, decoded.character);
    }
    // Draws the run still open when the line or the sight ends.
    flush();
}

void ReportView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setFont(font());
    const QPalette& colours = palette();
    const std::size_t first = firstVisibleLine();
    // One line more than fits whole, for the line that the lower edge cuts.
    const std::size_t last = std::min(lineCount(), first + static_cast<std::size_t>(visibleLines()) + 1);
    const std::size_t selectionFrom = std::min(anchor_, cursor_);
    const std::size_t selectionTo = std::max(anchor_, cursor_);
    const double scrolled = horizontalScrollBar()->value();
    // From a distance along the line to a place in the viewport.
    const auto x = [&](double lineX) { return TextMargin + lineX - scrolled; };

    for (std::size_t i = first; i < last; ++i) {
        const double top = TextMargin + static_cast<double>((i - first) * static_cast<std::size_t>(lineHeight_));
        painter.setPen(colours.color(QPalette::Text));
        paintLine(painter, i, top);

        const Span span = lineSpan(i);
        if (selectionFrom == selectionTo || selectionFrom > span.end || selectionTo < span.begin) continue;
        const double left = x(xOf(std::max(selectionFrom, span.begin)));
        // A selection that runs on past the line's end shows a blank more.
        const double right = x(xOf(std::min(selectionTo, span.end))) + (selectionTo > span.end ? digitWidth_ : 0);
        // Nothing to mark, as when the selection ends at this line's start.
        if (right <= left) continue;
        const QRectF selected(left, top, right - left, lineHeight_);
        // The selected part is painted over the plain line: a filled background, then the whole
        // line again, clipped to it. Glyphs thus keep their places even where the selection's edge
        // falls inside a run.
        painter.fillRect(selected, colours.color(QPalette::Highlight));
        painter.save();
        painter.setClipRect(selected);
        painter.setPen(colours.color(QPalette::HighlightedText));
        paintLine(painter, i, top);
        // Lifts the clip, which would otherwise hide the lines that follow.
        painter.restore();
    }

    if (hasFocus()) {
        const std::size_t line = lineOf(cursor_);
        // Without lines `last` is 0, so an empty report shows no caret.
        if (line >= first && line < last) {
            const double top = TextMargin + static_cast<double>((line - first) * static_cast<std::size_t>(lineHeight_));
            const double caret = x(xOf(cursor_));
            painter.setPen(colours.color(QPalette::Text));
            painter.drawLine(QPointF(caret, top), QPointF(caret, top + lineHeight_ - 1));
        }
    }
}

std::size_t ReportView::positionAt(QPoint point) const
{
    if (lineEnds_.empty()) return 0;
    // Rounded down, not towards zero: 3 pixels above the first line gives row -1, so dragging over
    // the top edge reaches the line before and scrolls to it.
    const long long row = static_cast<long long>(std::floor(static_cast<double>(point.y() - TextMargin) / lineHeight_));
    const long long line =
        std::clamp<long long>(static_cast<long long>(firstVisibleLine()) + row, 0, static_cast<long long>(lineCount()) - 1);
    return positionAtX(static_cast<std::size_t>(line), point.x() - TextMargin + horizontalScrollBar()->value());
}

// While extending, the anchor stays and the selection stretches to the cursor; otherwise both meet
// and the selection is empty. preferredX_ is left to the caller, because moves between lines must
// keep it.
void ReportView::moveCursor(std::size_t position, bool extendSelection)
{
    cursor_ = position;
    if (!extendSelection) anchor_ = position;
    ensureCursorVisible();
    viewport()->update();
}

void ReportView::ensureCursorVisible()
{
    const long long line = static_cast<long long>(lineOf(cursor_));
    const long long first = static_cast<long long>(firstVisibleLine());
    const int shown = visibleLines();
    if (line < first) verticalScrollBar()->setValue(clampedToInt(line));
    else if (line >= first + shown) verticalScrollBar()->setValue(clampedToInt(line - shown + 1));

    const double caret = xOf(cursor_);
    // The width between the margins; the caret keeps a digit's width of it free on its right.
    const double room = viewport()->width() - 2 * TextMargin;
    const double scrolled = horizontalScrollBar()->value();
    if (caret < scrolled) horizontalScrollBar()->setValue(clampedToInt(std::llround(std::floor(caret))));
    else if (caret + digitWidth_ > scrolled + room)
        horizontalScrollBar()->setValue(clampedToInt(std::llround(std::ceil(caret + digitWidth_ - room))));
}

// Returns false for a key that moves nothing, so that keyPressEvent can pass it on.
bool ReportView::moveByKey(QKeyEvent* event)
{
    using Key = QKeySequence::StandardKey;
    enum class Move { PreviousCharacter, NextCharacter, PreviousLine, NextLine, PreviousPage, NextPage, LineStart, LineEnd, DocumentStart, DocumentEnd };
    struct Binding {
        Key move;
        Key select;
        Move where;
    };
    static constexpr Binding Bindings[] = {
        {Key::MoveToPreviousChar, Key::SelectPreviousChar, Move::PreviousCharacter},
        {Key::MoveToNextChar, Key::SelectNextChar, Move::NextCharacter},
        {Key::MoveToPreviousLine, Key::SelectPreviousLine, Move::PreviousLine},
        {Key::MoveToNextLine, Key::SelectNextLine, Move::NextLine},
        {Key::MoveToPreviousPage, Key::SelectPreviousPage, Move::PreviousPage},
        {Key::MoveToNextPage, Key::SelectNextPage, Move::NextPage},
        {Key::MoveToStartOfLine, Key::SelectStartOfLine, Move::LineStart},
        {Key::MoveToEndOfLine, Key::SelectEndOfLine, Move::LineEnd},
        {Key::MoveToStartOfDocument, Key::SelectStartOfDocument, Move::DocumentStart},
        {Key::MoveToEndOfDocument, Key::SelectEndOfDocument, Move::DocumentEnd},
    };
    const auto binding = std::find_if(std::begin(Bindings), std::end(Bindings), [&](const Binding& b) {
        return event->matches(b.move) || event->matches(b.select);
    });
    if (binding == std::end(Bindings)) return false;
    const bool extend = event->matches(binding->select);
    // The key still counts as handled, but there is no span to read.
    if (lineEnds_.empty()) return true;

    const std::size_t line = lineOf(cursor_);
    const Span span = lineSpan(line);
    const std::size_t lastLine = lineCount() - 1;
    const auto toLine = [&](long long target) {
        const auto clamped = static_cast<std::size_t>(std::clamp<long long>(target, 0, static_cast<long long>(lastLine)));
        return positionAtX(clamped, preferredX_);
    };
    const long long page = visibleLines();
    std::size_t target = cursor_;
    // Set by moves between lines; after the others the cursor's new x becomes the preferred one.
    bool keepsX = false;
    switch (binding->where) {
    case Move::PreviousCharacter:
        if (cursor_ > span.begin) {
            std::size_t at = span.begin;
            // Decodes forward from the line's start, so the steps match those of drawing even over
            // invalid bytes. `at` trails `next` by one character and ends on the one before the
            // cursor.
            for (std::size_t next = at; next < cursor_; next += decodeAt(text_, next, span.end).length) at = next;
            target = at;
        } else if (line > 0) {
            // Steps over the whole break, so CR LF takes one key press.
            target = lineEnds_[line - 1];
        }
        break;
    case Move::NextCharacter:
        if (cursor_ < span.end) target = cursor_ + decodeAt(text_, cursor_, span.end).length;
        else if (line < lastLine) target = lineSpan(line + 1).begin;
        break;
    case Move::PreviousLine: target = toLine(static_cast<long long>(line) - 1), keepsX = true; break;
    case Move::NextLine: target = toLine(static_cast<long long>(line) + 1), keepsX = true; break;
    // A page from the first or the last page goes to the start or the end.
    case Move::PreviousPage:
        // The view scrolls by as many lines as the cursor moves, which keeps the cursor at its
        // height in the window. The scroll bar holds the value within its range.
        verticalScrollBar()->setValue(verticalScrollBar()->value() - static_cast<int>(page));
        if (static_cast<long long>(line) < page) target = 0;
        else target = toLine(static_cast<long long>(line) - page), keepsX = true;
        break;
    case Move::NextPage:
        verticalScrollBar()->setValue(verticalScrollBar()->value() + static_cast<int>(page));
        if (static_cast<long long>(line) + page > static_cast<long long>(lastLine)) target = lineEnds_.back();
        else target = toLine(static_cast<long long>(line) + page), keepsX = true;
        break;
    case Move::LineStart: target = span.begin; break;
    case Move::LineEnd: target = span.end; break;
    case Move::DocumentStart: target = 0; break;
    case Move::DocumentEnd: target = lineEnds_.back(); break;
    }
    moveCursor(target, extend);
    if (!keepsX) preferredX_ = xOf(cursor_);
    return true;
}

void ReportView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (!moveByKey(event)) {
        QAbstractScrollArea::keyPressEvent(event);
        // Leaves before accept, so the base class decides whether the event goes on to the parent.
        return;
    }
    event->accept();
}

void ReportView::mousePressEvent(QMouseEvent* event)
{
    // Other buttons leave the selection as it is, so the context menu can still copy it.
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    moveCursor(positionAt(event->position().toPoint()), event->modifiers().testFlag(Qt::ShiftModifier));
    preferredX_ = xOf(cursor_);
}

void ReportView::mouseMoveEvent(QMouseEvent* event)
{
    if (!event->buttons().testFlag(Qt::LeftButton)) return;
    // Always extends: the anchor stays where the press put it.
    moveCursor(positionAt(event->position().toPoint()), true);
    preferredX_ = xOf(cursor_);
}

void ReportView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) event->accept();
    else QAbstractScrollArea::mouseReleaseEvent(event);
}

void ReportView::contextMenuEvent(QContextMenuEvent* event)
{
    copyAction_->setEnabled(hasSelection());
    // The menu lives only for this call; its actions belong to the view and outlast it.
    QMenu menu;
    menu.addAction(copyAction_);
    menu.addAction(selectAllAction_);
    menu.exec(event->globalPos());
}

void ReportView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The caret is drawn only with the focus, so gaining or losing it needs a repaint.
    viewport()->update();
}

void ReportView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
