/*
 * Reduces a command's outcome to the plain values that book sections are built from. Text and line
 * lookups take the output that Outcome::find returns and check its kind, while figures and grid
 * cells come from a walk over the whole output list, where a later entry replaces an earlier one.
 * The outcome is only read; absence comes back as nullopt or an empty vector.
 */
#include "outcome_reading.h"

#include "numeric/number_text.h"

#include <map>
#include <utility>

namespace book {

std::optional<std::string> shownText(const command::Outcome& outcome, std::string_view control)
{
    const command::Output* output = outcome.find(control);
    // An output of another kind counts as absent, so text is not read from a control that holds
    // lines.
    if (!output || output->kind != command::Output::Kind::Text) return std::nullopt;
    return output->text;
}

std::vector<std::string> shownLines(const command::Outcome& outcome, std::string_view control)
{
    const command::Output* output = outcome.find(control);
    if (!output || output->kind != command::Output::Kind::Lines) return {};
    return output->lines;
}

std::optional<double> figure(const command::Outcome& outcome, std::string_view name)
{
    std::optional<double> found;
    for (const command::Output& output : outcome.outputs) {
        for (const command::Figure& each : output.figures) {
            // No early exit: the walk must reach the end for the last value of a repeated name to
            // win.
            if (each.name == name) found = each.value;
        }
    }
    return found;
}

std::vector<std::vector<std::string>> gridRows(const command::Outcome& outcome, std::string_view control,
                                               int columns, int firstRow, int lastRow)
{
    // Keyed by row, so rows come out ascending whatever order they were written in, and gaps close
    // up: writes to rows 5 and 2 give two rows, 2 first.
    std::map<int, std::vector<std::string>> written;
    for (const command::Output& output : outcome.outputs) {
        if (output.control != control || output.row < firstRow || output.row > lastRow) continue;
        if (output.kind == command::Output::Kind::ClearRow) {
            // Drops the cells written so far; a later cell in this row starts again from blanks.
            written.erase(output.row);
        } else if (output.kind == command::Output::Kind::Cell && output.column >= 0 && output.column < columns) {
            // Only the first cell of a row creates its blank strings. The column test above keeps
            // the index in bounds and lets no cell through when columns is zero or negative.
            auto [row, inserted] = written.try_emplace(output.row, static_cast<std::size_t>(columns));
            row->second[static_cast<std::size_t>(output.column)] = output.text;
        }
    }
    std::vector<std::vector<std::string>> rows;
    for (auto& [index, cells] : written) rows.push_back(std::move(cells));
    return rows;
}

std::optional<StopNotice> stopNotice(const command::Outcome& outcome)
{
    if (!outcome.stop) return std::nullopt;
    const auto kind = outcome.stop->kind == command::Stop::Kind::Message ? StopNotice::Kind::Message
                                                                           : StopNotice::Kind::Error;
    return StopNotice{kind, outcome.stop->text};
}

void addStop(Section& section, const command::Outcome& outcome)
{
    if (auto notice = stopNotice(outcome)) section.blocks.push_back(std::move(*notice));
}

std::optional<double> boxNumber(const std::string& text, std::string_view decimalSeparator)
{
    // An empty separator falls back to a point.
    return numeric::guardedTextToFloat(text, decimalSeparator.empty() ? std::string_view(".") : decimalSeparator);
}

}  // namespace book
