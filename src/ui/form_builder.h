#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTextEdit;
class QWidget;

// Building a page's controls from their form data: name, parent, text and
// rectangle in logical pixels relative to the parent, as the form lays them
// out. Every control carries its name as its objectName.
namespace form {

struct Rect {
    int left;
    int top;
    int width;
    int height;
};

// The window's font, 11 pixels high: 宋体 (SimSun) on Windows, a sans-serif
// CJK face elsewhere.
QFont windowFont();
// The faces of fixed columns, Windows' first: a Chinese character is exactly
// two ASCII widths in each of them.
QStringList fixedColumnFamilies();
// The memo and grid font "宋体": a face in which a Chinese character is
// exactly two ASCII widths, so fixed columns line up.
QFont songtiFont(int pixelHeight);

QGroupBox* groupBox(QWidget* parent, const char* name, const QString& caption, Rect r);
// A label sizes itself to its text from its position, as the form's labels do.
QLabel* label(QWidget* parent, const char* name, const QString& caption, Rect r);
QLineEdit* editBox(QWidget* parent, const char* name, const QString& text, Rect r, bool readOnly = false);
QComboBox* pickList(QWidget* parent, const char* name, const QStringList& items, Rect r);
// A selector's items from a table of UTF-8 texts.
template <class Texts>
QStringList itemList(const Texts& texts)
{
    QStringList items;
    for (const auto& text : texts) items << QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return items;
}
QPushButton* button(QWidget* parent, const char* name, const QString& caption, Rect r);
// Check boxes and radio buttons keep their given rectangle unless their text
// needs more room; then they grow to the right and downwards just enough.
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, Rect r, bool checked);
QRadioButton* radioButton(QWidget* parent, const char* name, const QString& caption, Rect r, bool checked,
                          bool enabled);
// Memos and grids offer their text for copying (result_copy.h).
QPlainTextEdit* memo(QWidget* parent, const char* name, Rect r, const QFont& font, bool readOnly);
// A read-only memo whose lines stand at a fixed height: for a memo whose
// given height holds its lines only with a line spacing more compact than
// the CJK faces' own.
QTextEdit* compactMemo(QWidget* parent, const char* name, Rect r, const QFont& font, int lineHeight);

// A grid of text cells that the user can select and copy but not edit: no
// headers, no scroll bars, fixed column widths and row heights (a whole
// number of device pixels, so rows stay even at fractional scale factors),
// cell lines drawn.
QTableWidget* grid(QWidget* parent, const char* name, Rect r, int columns, int rows, int columnWidth,
                   int rowHeight);

// Puts every label inside `container` in front of its siblings. A label's
// text may run a few pixels under the control to its right; the label is
// transparent, so the control still shows around the text.
void raiseLabels(QWidget* container);

// Cell text of a grid, empty for a cell never written.
QString cellText(const QTableWidget* grid, int column, int row);
void setCell(QTableWidget* grid, int column, int row, const QString& text);
void clearGridRow(QTableWidget* grid, int row);

// Replaces a memo's lines.
void setMemoLines(QPlainTextEdit* memo, const QStringList& lines);
QStringList memoLines(const QPlainTextEdit* memo);
void setMemoLines(QTextEdit* memo, const QStringList& lines);
QStringList memoLines(const QTextEdit* memo);

}  // namespace form
