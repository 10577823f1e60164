#pragma once

#include "book/core/book_document.h"
#include "command/sub_command.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A design table: rows that each stand for one section of a pipe, computed
// together under the values of a header (the pipe material, the allowance
// for local losses, ...), with totals below. Each table folder describes
// its table once as a TableDefinition; the grid window, hydrocalc's
// sub-command, the project and the calculation book are all built from that
// description. Plain C++, no Qt.
namespace sections {

// A header value: a box, a selector, a check box or a group of radio
// buttons, kept as the word the command-line option takes (a box's text as
// typed, an item index, "yes"/"no", a button's name).
struct HeaderField {
    std::string_view name;     // the option's name: "material", "local-loss"
    std::string_view caption;  // as the window shows it: "局部损失占沿程损失(%)"
    command::OptionKind kind = command::OptionKind::Text;
    std::string defaultValue;  // the window's start-up value, as the option's word
    std::vector<std::string_view> items;   // Item: the selector's items
    std::vector<command::Choice> choices;  // Choice: the buttons
    std::string_view note;   // shown beside the field
    std::string_view group;  // the window groups fields of one group in a box of that title
};

// A column the user fills.
struct Column {
    std::string_view name;     // for JSON and as an alternative heading in a file: "length"
    std::string_view heading;  // the grid's heading: "管长L(m)"
    std::string_view hint;     // the heading's tooltip: what to type
    bool inBook = true;        // an input column the book's narrow page can do without: false
};

// A table's input: the header's values by field and the rows' cells by
// input column, every one as typed.
struct TableInput {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    std::string decimalSeparator = ".";
};

// Why a row was left uncomputed: its place (from 0), the input column at
// fault (-1 where the row as a whole is), and the reason.
struct RowProblem {
    int row = 0;
    int column = -1;
    std::string reason;
};

// One computed figure of a row: its text as shown, and its value where it
// is a number.
struct ResultCell {
    std::string text;
    std::optional<double> value;
};

struct ResultRow {
    std::vector<ResultCell> cells;  // by result column; empty for a row with a problem
    std::string mark;               // a warning shown with the row ("流速超限"), or empty
};

// A symbol of a total's formula, what it stands for and its unit, as the
// book explains it.
using Symbol = book::Symbol;

// A total under the table, as a formula with its values put in.
struct Total {
    std::string name;     // for JSON: "pathLoss"
    std::string caption;  // "管路总损失"
    std::string expression;
    std::vector<Symbol> symbols;
    std::string substituted;  // the formula with its values and the result
    std::string text;         // the result as shown, with its unit
    double value = 0;
};

struct TableResult {
    std::vector<ResultRow> rows;        // one per input row
    std::vector<RowProblem> problems;   // in row order
    // How a row's figures are worked, for the book: each formula with the
    // first computed row's values put in.
    std::vector<Total> rowFormulas;
    std::vector<Total> totals;          // empty when a header value cannot be read
    // A header value that cannot be read: nothing is computed.
    std::optional<std::string> headerProblem;

    // Totals over a table with a problem leave out what it could not compute.
    bool complete() const { return problems.empty() && !headerProblem; }
};

struct TableDefinition {
    std::string_view key;      // its word in the project and the book: "supply-sections"
    std::string_view title;    // "给水管段水力计算表"
    std::string_view summary;  // hydrocalc's help
    std::vector<HeaderField> header;
    // Texts shown beside the header's fields of `notesGroup` (a table of
    // equivalent sizes), one per line.
    std::vector<std::string> headerNotes;
    std::string_view notesGroup;
    std::vector<Column> inputColumns;
    std::vector<Column> resultColumns;
    std::function<TableResult(const TableInput& input)> compute;
    // The one text the project window lists beside the calculation's name.
    std::function<std::string(const TableResult& result)> keyResult;
    // Rows the window starts with (an example to type over), by input column.
    std::vector<std::vector<std::string>> startUpRows;
};

// The header's default values and the start-up rows.
TableInput startUpInput(const TableDefinition& definition);

// The index of a header field by its option name; -1 when there is none.
int headerIndex(const TableDefinition& definition, std::string_view name);

// A header value as the book and the help show it: an item's text, "是"/"否",
// a button's caption; a box's text as typed.
std::string shownHeaderValue(const HeaderField& field, const std::string& value);

// The option's word for a value given on the command line or in a project
// (an item by its index or text, a button by its name or caption), or what
// is wrong with it ("no item '11'").
std::variant<std::string, command::UsageProblem> headerWord(const HeaderField& field, std::string_view value);

// "第3行 管长L(m)：不是数字": a problem as the user is told it.
std::string problemText(const TableDefinition& definition, const RowProblem& problem);

}  // namespace sections
