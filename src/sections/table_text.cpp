/*
 * Converts between tab-separated text and a table's rows. On the way in, the first line decides
 * which input column each cell fills, by its headings if it has any and by position if not. On the
 * way out, a row is its typed cells, its figures and a remark, in the same order as the headings,
 * so the two must be changed together.
 */
#include "table_text.h"

#include <algorithm>

namespace sections {

namespace {

// The match is exact after trimming, and the first column that fits wins.
int columnNamed(const TableDefinition& definition, std::string_view cell)
{
    const std::string_view name = trimmedCell(cell);
    for (std::size_t column = 0; column < definition.inputColumns.size(); ++column) {
        const Column& candidate = definition.inputColumns[column];
        // Without the test for an empty name, a blank cell would match a column that has an empty
        // heading or name.
        if (!name.empty() && (name == candidate.heading || name == candidate.name)) return static_cast<int>(column);
    }
    return -1;
}

// For each cell of the heading line, the input column it fills, or -1;
// nothing when no cell names an input column.
std::optional<std::vector<int>> headingColumns(const TableDefinition& definition, const std::vector<std::string>& line)
{
    std::vector<int> columns;
    bool named = false;
    for (const std::string& cell : line) {
        columns.push_back(columnNamed(definition, cell));
        // One known name is enough to make the line a heading line; its other cells then get -1
        // and their columns are skipped.
        named = named || columns.back() >= 0;
    }
    if (!named) return std::nullopt;
    return columns;
}

}  // namespace

std::vector<std::vector<std::string>> inputRows(const TableDefinition& definition, std::string_view text)
{
    TsvRows lines = readTsv(text);
    std::vector<int> columns;
    for (std::size_t column = 0; column < definition.inputColumns.size(); ++column)
        columns.push_back(static_cast<int>(column));
    std::size_t first = 0;
    if (!lines.empty()) {
        if (std::optional<std::vector<int>> named = headingColumns(definition, lines.front())) {
            // Entry i is the input column that cell i fills. With input columns A, B, C and the
            // headings "C", "other", "A" it is 2, -1, 0, so the cells x, y, z become the row z,
            // empty, x.
            columns = std::move(*named);
            first = 1;
        }
    }
    std::vector<std::vector<std::string>> rows;
    for (std::size_t line = first; line < lines.size(); ++line) {
        // Blank lines leave no gap, so a row's index counts filled lines and not lines of the
        // text.
        if (blankCells(lines[line])) continue;
        // The row starts at full width with empty cells, so a short line or a column without a
        // heading reads as empty. Cells beyond the known columns are dropped, and if two headings
        // name one column the later cell stays.
        std::vector<std::string> row(definition.inputColumns.size());
        for (std::size_t cell = 0; cell < lines[line].size() && cell < columns.size(); ++cell) {
            if (columns[cell] >= 0) row[static_cast<std::size_t>(columns[cell])] = std::move(lines[line][cell]);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

bool isHeadingLine(const TableDefinition& definition, const std::vector<std::string>& line)
{
    // The same test as in inputRows, so both agree on whether the first line is a heading.
    return headingColumns(definition, line).has_value();
}

std::vector<std::string> tableHeadings(const TableDefinition& definition)
{
    std::vector<std::string> headings;
    for (const Column& column : definition.inputColumns) headings.emplace_back(column.heading);
    for (const Column& column : definition.resultColumns) headings.emplace_back(column.heading);
    headings.emplace_back(RemarkHeading);
    return headings;
}

std::string rowRemark(const TableDefinition& definition, const TableResult& result, std::size_t row)
{
    std::string remark;
    for (const RowProblem& problem : result.problems) {
        if (problem.row != static_cast<int>(row)) continue;
        if (!remark.empty()) remark += "；";
        remark += problemText(definition, problem);
    }
    // The mark shows only when the row has no problem. The bound is checked because the result may
    // hold fewer rows than the input.
    if (remark.empty() && row < result.rows.size()) remark = result.rows[row].mark;
    return remark;
}

std::vector<std::string> tableRow(const TableDefinition& definition, const TableInput& input,
                                  const TableResult& result, std::size_t row)
{
    std::vector<std::string> cells = input.rows[row];
    // Pads or cuts the typed cells to the input columns, so the figures start at a fixed place:
    // with 5 input and 3 result columns they fill 5 to 7 and the remark is cell 8.
    cells.resize(definition.inputColumns.size());
    for (std::size_t column = 0; column < definition.resultColumns.size(); ++column) {
        const bool computed = row < result.rows.size() && column < result.rows[row].cells.size();
        // A figure that was not computed still takes an empty cell, which keeps the remark in the
        // last column.
        cells.push_back(computed ? result.rows[row].cells[column].text : std::string());
    }
    cells.push_back(rowRemark(definition, result, row));
    return cells;
}

TsvRows tableTsv(const TableDefinition& definition, const TableInput& input, const TableResult& result)
{
    TsvRows rows{tableHeadings(definition)};
    for (std::size_t row = 0; row < input.rows.size(); ++row) rows.push_back(tableRow(definition, input, result, row));
    return rows;
}

std::vector<std::string> totalLines(const TableResult& result)
{
    std::vector<std::string> lines;
    if (result.headerProblem) lines.push_back(*result.headerProblem);
    for (const Total& total : result.totals) lines.push_back(total.caption + " " + total.substituted);
    // With a header problem this line is left out, since that problem already opens the list.
    if (!result.complete() && !result.headerProblem) lines.emplace_back(IncompleteTotals);
    return lines;
}

}  // namespace sections
