/*
 * Converts between tab-separated text and rows of cells. Reading is a single pass over one
 * position, which quotedCell moves past a quoted cell; characters gather into a cell, cells into a
 * row, rows into the result. Writing quotes cells by the characters that reading treats specially,
 * so needsQuotes and readTsv have to change together.
 */
#include "tsv_text.h"

#include <algorithm>

namespace sections {

namespace {

bool needsQuotes(std::string_view cell)
{
    return cell.find_first_of("\t\r\n\"") != std::string_view::npos;
}

// A quoted cell from `at` (its opening quote): its text, doubled quotes read
// as one; `at` is left after the closing quote.
std::string quotedCell(std::string_view text, std::size_t& at)
{
    std::string cell;
    // Without a closing quote the cell runs to the end of the text, tabs and line breaks included.
    for (++at; at < text.size(); ++at) {
        if (text[at] != '"') {
            cell += text[at];
        } else if (at + 1 < text.size() && text[at + 1] == '"') {
            cell += '"';
            ++at;
        } else {
            ++at;
            break;
        }
    }
    return cell;
}

// A CR counts only before an LF or as the last character; elsewhere it stays in the cell. `at`
// must lie inside the text.
bool lineEndsAt(std::string_view text, std::size_t at)
{
    return text[at] == '\n' || (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] == '\n'));
}

}  // namespace

std::string_view trimmedCell(std::string_view cell)
{
    const std::size_t first = cell.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return cell.substr(first, cell.find_last_not_of(" \t") - first + 1);
}

bool blankCells(const std::vector<std::string>& cells)
{
    // A row without cells counts as blank too.
    return std::all_of(cells.begin(), cells.end(), [](const std::string& cell) { return trimmedCell(cell).empty(); });
}

TsvRows readTsv(std::string_view text)
{
    TsvRows rows;
    std::vector<std::string> row;
    std::string cell;
    bool atCellStart = true;
    std::size_t at = 0;
    while (at < text.size()) {
        if (atCellStart && text[at] == '"') {
            cell = quotedCell(text, at);
            // Text after the closing quote is appended, so "ab"c reads as abc.
            atCellStart = false;
        } else if (text[at] == '\t') {
            row.push_back(std::move(cell));
            cell.clear();
            atCellStart = true;
            ++at;
        } else if (lineEndsAt(text, at)) {
            row.push_back(std::move(cell));
            cell.clear();
            rows.push_back(std::move(row));
            row.clear();
            atCellStart = true;
            // A CR ending the text moves `at` one past its size, which the loop's `<` test
            // tolerates.
            at += text[at] == '\r' ? 2 : 1;
        } else {
            cell += text[at];
            atCellStart = false;
            ++at;
        }
    }
    // Keeps a last row that has no line end: "a\t" gives a and an empty cell.
    if (!atCellStart || !row.empty()) {
        row.push_back(std::move(cell));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string writeTsv(const TsvRows& rows)
{
    std::string text;
    for (const std::vector<std::string>& row : rows) {
        for (std::size_t column = 0; column < row.size(); ++column) {
            if (column > 0) text += '\t';
            const std::string& cell = row[column];
            if (!needsQuotes(cell)) {
                text += cell;
                continue;
            }
            text += '"';
            // The cell a"b is written as "a""b".
            for (const char c : cell) text += c == '"' ? std::string("\"\"") : std::string(1, c);
            text += '"';
        }
        text += '\n';
    }
    return text;
}

}  // namespace sections
