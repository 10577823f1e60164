/*
 * Turns the content of grids, record tables and memos into plain text and puts it on the
 * clipboard. The offer functions set how a control selects, where it is a grid or table, and
 * attach actions that carry the keys and fill the context menu. An action builds its text only
 * when triggered, so it copies what is selected at that moment. The text functions leave the
 * clipboard alone; memos copy through their own copy().
 */
#include "result_copy.h"

#include "form_builder.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>

#include <algorithm>
#include <memory>

namespace form {

namespace {

// All four edges are inclusive: a single cell has top equal to bottom and left equal to right.
struct CellRectangle {
    int top;
    int left;
    int bottom;
    int right;
};

// Inside the rectangle a cell that is not selected is an empty field, so
// each copied cell keeps its place when pasted.
QString rectangleText(const QTableWidget* grid, CellRectangle cells, bool selectedOnly)
{
    const QItemSelectionModel* selection = grid->selectionModel();
    QStringList lines;
    for (int row = cells.top; row <= cells.bottom; ++row) {
        QStringList fields;
        for (int column = cells.left; column <= cells.right; ++column) {
            // The selection is asked only when selectedOnly is set. cellText takes the column
            // before the row, the reverse of index().
            const bool copied = !selectedOnly || selection->isSelected(grid->model()->index(row, column));
            fields << (copied ? cellText(grid, column, row) : QString());
        }
        lines << fields.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

// Copying nothing leaves the clipboard as it was.
void copyToClipboard(const QString& text)
{
    // One empty cell gives an empty text and changes nothing, while two empty cells side by side
    // give a tab, which is copied.
    if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

template <class Slot>
QAction* addCopyAction(QWidget* control, const char* name, const QString& text, const QKeySequence& keys, Slot slot)
{
    auto* action = new QAction(text, control);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(keys);
    // The keys work only while the focus is in this control or a child of it, so several controls
    // in one window can each have their own Ctrl+C.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    control->addAction(action);
    QObject::connect(action, &QAction::triggered, control, slot);
    return action;
}

const QString CopyText = QStringLiteral("复制");
const QString SelectAllText = QStringLiteral("全选");
const QString CopyAllText = QStringLiteral("复制整表");

template <class Memo>
void offerMemoCopy(Memo* memo)
{
    QAction* copy = addCopyAction(memo, CopyActionName, CopyText, QKeySequence::Copy, [memo] { memo->copy(); });
    QAction* all =
        addCopyAction(memo, SelectAllActionName, SelectAllText, QKeySequence::SelectAll, [memo] { memo->selectAll(); });
    memo->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(memo, &QWidget::customContextMenuRequested, memo, [memo, copy, all](const QPoint& at) {
        // Owns whichever menu is built until exec() returns, when the menu has closed. Qt hands
        // the standard menu over to its caller to delete; the menu made here does not own `copy`
        // and `all`, which belong to the memo and serve again at the next opening.
        std::unique_ptr<QMenu> menu;
        if (memo->isReadOnly()) {
            menu = std::make_unique<QMenu>();
            copy->setEnabled(memo->textCursor().hasSelection());
            menu->addAction(copy);
            menu->addAction(all);
        } else {
            menu.reset(memo->createStandardContextMenu());
        }
        menu->exec(memo->viewport()->mapToGlobal(at));
    });
}

}  // namespace

QString selectedCellsText(const QTableWidget* grid)
{
    const QList<QTableWidgetSelectionRange> ranges = grid->selectedRanges();
    if (ranges.isEmpty()) return {};
    // Grows from the first range to the box around them all: rows 1-2 by columns 0-1 together with
    // the cell at row 4, column 3 give rows 1-4 by columns 0-3, and row 3 becomes three bare tabs.
    CellRectangle cells{ranges.first().topRow(), ranges.first().leftColumn(), ranges.first().bottomRow(),
                        ranges.first().rightColumn()};
    for (const QTableWidgetSelectionRange& range : ranges) {
        cells.top = std::min(cells.top, range.topRow());
        cells.left = std::min(cells.left, range.leftColumn());
        cells.bottom = std::max(cells.bottom, range.bottomRow());
        cells.right = std::max(cells.right, range.rightColumn());
    }
    return rectangleText(grid, cells, true);
}

QString allCellsText(const QTableWidget* grid)
{
    // A grid with three rows and no columns would otherwise give two bare line breaks, which would
    // replace the clipboard.
    if (grid->rowCount() == 0 || grid->columnCount() == 0) return {};
    return rectangleText(grid, {0, 0, grid->rowCount() - 1, grid->columnCount() - 1}, false);
}

void offerCellCopy(QTableWidget* grid)
{
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setFocusPolicy(Qt::ClickFocus);
    // The context menu lists the actions in the order they are added here.
    addCopyAction(grid, CopyActionName, CopyText, QKeySequence::Copy,
                  [grid] { copyToClipboard(selectedCellsText(grid)); });
    addCopyAction(grid, SelectAllActionName, SelectAllText, QKeySequence::SelectAll, [grid] { grid->selectAll(); });
    addCopyAction(grid, CopyAllActionName, CopyAllText, QKeySequence(),
                  [grid] { copyToClipboard(allCellsText(grid)); });
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
}

namespace {

QString rowText(const QAbstractItemModel* model, int row)
{
    QStringList fields;
    for (int column = 0; column < model->columnCount(); ++column)
        fields << model->index(row, column).data(Qt::DisplayRole).toString();
    return fields.join(QLatin1Char('\t'));
}

}  // namespace

QString selectedRowsText(const QTableView* table)
{
    QModelIndexList rows = table->selectionModel()->selectedRows();
    // selectedRows() need not follow the table's order: row 5 selected before row 2 must still be
    // copied after it.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList lines;
    for (const QModelIndex& row : rows) lines << rowText(table->model(), row.row());
    return lines.join(QLatin1Char('\n'));
}

QString allRowsText(const QTableView* table)
{
    const QAbstractItemModel* model = table->model();
    // Headings alone are not copied: without rows the text is empty and the clipboard keeps what
    // it had.
    if (model->rowCount() == 0) return {};
    QStringList headings;
    for (int column = 0; column < model->columnCount(); ++column)
        headings << model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    QString text = headings.join(QLatin1Char('\t'));
    for (int row = 0; row < model->rowCount(); ++row) text += QLatin1Char('\n') + rowText(model, row);
    return text;
}

void offerRowCopy(QTableView* table)
{
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    addCopyAction(table, CopyActionName, CopyText, QKeySequence::Copy,
                  [table] { copyToClipboard(selectedRowsText(table)); });
    addCopyAction(table, SelectAllActionName, SelectAllText, QKeySequence::SelectAll, [table] { table->selectAll(); });
    addCopyAction(table, CopyAllActionName, CopyAllText, QKeySequence(),
                  [table] { copyToClipboard(allRowsText(table)); });
    table->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void offerTextCopy(QPlainTextEdit* memo)
{
    offerMemoCopy(memo);
}

void offerTextCopy(QTextEdit* memo)
{
    offerMemoCopy(memo);
}

}  // namespace form
