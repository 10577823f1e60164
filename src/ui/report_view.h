#pragma once

#include <QAbstractScrollArea>
#include <QAction>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// A read-only view of a long text, such as a sprinkler report of a million
// rows: the text stays one UTF-8 buffer with an index of where each line
// ends, and only the lines in sight are laid out and painted. Nothing ever
// builds a text document of the whole text, so showing it costs a pass over
// its bytes and eight bytes a line.
//
// Each character takes its own advance in the view's font, as in a memo:
// with a font in which a Chinese character is exactly two ASCII widths, fixed
// columns line up. A tab advances to the next stop of 80 pixels; other
// control characters take no room.
//
// The user scrolls with both scroll bars, the wheel and the keys (arrows,
// Page Up/Down, Home/End, Ctrl+Home/End), selects with the mouse or with
// Shift and those keys, and copies with Ctrl+C (Ctrl+A selects everything)
// or the context menu "复制", "全选", as from the other memos.
class ReportView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The blank room between the frame and the text, as in a memo.
    static constexpr int TextMargin = 4;

    explicit ReportView(QWidget* parent = nullptr);

    // Shows a UTF-8 text, taking its buffer. CR LF, LF and CR each end a
    // line; a line end at the very end starts no further line. Throws
    // std::bad_alloc, leaving the view as it was, when the index of lines
    // does not fit in memory.
    void setText(std::string utf8Text);
    void clear();

    std::size_t lineCount() const { return lineEnds_.size(); }
    QString line(std::size_t index) const;
    QStringList lines() const;

    // The selection as text, its lines joined by "\n".
    QString selectedText() const;
    bool hasSelection() const { return anchor_ != cursor_; }
    void selectAll();
    // Puts the selection on the clipboard; nothing when nothing is selected.
    void copy() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // A line of the text as byte offsets: from its first byte to the byte
    // after its last character (its line end excluded).
    struct Span {
        std::size_t begin;
        std::size_t end;
    };

    Span lineSpan(std::size_t index) const;
    std::size_t lineOf(std::size_t position) const;
    // The room a character takes when it starts `x` pixels into its line.
    double advanceOf(char32_t character, double x) const;
    // Where a position stands, in pixels from the start of its line.
    double xOf(std::size_t position) const;
    // The position in a line nearest to `x` pixels from its start.
    std::size_t positionAtX(std::size_t line, double x) const;
    double widestLine() const;

    void measureFont();
    void updateScrollBars();
    int visibleLines() const;
    std::size_t firstVisibleLine() const;
    std::size_t positionAt(QPoint point) const;
    void moveCursor(std::size_t position, bool extendSelection);
    void ensureCursorVisible();
    bool moveByKey(QKeyEvent* event);

    void paintLine(QPainter& painter, std::size_t index, double top) const;

    std::string text_;
    std::vector<std::size_t> lineEnds_;  // where each line's characters end
    double widestLine_ = 0;  // pixels

    std::array<double, 128> asciiAdvances_{};
    mutable QHash<char32_t, double> advances_;  // the characters past ASCII met so far
    double digitWidth_ = 1;
    int lineHeight_ = 1;
    int ascent_ = 0;

    QAction* copyAction_;
    QAction* selectAllAction_;

    std::size_t anchor_ = 0;  // where the selection started
    std::size_t cursor_ = 0;  // where it ends, and the caret stands
    double preferredX_ = 0;  // where Up and Down keep to, in pixels from the line's start
};
