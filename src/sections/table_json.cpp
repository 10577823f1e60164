/*
 * Turns a table's input and result into one JSON object. tableJson writes the header, totals and
 * problems itself and calls rowJson once per input row, so a row that was not computed still
 * appears with its typed cells. A numeric figure goes out twice, its value under the name and its
 * shown text under the name with "Text" added. The keys remark, headerProblem and problems are
 * there only when there is something to report.
 */
#include "table_json.h"

#include "table_text.h"

namespace sections {

namespace {

using command::Json;

Json rowJson(const TableDefinition& definition, const TableInput& input, const TableResult& result, std::size_t row)
{
    Json entry = Json::object();
    for (std::size_t column = 0; column < definition.inputColumns.size(); ++column) {
        // A row may be shorter than the input columns; its absent cells become empty strings, so
        // each input column has its key in every entry.
        const std::vector<std::string>& cells = input.rows[row];
        entry[std::string(definition.inputColumns[column].name)] = column < cells.size() ? cells[column] : "";
    }
    if (row < result.rows.size()) {
        const ResultRow& computed = result.rows[row];
        for (std::size_t column = 0; column < computed.cells.size() && column < definition.resultColumns.size();
             ++column) {
            const std::string name(definition.resultColumns[column].name);
            // A figure without a value leaves out the plain name and gives only the text key.
            if (computed.cells[column].value) entry[name] = *computed.cells[column].value;
            entry[name + "Text"] = computed.cells[column].text;
        }
    }
    const std::string remark = rowRemark(definition, result, row);
    if (!remark.empty()) entry["remark"] = remark;
    return entry;
}

}  // namespace

Json tableJson(const TableDefinition& definition, const TableInput& input, const TableResult& result)
{
    Json json = Json::object();
    Json header = Json::object();
    for (std::size_t index = 0; index < definition.header.size() && index < input.header.size(); ++index)
        header[std::string(definition.header[index].name)] = input.header[index];
    json["header"] = std::move(header);
    Json rows = Json::array();
    for (std::size_t row = 0; row < input.rows.size(); ++row) rows.push_back(rowJson(definition, input, result, row));
    json["rows"] = std::move(rows);
    Json totals = Json::object();
    for (const Total& total : result.totals) {
        totals[total.name] = total.value;
        totals[total.name + "Text"] = total.text;
    }
    json["totals"] = std::move(totals);
    json["complete"] = result.complete();
    if (result.headerProblem) json["headerProblem"] = *result.headerProblem;
    Json problems = Json::array();
    for (const RowProblem& problem : result.problems) {
        // Rows are counted from 1 here though RowProblem counts from 0, so row 0 is written as 1;
        // column -1 becomes an empty name.
        problems.push_back({{"row", problem.row + 1},
                            {"column", problem.column >= 0
                                           ? std::string(definition.inputColumns[static_cast<std::size_t>(problem.column)].name)
                                           : std::string()},
                            {"reason", problem.reason}});
    }
    if (!problems.empty()) json["problems"] = std::move(problems);
    return json;
}

}  // namespace sections
