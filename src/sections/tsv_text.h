#pragma once

#include <string>
#include <string_view>
#include <vector>

// Tab-separated text, as a spreadsheet copies a block of cells and as a
// table file holds its rows: a line per row, a tab between cells. Line ends
// may be LF or CR LF; a cell a spreadsheet quoted (because it holds a tab,
// a line break or a quote) is read without its quotes.
namespace sections {

using TsvRows = std::vector<std::vector<std::string>>;

// The rows of a text; a last line without cells (the text's own ending) is
// not a row.
TsvRows readTsv(std::string_view text);

// A cell without the blanks (and tabs) around it.
std::string_view trimmedCell(std::string_view cell);
// Whether every cell of a row holds nothing but blanks: no row at all.
bool blankCells(const std::vector<std::string>& cells);

// The rows as text, each line ended by a line feed; a cell that holds a
// tab, a line break or a quote is quoted, so that it reads back as it was.
std::string writeTsv(const TsvRows& rows);

}  // namespace sections
