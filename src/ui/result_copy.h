#pragma once

#include <QString>

class QPlainTextEdit;
class QTableView;
class QTableWidget;
class QTextEdit;

// Copying results out of the window. A grid copies cells as tab-separated
// rows with line breaks, the form a spreadsheet pastes into cells; a memo
// copies its selected text. Both offer Ctrl+C and a context menu with
// "复制" and "全选", a grid also "复制整表".
namespace form {

// The rectangle that encloses the grid's selected cells, a row a line and a
// tab between cells; a cell never written is an empty field. Empty when
// nothing is selected.
QString selectedCellsText(const QTableWidget* grid);
// Every cell of the grid, in the same form.
QString allCellsText(const QTableWidget* grid);

// Lets the user select cells, without editing them, and copy them. The
// grid looks as before until the user selects: it takes the focus only
// from a click, so the tab order is unchanged.
void offerCellCopy(QTableWidget* grid);
// A table of records (one per row, the headings in its header): "复制" and
// Ctrl+C copy the selected rows, "全选" selects them all, "复制整表" copies the
// headings and every row, each row a line with tabs between its fields.
void offerRowCopy(QTableView* table);
QString selectedRowsText(const QTableView* table);
QString allRowsText(const QTableView* table);

// A read-only memo gets the menu "复制", "全选"; an editable one keeps
// Qt's edit menu, which holds both among cut and paste. Ctrl+C is the
// memo's own.
void offerTextCopy(QPlainTextEdit* memo);
void offerTextCopy(QTextEdit* memo);

// The object names of the copy actions, for finding them under a control.
inline constexpr char CopyActionName[] = "copySelection";
inline constexpr char SelectAllActionName[] = "selectAll";
inline constexpr char CopyAllActionName[] = "copyWholeGrid";

}  // namespace form
