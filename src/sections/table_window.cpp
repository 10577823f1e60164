/*
 * Shows a table definition as a window with header controls, a grid and a line of totals, and
 * recomputes the whole table at an edit. The typed input lives in the widgets: input() reads it
 * out, the definition computes result_ from it, and recompute() writes figures, remarks and tints
 * back into the grid. setInput() goes the other way and serves start-up, moving and pasting. While
 * the window writes to the grid itself, filling_ is set so that these changes are not taken for
 * typing. The signal edited() is sent by the handlers of user actions, not by setInput() or
 * recompute().
 */
#include "table_window.h"

#include "table_text.h"
#include "tsv_text.h"

#include "ui/box_number.h"
#include "ui/result_copy.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace {

using sections::HeaderField;

// Rows kept blank below the last one typed, for typing the next section.
constexpr int BlankRowsBelow = 5;
// Grey is for cells the window fills, red for an input cell at fault, yellow for the remark of a
// row that carries a mark.
const QColor ComputedColour(0xf0, 0xf0, 0xf0);
const QColor ProblemColour(0xff, 0xd8, 0xd8);
const QColor MarkColour(0xff, 0xf0, 0xc0);

QString qText(std::string_view text)
{
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TableWindow::TableWindow(sections::SharedDefinition definition, QWidget* parent)
    : QWidget(parent, Qt::Window), definition_(std::move(definition))
{
    const std::string key(definition_->key);
    setObjectName(QString::fromStdString(key));
    setWindowTitle(qText(definition_->title));
    // Also the index of the first computed column; the grid's handlers and setCellText tell typed
    // cells from computed ones by it.
    inputColumns_ = static_cast<int>(definition_->inputColumns.size());
    auto* layout = new QVBoxLayout(this);
    auto* form = new QHBoxLayout;
    buildHeader(form);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buildButtons(buttons);
    layout->addLayout(buttons);
    buildGrid();
    layout->addWidget(Grid, 1);
    Totals = new QLabel(this);
    Totals->setObjectName(QStringLiteral("Totals"));
    Totals->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Totals->setWordWrap(true);
    layout->addWidget(Totals);
    // Comes after all the building, as it writes to the header controls and the grid and, through
    // recompute(), to Totals.
    setInput(sections::startUpInput(*definition_));
    resize(1100, 640);
}

// Each group of fields in a box of its own, a field a line (caption, box,
// note), the boxes side by side; the notes beside the fields of their group.
void TableWindow::buildHeader(QHBoxLayout* form)
{
    // Boxes in the order their titles first appear. A later field with a known title joins the
    // existing box, even when fields of other groups stand between them.
    std::vector<std::pair<std::string_view, QGridLayout*>> groups;
    const auto groupLayout = [&](std::string_view title) {
        for (const auto& [name, layout] : groups) {
            if (name == title) return layout;
        }
        auto* box = new QGroupBox(qText(title), this);
        auto* layout = new QGridLayout(box);
        form->addWidget(box, 0, Qt::AlignTop);
        groups.emplace_back(title, layout);
        return layout;
    };
    for (std::size_t field = 0; field < definition_->header.size(); ++field) {
        const HeaderField& described = definition_->header[field];
        QGridLayout* group = groupLayout(described.group);
        const int line = group->rowCount();
        // A switch has no label of its own because its check box shows the caption.
        if (described.kind != command::OptionKind::Switch) group->addWidget(new QLabel(qText(described.caption), this), line, 0);
        group->addWidget(headerControl(field), line, 1);
        if (!described.note.empty()) group->addWidget(new QLabel(qText(described.note), this), line, 2);
    }
    QStringList notes;
    for (const std::string& note : definition_->headerNotes) notes << QString::fromStdString(note);
    if (!notes.isEmpty()) {
        auto* beside = new QLabel(notes.join(QLatin1Char('\n')), this);
        beside->setObjectName(QStringLiteral("HeaderNotes"));
        beside->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QGridLayout* group = groupLayout(definition_->notesGroup);
        // The notes stand in column 3, right of caption, control and note, and span every line of
        // the group. They are placed after the loop over the fields, when the row count is final.
        group->addWidget(beside, 0, 3, std::max(group->rowCount(), 1), 1);
    }
    form->addStretch(1);
}

// Creates the control of one field and appends it to header_. It has to be called once for each
// field in the header's order, because the other methods use the field's index for header_ too.
// Which of box, check and selector is set later tells how the value is read and written.
QWidget* TableWindow::headerControl(std::size_t field)
{
    const HeaderField& described = definition_->header[field];
    HeaderControl control;
    QWidget* widget = nullptr;
    switch (described.kind) {
    case command::OptionKind::Item:
        control.selector = new QComboBox(this);
        for (const std::string_view item : described.items) control.selector->addItem(qText(item));
        // Connected after the items are added: the first item added to an empty combo box changes
        // its current index, which would call recompute() before the grid exists.
        connect(control.selector, &QComboBox::currentIndexChanged, this, [this] { recompute(); emit edited(); });
        widget = control.selector;
        break;
    case command::OptionKind::Choice:
        control.selector = new QComboBox(this);
        // The caption is what the user sees; the name goes along as the item's data, and
        // headerValue() and setHeaderValue() work with that.
        for (const command::Choice& choice : described.choices)
            control.selector->addItem(qText(choice.caption), qText(choice.name));
        connect(control.selector, &QComboBox::currentIndexChanged, this, [this] { recompute(); emit edited(); });
        widget = control.selector;
        break;
    case command::OptionKind::Switch:
        control.check = new QCheckBox(qText(described.caption), this);
        connect(control.check, &QCheckBox::toggled, this, [this] { recompute(); emit edited(); });
        widget = control.check;
        break;
    case command::OptionKind::Text:
    case command::OptionKind::Path:
        control.box = new QLineEdit(this);
        control.box->setFixedWidth(64);
        // textEdited comes only from typing, not from setText(), so putting a value in does not
        // count as an edit.
        connect(control.box, &QLineEdit::textEdited, this, [this] { recompute(); emit edited(); });
        widget = control.box;
        break;
    }
    widget->setObjectName(qText(described.name));
    control.widget = widget;
    header_.push_back(control);
    return widget;
}

void TableWindow::buildButtons(QHBoxLayout* buttons)
{
    // Takes the member pointer by reference, so the button made here is stored in the window's own
    // field.
    const auto button = [&](QPushButton*& member, const char* name, const QString& text, auto action) {
        member = new QPushButton(text, this);
        member->setObjectName(QString::fromLatin1(name));
        connect(member, &QPushButton::clicked, this, action);
        buttons->addWidget(member);
    };
    button(AddRow, "AddRow", QStringLiteral("添加行"), [this] { addRow(); });
    button(InsertRow, "InsertRow", QStringLiteral("插入行"), [this] { insertRow(); });
    button(RemoveRows, "RemoveRows", QStringLiteral("删除行"), [this] { removeRows(); });
    button(MoveUp, "MoveUp", QStringLiteral("上移"), [this] { moveRows(-1); });
    button(MoveDown, "MoveDown", QStringLiteral("下移"), [this] { moveRows(1); });
    button(Paste, "Paste", QStringLiteral("粘贴"), [this] { pasteText(QApplication::clipboard()->text()); });
    button(CopyTable, "CopyTable", QStringLiteral("复制整表"),
           [this] { QApplication::clipboard()->setText(tableText()); });
    buttons->addStretch(1);
}

void TableWindow::buildGrid()
{
    Grid = new QTableWidget(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    const std::vector<std::string> headings = sections::tableHeadings(*definition_);
    Grid->setColumnCount(static_cast<int>(headings.size()));
    for (int column = 0; column < Grid->columnCount(); ++column) {
        auto* heading = new QTableWidgetItem(QString::fromStdString(headings[static_cast<std::size_t>(column)]));
        const std::vector<sections::Column>& inputs = definition_->inputColumns;
        const std::vector<sections::Column>& results = definition_->resultColumns;
        const std::size_t at = static_cast<std::size_t>(column);
        // The grid's columns are the inputs, then the results, then the remark. With 5 inputs and
        // 3 results, column 6 takes the hint of result 1, and column 8, the remark, gets none. The
        // subtraction runs only when at has passed the inputs, so it cannot wrap below zero.
        if (at < inputs.size()) heading->setToolTip(qText(inputs[at].hint));
        else if (at - inputs.size() < results.size()) heading->setToolTip(qText(results[at - inputs.size()].hint));
        Grid->setHorizontalHeaderItem(column, heading);
    }
    // Widths fitted to the texts when a table is put in, not at every edit:
    // fitting them scans every row.
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->verticalHeader()->setDefaultSectionSize(22);
    Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(Grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // The window's own writes raise itemChanged as well. Without this test, recompute() would
        // set off itself through the cells it fills.
        if (filling_ || item->column() >= inputColumns_) return;
        recompute();
        emit edited();
    });
    auto* paste = new QAction(QStringLiteral("粘贴"), Grid);
    paste->setShortcut(QKeySequence::Paste);
    // The paste key belongs to the grid and its children only, so a text box in the header keeps
    // its own paste.
    paste->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(paste, &QAction::triggered, this, [this] { pasteText(QApplication::clipboard()->text()); });
    Grid->addAction(paste);
    form::offerCellCopy(Grid);
    Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
}

// Gives the value as the word setHeaderValue() takes back: the text of a box, "yes" or "no" for a
// switch, the index for an item (the third gives "2") and the name for a choice.
std::string TableWindow::headerValue(std::size_t field) const
{
    const HeaderControl& control = header_[field];
    const HeaderField& described = definition_->header[field];
    if (control.box) return control.box->text().toStdString();
    if (control.check) return control.check->isChecked() ? "yes" : "no";
    if (described.kind == command::OptionKind::Item) return std::to_string(control.selector->currentIndex());
    return control.selector->currentData().toString().toStdString();
}

// A word that cannot be resolved unchecks a switch and leaves a selector with nothing chosen,
// index -1; it does not keep the former value.
void TableWindow::setHeaderValue(std::size_t field, const std::string& word)
{
    const HeaderControl& control = header_[field];
    const HeaderField& described = definition_->header[field];
    if (control.box) {
        control.box->setText(QString::fromStdString(word));
    } else if (control.check) {
        control.check->setChecked(command::switchWord(word).value_or(false));
    } else if (described.kind == command::OptionKind::Item) {
        control.selector->setCurrentIndex(command::itemByIndexOrText(word, described.items).value_or(-1));
    } else {
        control.selector->setCurrentIndex(control.selector->findData(QString::fromStdString(word)));
    }
}

std::vector<std::string> TableWindow::rowCells(int row) const
{
    std::vector<std::string> cells;
    for (int column = 0; column < inputColumns_; ++column) {
        // A cell that was never written has no item and reads as empty.
        const QTableWidgetItem* item = Grid->item(row, column);
        cells.push_back(item ? item->text().toStdString() : std::string());
    }
    return cells;
}

// Writes every input cell of the row, empty where cells is too short, so no text of an earlier
// table remains. Surplus cells are ignored.
void TableWindow::setRowCells(int row, const std::vector<std::string>& cells)
{
    for (int column = 0; column < inputColumns_; ++column) {
        const std::size_t at = static_cast<std::size_t>(column);
        setCellText(row, column, at < cells.size() ? QString::fromStdString(cells[at]) : QString());
    }
}

// Creates the cell's item when it is first needed and hands it to the grid, which owns it from
// then on.
void TableWindow::setCellText(int row, int column, const QString& text)
{
    QTableWidgetItem* item = Grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        if (column >= inputColumns_) {
            // Leaves out the editable flag, so figures and remarks can be selected but not typed
            // over.
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            item->setBackground(ComputedColour);
        }
        Grid->setItem(row, column, item);
    }
    // An unchanged text is not set again, which spares a change notice for each cell that stays
    // the same.
    if (item->text() != text) item->setText(text);
}

sections::TableInput TableWindow::input() const
{
    sections::TableInput input;
    for (std::size_t field = 0; field < header_.size(); ++field) input.header.push_back(headerValue(field));
    // Only the blank rows at the end are dropped. Blank rows between filled ones stay, so row n of
    // the input, and of a problem reported for it, is row n of the grid.
    for (int row = 0; row < Grid->rowCount(); ++row) input.rows.push_back(rowCells(row));
    while (!input.rows.empty() && sections::blankCells(input.rows.back())) input.rows.pop_back();
    input.decimalSeparator = regionalDecimalSeparator().toStdString();
    return input;
}

// Replaces the header values and all rows, then computes once at the end. It does not send
// edited(); a caller acting for the user does that itself.
void TableWindow::setInput(const sections::TableInput& input)
{
    filling_ = true;
    // A header with fewer values than there are fields leaves the remaining controls as they are.
    for (std::size_t field = 0; field < header_.size() && field < input.header.size(); ++field) {
        // Changing a selector or check box by code signals as a click does; unblocked, each would
        // recompute a half-filled table and send edited().
        const QSignalBlocker blocker(header_[field].widget);
        setHeaderValue(field, input.header[field]);
    }
    Grid->setRowCount(static_cast<int>(input.rows.size()));
    for (int row = 0; row < Grid->rowCount(); ++row) setRowCells(row, input.rows[static_cast<std::size_t>(row)]);
    filling_ = false;
    recompute();
    // After recompute(), so that the widths also take in the new figures and remarks.
    Grid->resizeColumnsToContents();
}

// Finds the end of the filled rows and adds rows below it; it never removes any. With 3 filled
// rows in a grid of 6 it grows to 8, while a grid of 10 stays as it is.
void TableWindow::ensureBlankRows()
{
    int last = Grid->rowCount();
    while (last > 0 && sections::blankCells(rowCells(last - 1))) --last;
    if (Grid->rowCount() < last + BlankRowsBelow) Grid->setRowCount(last + BlankRowsBelow);
}

// Reads the widgets, computes the whole table and shows the result. It ends with filling_ false
// whatever it was before, so callers finish their own filling first.
void TableWindow::recompute()
{
    const sections::TableInput typed = input();
    result_ = definition_->compute(typed);
    filling_ = true;
    // Done before the model's signals are blocked, because the view has to hear of new rows to lay
    // them out.
    ensureBlankRows();
    {
        // The grid's view is told once, below, rather than cell by cell: a
        // table of 2,000 rows changes tens of thousands of cells at an edit.
        const QSignalBlocker quiet(Grid->model());
        showResult(typed);
        showProblems();
    }
    // The view was told nothing of the changed cells, so it is made to repaint what is visible.
    Grid->viewport()->update();
    filling_ = false;
    QStringList totals;
    for (const std::string& line : sections::totalLines(result_)) totals << QString::fromStdString(line);
    Totals->setText(totals.join(QLatin1Char('\n')));
}

// Goes through every row of the grid, not only the typed ones, so that figures and remarks are
// cleared from rows that have since become blank.
void TableWindow::showResult(const sections::TableInput& input)
{
    const int results = static_cast<int>(definition_->resultColumns.size());
    for (int row = 0; row < Grid->rowCount(); ++row) {
        const std::size_t at = static_cast<std::size_t>(row);
        const bool typed = at < input.rows.size();
        for (int column = 0; column < results; ++column) {
            // A figure is missing when the row lies past the input or the result, or when the
            // result row has fewer cells than columns; the cell is then emptied.
            const bool computed = typed && at < result_.rows.size() &&
                                  static_cast<std::size_t>(column) < result_.rows[at].cells.size();
            setCellText(row, inputColumns_ + column,
                        computed ? QString::fromStdString(result_.rows[at].cells[static_cast<std::size_t>(column)].text)
                                 : QString());
        }
        const QString remark = typed ? QString::fromStdString(sections::rowRemark(*definition_, result_, at)) : QString();
        setCellText(row, inputColumns_ + results, remark);
        // The item exists by now, since setCellText() has just made it if it was missing.
        QTableWidgetItem* remarkItem = Grid->item(row, inputColumns_ + results);
        remarkItem->setToolTip(remark);
        const bool marked = typed && at < result_.rows.size() && !result_.rows[at].mark.empty();
        // Set on every pass, so the tint goes away once the row has lost its mark.
        remarkItem->setBackground(marked ? MarkColour : ComputedColour);
    }
}

// Each cell at fault tinted, its reason in its tooltip; every other input
// cell plain.
void TableWindow::showProblems()
{
    // The cells tinted in the first loop, which the second loop must leave alone when it resets
    // the others.
    std::set<std::pair<int, int>> atFault;
    for (const sections::RowProblem& problem : result_.problems) {
        // A problem with a negative column belongs to no single cell and is shown on the row's
        // first one.
        const int column = std::max(problem.column, 0);
        if (problem.row >= Grid->rowCount()) continue;
        atFault.insert({problem.row, column});
        // Writes back the text the cell already has, only to make sure that it has an item to
        // tint. If a cell has several problems, its tooltip keeps the last reason, while the
        // remark lists them all.
        setCellText(problem.row, column, Grid->item(problem.row, column) ? Grid->item(problem.row, column)->text() : QString());
        QTableWidgetItem* item = Grid->item(problem.row, column);
        item->setBackground(ProblemColour);
        item->setToolTip(QString::fromStdString(problem.reason));
    }
    for (int row = 0; row < Grid->rowCount(); ++row) {
        for (int column = 0; column < inputColumns_; ++column) {
            QTableWidgetItem* item = Grid->item(row, column);
            if (!item || atFault.count({row, column})) continue;
            if (item->background() != QBrush()) item->setBackground(QBrush());
            if (!item->toolTip().isEmpty()) item->setToolTip(QString());
        }
    }
}

// The selection lists cells, so the set reduces it to rows, each once and ascending: cells in rows
// 4, 2 and 2 give 2, 4. Without a selection the current row counts, and without that the list is
// empty. removeRows() and moveRows() rely on the ascending order.
std::vector<int> TableWindow::selectedRows() const
{
    std::set<int> rows;
    for (const QModelIndex& index : Grid->selectionModel()->selectedIndexes()) rows.insert(index.row());
    if (rows.empty() && Grid->currentRow() >= 0) rows.insert(Grid->currentRow());
    return {rows.begin(), rows.end()};
}

// Goes to the first row below the last filled one, not to the end of the grid: with 3 filled rows,
// row index 3 becomes current. The grid grows only if that row does not exist yet. The input stays
// the same, so nothing is recomputed and edited() is not sent.
void TableWindow::addRow()
{
    sections::TableInput typed = input();
    typed.rows.emplace_back(static_cast<std::size_t>(inputColumns_));
    filling_ = true;
    Grid->setRowCount(std::max(Grid->rowCount(), static_cast<int>(typed.rows.size())));
    filling_ = false;
    Grid->setCurrentCell(static_cast<int>(typed.rows.size()) - 1, 0);
}

void TableWindow::insertRow()
{
    // The new row goes above the current one, or to the top when no cell is current, where
    // currentRow() is -1.
    const int at = std::max(Grid->currentRow(), 0);
    filling_ = true;
    Grid->insertRow(at);
    filling_ = false;
    recompute();
    Grid->setCurrentCell(at, 0);
    emit edited();
}

void TableWindow::removeRows()
{
    const std::vector<int> rows = selectedRows();
    filling_ = true;
    // From the bottom up, since removing a row shifts those below it: of rows 2 and 4, removing 2
    // first would turn 4 into 3.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) Grid->removeRow(*row);
    filling_ = false;
    recompute();
    emit edited();
}

// Moves the selected rows by rebuilding the list of rows and putting it back with setInput(), so
// the figures follow from a fresh computation.
void TableWindow::moveRows(int steps)
{
    const std::vector<int> rows = selectedRows();
    if (rows.empty()) return;
    sections::TableInput typed = input();
    // input() has dropped the blank rows at the end, but they can be selected or moved into, so
    // the list is brought back to the grid's height.
    typed.rows.resize(static_cast<std::size_t>(Grid->rowCount()));
    const int first = rows.front() + steps;
    const int last = rows.back() + steps;
    // A move past either edge is refused as a whole, before anything is changed.
    if (first < 0 || last >= static_cast<int>(typed.rows.size())) return;
    // The rows selected move together, the row they pass moves to the other side.
    std::vector<std::vector<std::string>> moved;
    for (const int row : rows) moved.push_back(typed.rows[static_cast<std::size_t>(row)]);
    // The copies are taken before this, and erasing from the bottom keeps the smaller indices
    // valid.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) typed.rows.erase(typed.rows.begin() + *row);
    // In A, B, C, D with B and C selected, A and D remain; moving up inserts at 0 and gives B, C,
    // A, D, moving down inserts at 2 and gives A, D, B, C. Rows selected apart from each other
    // come out as one block.
    typed.rows.insert(typed.rows.begin() + first, moved.begin(), moved.end());
    setInput(typed);
    Grid->clearSelection();
    for (int row = first; row <= first + static_cast<int>(moved.size()) - 1; ++row) Grid->selectRow(row);
    // NoUpdate moves the current cell without touching the selection.
    Grid->setCurrentCell(first, Grid->currentColumn() < 0 ? 0 : Grid->currentColumn(),
                         QItemSelectionModel::NoUpdate);
    emit edited();
}

// Writes a copied block over the rows from the current one down, adding rows if it reaches past
// the last. A block with a heading line is placed by column names, any other from the current cell
// rightwards.
void TableWindow::pasteText(const QString& text)
{
    const std::string pasted = text.toStdString();
    const int startRow = std::max(Grid->currentRow(), 0);
    sections::TableInput typed = input();
    std::vector<std::vector<std::string>> block;
    int startColumn = 0;
    const sections::TsvRows lines = sections::readTsv(pasted);
    const bool headed = !lines.empty() && sections::isHeadingLine(*definition_, lines.front());
    if (headed) {
        // These rows have the full width, so such a paste writes every input column, with empty
        // text in those the headings do not name.
        block = sections::inputRows(*definition_, pasted);
    } else {
        // A current cell in a computed column counts as the last input column, and no current cell
        // as the first: with 5 input columns, 7 becomes 4 and -1 becomes 0.
        startColumn = std::clamp(Grid->currentColumn(), 0, inputColumns_ - 1);
        // Taken line by line, so blank lines within the block keep their place, unlike in
        // inputRows().
        block = lines;
    }
    if (typed.rows.size() < static_cast<std::size_t>(startRow) + block.size())
        typed.rows.resize(static_cast<std::size_t>(startRow) + block.size());
    for (std::size_t line = 0; line < block.size(); ++line) {
        std::vector<std::string>& row = typed.rows[static_cast<std::size_t>(startRow) + line];
        row.resize(static_cast<std::size_t>(inputColumns_));
        for (std::size_t cell = 0; cell < block[line].size(); ++cell) {
            const std::size_t column = static_cast<std::size_t>(startColumn) + cell;
            // Cells past the last input column are dropped: four cells pasted at column 3 of 5
            // fill columns 3 and 4, and the other two are lost.
            if (column < row.size()) row[column] = block[line][cell];
        }
    }
    setInput(typed);
    emit edited();
}

void TableWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The event comes both when the window becomes active and when it ceases to be, and only the
    // former is announced.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) emit activated();
}

// Pairs the input as it stands with the result of the last recompute(); they belong together
// because the edit handlers recompute at once.
QString TableWindow::tableText() const
{
    return QString::fromStdString(sections::writeTsv(sections::tableTsv(*definition_, input(), result_)));
}
