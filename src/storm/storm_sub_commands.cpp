/*
 * Describes the storm page's two calculations as command-line sub-commands: options bound to the
 * fields of an input, the command that runs on that input, and two renderings of the outcome, as
 * text lines and as JSON. A run goes from the options through the command lambda, which adds the
 * decimal separator, to an Outcome whose outputs carry control names. The renderers find the
 * results again by those names, Memo2 for the rainfall and StringGrid2 for the sewers, so these
 * must match what the commands write. Without such outputs the lines are empty and the JSON lacks
 * the figures.
 */
#include "storm_sub_commands.h"

#include "storm_command.h"

#include <array>
#include <string_view>

namespace storm {

namespace {

using command::Json;
using command::Outcome;

std::vector<std::string> rainfallLines(const Outcome& outcome, const StormRainfallInput&)
{
    const command::Output* memo = outcome.find("Memo2");
    return memo ? memo->lines : std::vector<std::string>{};
}

// {"lines": [the seven lines], "duration": ..., "returnPeriod": ..., "area": ...,
//  "runoff": ..., "intensity": ..., "flow": ...}
Json rainfallJson(const Outcome& outcome, const StormRainfallInput&)
{
    Json json = Json::object();
    if (const command::Output* memo = outcome.find("Memo2")) {
        // This reference points into json, so the lines are pushed before setFigures gets to
        // change the object.
        Json& lines = json["lines"] = Json::array();
        for (const std::string& line : memo->lines) lines.push_back(line);
        command::setFigures(json, *memo);
    }
    return json;
}

// Looks at the control alone, whatever the cell, so one written cell counts as a result. Without
// this test sewerLines would print headings over blank cells, and sewerJson would list pipes, for
// an outcome that wrote none.
bool wroteSewerCells(const Outcome& outcome)
{
    for (const command::Output& output : outcome.outputs) {
        if (output.control == "StringGrid2") return true;
    }
    return false;
}

// The grid as the page shows it, cells separated by tabs: the headings, the
// capacities and the velocities.
std::vector<std::string> sewerLines(const Outcome& outcome, const StormSewerInput&)
{
    if (!wroteSewerCells(outcome)) return {};
    std::vector<std::string> lines;
    for (int row = 0; row < static_cast<int>(SewerRowHeadings.size()); ++row) {
        std::string line(SewerRowHeadings[static_cast<std::size_t>(row)]);
        // Column 0 is the row's heading, so the diameters start at column 1 and column 1 takes
        // SewerDiameters[0]. The tab is added even where a cell has no text, which keeps later
        // columns in place.
        for (int column = 1; column <= static_cast<int>(SewerDiameters.size()); ++column) {
            line += '\t';
            if (row == 0) line += SewerDiameters[static_cast<std::size_t>(column - 1)];
            else line += command::shownText(outcome, "StringGrid2", column, row).value_or("");
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// {"slopeText": "3", "pipes": [{"diameter": 300, "flow": ..., "flowText": "52.97",
//  "velocity": ..., "velocityText": "0.75"}, ...]}
Json sewerJson(const Outcome& outcome, const StormSewerInput& input)
{
    Json json = Json::object();
    // The slope as typed is given back even when no pipes follow.
    json["slopeText"] = input.slope;
    if (!wroteSewerCells(outcome)) return json;
    Json& pipes = json["pipes"] = Json::array();
    for (int column = 1; column <= static_cast<int>(SewerDiameters.size()); ++column) {
        Json pipe = Json::object();
        for (const auto& [row, textName] : {std::pair{1, "flowText"}, std::pair{2, "velocityText"}}) {
            command::setShown(pipe, outcome.find("StringGrid2", column, row), textName);
        }
        pipes.push_back(std::move(pipe));
    }
    return json;
}

}  // namespace

command::PageSubCommand<StormRainfallInput> rainfallSubCommand()
{
    using Rainfall = StormRainfallInput;
    // The options only carry text into the fields; a value that is not a number comes to light
    // when the command runs, not here.
    return {
            .name = "storm",
            .summary = "室外雨水管计算: design rainfall intensity and storm flow",
            .startUp = Rainfall{},
            .options =
                {
                    command::textOption("a1", "A1: coefficient of the intensity formula", &Rainfall::A1),
                    command::textOption("c", "C: coefficient of the return-period term", &Rainfall::C),
                    command::textOption("b", "b: minutes added to the duration", &Rainfall::b),
                    command::textOption("n", "n: exponent of the duration term", &Rainfall::n),
                    command::textOption("duration", "降雨历时t(min): rainfall duration", &Rainfall::t),
                    command::textOption("return-period", "重现期P(年): return period", &Rainfall::P),
                    command::textOption("area", "流域面积(ha): catchment area", &Rainfall::F),
                    command::textOption("runoff", "综合径流系数: runoff coefficient", &Rainfall::psi),
                },
            .command =
                [](Rainfall input, std::string_view decimalSeparator) {
                    // The lambda has its own copy of the input, so setting the separator leaves
                    // the caller's values as they were.
                    input.decimalSeparator = decimalSeparator;
                    return StormRainfallCommand(input);
                },
            .lines = rainfallLines,
            .json = rainfallJson,
        };
}

command::PageSubCommand<StormSewerInput> sewerSubCommand()
{
    using Sewer = StormSewerInput;
    return {
            .name = "sewer",
            .summary = "室外雨水管计算: full-bore capacity and velocity of the storm sewers",
            .startUp = Sewer{},
            .options = {command::textOption("slope", "坡度(千分之一): slope in per mille", &Sewer::slope)},
            .command =
                [](Sewer input, std::string_view decimalSeparator) {
                    input.decimalSeparator = decimalSeparator;
                    return StormSewerCommand(input);
                },
            .lines = sewerLines,
            .json = sewerJson,
        };
}

command::SubCommands subCommands()
{
    // The two descriptions differ in their input type; describe brings both to the one type the
    // list holds.
    return {command::describe(rainfallSubCommand()), command::describe(sewerSubCommand())};
}

}  // namespace storm
