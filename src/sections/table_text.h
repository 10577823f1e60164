#pragma once

#include "section_table.h"
#include "tsv_text.h"

#include <string>
#include <string_view>
#include <vector>

// A table as tab-separated text: the rows a file or a spreadsheet's block
// gives, and the whole computed table written out.
namespace sections {

// The input rows of a tab-separated text, by input column. A first line
// whose cells name input columns (by heading, as the grid shows them, or by
// name) is the heading line, and its columns are taken by those names, any
// other column (the computed ones of a copied table) left aside; without
// such a line the cells are taken in the order of the input columns. Lines
// without a cell that holds more than blanks are no rows.
std::vector<std::vector<std::string>> inputRows(const TableDefinition& definition, std::string_view text);

// Whether a line of cells names input columns: a heading line.
bool isHeadingLine(const TableDefinition& definition, const std::vector<std::string>& line);

// The heading line of the whole table: the input columns, the computed
// ones and 备注.
std::vector<std::string> tableHeadings(const TableDefinition& definition);

// A row of the whole table: its cells as typed, its figures, and its mark
// or the reason it was not computed.
std::vector<std::string> tableRow(const TableDefinition& definition, const TableInput& input,
                                  const TableResult& result, std::size_t row);

// The reasons of a row's problems, or its mark, for the 备注 column.
std::string rowRemark(const TableDefinition& definition, const TableResult& result, std::size_t row);

// The heading line and every row of the whole table.
TsvRows tableTsv(const TableDefinition& definition, const TableInput& input, const TableResult& result);

// "管路总损失 Σh = 12.345 kPa", or, for a table with a problem, that its
// totals leave rows out.
std::vector<std::string> totalLines(const TableResult& result);

inline constexpr std::string_view RemarkHeading = "备注";
inline constexpr std::string_view IncompleteTotals = "合计不完整：有的行未能计算，合计未计入这些行";

}  // namespace sections
