#include "form_builder.h"

#include "grid_cell_delegate.h"
#include "grid_rows.h"
#include "result_copy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>

namespace form {

namespace {

template <class Control>
Control* place(Control* control, const char* name, Rect r)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(r.left, r.top, r.width, r.height);
    return control;
}

// Grows a control whose text does not fit its given rectangle.
void growToText(QWidget* control, Rect r)
{
    const QSize hint = control->sizeHint();
    control->resize(std::max(r.width, hint.width()), std::max(r.height, hint.height()));
}

// The faces in the order given, as a font's families. Where fontconfig finds
// the fonts, only the first face installed is named (or, with none of them
// installed, the last, a generic name): given more than one, Qt looks up
// the fallback faces of the list for every script as soon as the face is
// loaded, a costly search of all fonts, instead of only when a character
// is missing from the face. Windows keeps the list, whose faces its font
// database may know by their Chinese names.
void setFaces(QFont& font, const QStringList& faces)
{
#ifdef _WIN32
    font.setFamilies(faces);
#else
    const QStringList installed = QFontDatabase::families();
    const auto first = std::find_if(faces.begin(), faces.end(), [&](const QString& face) { return installed.contains(face); });
    font.setFamilies({first != faces.end() ? *first : faces.last()});
#endif
}

}  // namespace

// Windows' faces come first: the window's own 宋体 (SimSun) where Windows has
// it; elsewhere a sans CJK face in its place.
QFont windowFont()
{
    QFont font;
    setFaces(font, {QStringLiteral("SimSun"), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
                    QStringLiteral("Microsoft YaHei"), QStringLiteral("sans-serif")});
    font.setPixelSize(11);
    return font;
}

QStringList fixedColumnFamilies()
{
    return {QStringLiteral("NSimSun"), QStringLiteral("SimSun"), QStringLiteral("Noto Sans Mono CJK SC"),
            QStringLiteral("monospace")};
}

QFont songtiFont(int pixelHeight)
{
    QFont font;
    setFaces(font, fixedColumnFamilies());
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(pixelHeight);
    return font;
}

QGroupBox* groupBox(QWidget* parent, const char* name, const QString& caption, Rect r)
{
    return place(new QGroupBox(caption, parent), name, r);
}

QLabel* label(QWidget* parent, const char* name, const QString& caption, Rect r)
{
    auto* control = place(new QLabel(caption, parent), name, r);
    control->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    control->resize(control->sizeHint());
    return control;
}

QLineEdit* editBox(QWidget* parent, const char* name, const QString& text, Rect r, bool readOnly)
{
    // Given its text only once it has its parent's font: a box made with
    // its text first lays it out in the application's font.
    auto* control = place(new QLineEdit(parent), name, r);
    control->setText(text);
    control->setReadOnly(readOnly);
    return control;
}

QComboBox* pickList(QWidget* parent, const char* name, const QStringList& items, Rect r)
{
    auto* control = place(new QComboBox(parent), name, r);
    control->addItems(items);
    control->setCurrentIndex(-1);
    control->setMaxVisibleItems(std::max(8, static_cast<int>(items.size())));
    return control;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, Rect r)
{
    return place(new QPushButton(caption, parent), name, r);
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, Rect r, bool checked)
{
    auto* control = place(new QCheckBox(caption, parent), name, r);
    control->setChecked(checked);
    growToText(control, r);
    return control;
}

QRadioButton* radioButton(QWidget* parent, const char* name, const QString& caption, Rect r, bool checked,
                          bool enabled)
{
    auto* control = place(new QRadioButton(caption, parent), name, r);
    control->setChecked(checked);
    control->setEnabled(enabled);
    growToText(control, r);
    return control;
}

QPlainTextEdit* memo(QWidget* parent, const char* name, Rect r, const QFont& font, bool readOnly)
{
    auto* control = place(new QPlainTextEdit(parent), name, r);
    control->setFont(font);
    control->setReadOnly(readOnly);
    control->setLineWrapMode(QPlainTextEdit::NoWrap);
    control->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    control->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    offerTextCopy(control);
    return control;
}

namespace {
constexpr char LineHeightProperty[] = "memoLineHeight";
}

QTextEdit* compactMemo(QWidget* parent, const char* name, Rect r, const QFont& font, int lineHeight)
{
    auto* control = place(new QTextEdit(parent), name, r);
    control->setFont(font);
    control->setReadOnly(true);
    control->setAcceptRichText(false);
    control->setLineWrapMode(QTextEdit::NoWrap);
    control->setProperty(LineHeightProperty, lineHeight);
    offerTextCopy(control);
    return control;
}

QTableWidget* grid(QWidget* parent, const char* name, Rect r, int columns, int rows, int columnWidth,
                   int rowHeight)
{
    // The rows and columns come once the headers are hidden: a shown header
    // measures the text of every section it gets.
    auto* control = place(new QTableWidget(parent), name, r);
    control->horizontalHeader()->hide();
    control->verticalHeader()->hide();
    control->setColumnCount(columns);
    control->setRowCount(rows);
    control->horizontalHeader()->setMinimumSectionSize(1);
    control->verticalHeader()->setMinimumSectionSize(1);
    control->horizontalHeader()->setDefaultSectionSize(columnWidth);
    keepRowsWhole(control, rowHeight);
    control->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    control->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    control->setEditTriggers(QAbstractItemView::NoEditTriggers);
    offerCellCopy(control);
    control->setItemDelegate(new GridCellDelegate(control));
    control->setShowGrid(true);
    control->setWordWrap(false);
    return control;
}

void raiseLabels(QWidget* container)
{
    for (QLabel* label : container->findChildren<QLabel*>()) label->raise();
}

QString cellText(const QTableWidget* grid, int column, int row)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

void setCell(QTableWidget* grid, int column, int row, const QString& text)
{
    if (QTableWidgetItem* item = grid->item(row, column)) {
        item->setText(text);
        return;
    }
    grid->setItem(row, column, new QTableWidgetItem(text));
}

void clearGridRow(QTableWidget* grid, int row)
{
    for (int column = 0; column < grid->columnCount(); ++column) setCell(grid, column, row, QString());
}

void setMemoLines(QPlainTextEdit* memo, const QStringList& lines)
{
    memo->setPlainText(lines.join(QLatin1Char('\n')));
}

QStringList memoLines(const QPlainTextEdit* memo)
{
    const QString text = memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

}  // namespace form

namespace form {

void setMemoLines(QTextEdit* memo, const QStringList& lines)
{
    memo->setPlainText(lines.join(QLatin1Char('\n')));
    QTextBlockFormat spacing;
    spacing.setLineHeight(memo->property(LineHeightProperty).toInt(), QTextBlockFormat::FixedHeight);
    QTextCursor all(memo->document());
    all.select(QTextCursor::Document);
    all.mergeBlockFormat(spacing);
}

QStringList memoLines(const QTextEdit* memo)
{
    const QString text = memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

}  // namespace form
