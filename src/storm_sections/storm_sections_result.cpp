/*
 * Connects the typed table with the calculation: texts become a header and rows of cells, and the
 * finished sections become texts and numbers for the result columns. A header that cannot be read
 * or fails its check ends the work before any section is computed, with the reason in
 * headerProblem. Otherwise each section lands on the grid row it came from, either as results or
 * as a problem, and the formulas and totals are written from the same table.
 */
#include "storm_sections_table.h"

#include "storm_sections_calculation.h"
#include "storm_sections_formulas.h"
#include "storm_sections_texts.h"

#include "numeric/number_text.h"

#include <variant>

namespace storm_sections {

namespace {

using sections::ResultCell;
using sections::ResultRow;
using sections::TableInput;
using sections::TableResult;

// The header's numbers, or what is wrong with the first that cannot be read.
std::variant<StormSectionsHeader, std::string> readHeader(const TableInput& input)
{
    const sections::TableDefinition definition = tableDefinition();
    StormSectionsHeader header;
    // Values are matched to the definition's header fields by position alone, so a field added to
    // one list must be added at the same place in the other.
    std::vector<double*> fields{&header.A1,        &header.C,         &header.b,
                                &header.n,         &header.P,         &header.psi,
                                &header.inletTime, &header.flowTimeFactor, &header.minVelocity};
    for (double& slope : header.minSlope) fields.push_back(&slope);
    fields.push_back(&header.minCover);
    for (std::size_t field = 0; field < fields.size(); ++field) {
        // An input with fewer header values than fields takes the definition's default for the
        // rest.
        const std::string text = field < input.header.size() ? input.header[field] : definition.header[field].defaultValue;
        const std::optional<double> value = numeric::guardedTextToFloat(text, input.decimalSeparator);
        if (!value) return std::string(definition.header[field].caption) + "：不是数字“" + text + "”";
        *fields[field] = *value;
    }
    return header;
}

std::vector<SectionCells> sectionCells(const TableInput& input)
{
    // One entry for each grid row, blank ones included, so that a section's row number also
    // indexes the result. Short rows leave their last cells empty, and cells beyond the input
    // columns are dropped.
    std::vector<SectionCells> rows(input.rows.size());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const std::vector<std::string>& cells = input.rows[row];
        for (std::size_t column = 0; column < cells.size() && column < std::size_t(InputColumns); ++column)
            rows[row][column] = cells[column];
    }
    return rows;
}

ResultCell number(double value, int decimals)
{
    // The text is rounded for display; the value beside it keeps its full precision.
    return {numeric::fixedText(value, 1, decimals), value};
}

ResultCell optionalNumber(const std::optional<double>& value, int decimals)
{
    return value ? number(*value, decimals) : ResultCell{};
}

ResultRow resultRow(const SectionResult& section)
{
    ResultRow row;
    row.cells = {number(section.area, 3), number(section.upstreamFlowTime, 2), number(section.concentrationTime, 2),
                 number(section.intensity, 2), number(section.flow, 2)};
    if (section.diameter) {
        row.cells.push_back({std::to_string(*section.diameter), double(*section.diameter)});
        for (const ResultCell& cell : {number(section.slope, 2), number(section.velocity, 2),
                                       number(section.capacity, 2), number(section.flowTime, 2)})
            row.cells.push_back(cell);
    }
    // Pads the row to full width: a section without a size has only five cells here, and the
    // inverts and covers below are written by index.
    row.cells.resize(LowerCoverResult + 1);
    if (section.profile) {
        row.cells[UpperInvertResult] = number(section.profile->upperInvert, 3);
        row.cells[LowerInvertResult] = number(section.profile->lowerInvert, 3);
        row.cells[UpperCoverResult] = optionalNumber(section.profile->upperCover, 2);
        row.cells[LowerCoverResult] = optionalNumber(section.profile->lowerCover, 2);
    }
    row.mark = markText(section.marks);
    return row;
}

// A fault of the calculation concerns the row as a whole.
sections::RowProblem rowProblem(int row, const RowProblem& problem)
{
    const int column = problem.refusal == RowRefusal::CalculationFault ? -1 : int(problem.column);
    return {row, column, problemReason(problem)};
}

}  // namespace

TableResult computeStormSectionsTable(const TableInput& input)
{
    TableResult result;
    // Sized before the header is looked at, so an early return still has one row for each grid
    // row. Blank and refused rows keep this empty result.
    result.rows.resize(input.rows.size());
    std::variant<StormSectionsHeader, std::string> read = readHeader(input);
    if (const std::string* problem = std::get_if<std::string>(&read)) {
        result.headerProblem = *problem;
        return result;
    }
    const StormSectionsHeader& header = std::get<StormSectionsHeader>(read);
    // computeStormSections counts on a checked header, so this has to come first.
    if (const std::optional<HeaderProblem> problem = checkHeader(header)) {
        result.headerProblem = headerProblemText(*problem);
        return result;
    }
    const StormSectionsTable table = computeStormSections(header, sectionCells(input), input.decimalSeparator);
    for (const SectionRow& section : table.rows) {
        if (section.result.problem) result.problems.push_back(rowProblem(section.row, *section.result.problem));
        else result.rows[std::size_t(section.row)] = resultRow(section.result);
    }
    result.rowFormulas = rowFormulas(header, table);
    result.totals = totals(header, table);
    return result;
}

}  // namespace storm_sections
