#include "supply_sub_commands.h"

#include "design_flow.h"
#include "pipe_catalogue.h"
#include "supply_command.h"

#include <array>

namespace supply {

namespace {

using command::Json;
using command::Outcome;

constexpr std::string_view FlowBox = "Edj2";
constexpr std::string_view Caption = "Label2";
constexpr std::string_view Grid = "StringGrid1";

// The flow box as the page shows it: the design flow where the command
// wrote it, or else, once the table's caption shows the flow read back from
// it, the flow as typed.
std::optional<std::string> flowBoxText(const Outcome& outcome, const SupplyInput& input)
{
    if (std::optional<std::string> written = command::shownText(outcome, FlowBox)) return written;
    if (outcome.find(Caption)) return input.flow;
    return std::nullopt;
}

bool rowWritten(const Outcome& outcome, int row)
{
    for (int column = 0; column < 3; ++column) {
        if (command::shownText(outcome, Grid, column, row)) return true;
    }
    return false;
}

// The flow box, the table's caption, then each row written as size,
// velocity and gradient separated by tabs.
std::vector<std::string> tableLines(const Outcome& outcome, const SupplyInput& input)
{
    std::vector<std::string> lines;
    if (std::optional<std::string> flow = flowBoxText(outcome, input)) lines.push_back(*flow);
    if (std::optional<std::string> caption = command::shownText(outcome, Caption)) lines.push_back(*caption);
    for (int row = 1; row <= SizesPerMaterial; ++row) {
        if (!rowWritten(outcome, row)) continue;
        std::string line;
        for (int column = 0; column < 3; ++column) {
            if (column > 0) line += '\t';
            line += command::shownText(outcome, Grid, column, row).value_or("");
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// {"designFlow": ..., "flowText": "5.00", "flow": ..., "caption": "水力计算表(q=5.00L/s)",
//  "rows": [{"size": "DN25", "velocity": ..., "velocityText": "11.05",
//            "gradient": ..., "gradientText": "38050.94"}, ...]}
// The design flow is there where it was computed from the fixture units; the
// flow is the one the table is computed for, read back from the flow box.
Json tableJson(const Outcome& outcome, const SupplyInput& input)
{
    Json json = Json::object();
    if (const command::Output* flowBox = outcome.find(FlowBox)) {
        for (const command::Figure& figure : flowBox->figures) json["designFlow"] = figure.value;
    }
    if (std::optional<std::string> flow = flowBoxText(outcome, input)) json["flowText"] = *flow;
    command::setShown(json, outcome.find(Caption), "caption");
    Json rows = Json::array();
    for (int row = 1; row <= SizesPerMaterial; ++row) {
        if (!rowWritten(outcome, row)) continue;
        Json entry = Json::object();
        entry["size"] = command::shownText(outcome, Grid, 0, row).value_or("");
        for (const auto& [column, textName] : {std::pair{1, "velocityText"}, std::pair{2, "gradientText"}}) {
            if (const command::Output* cell = outcome.find(Grid, column, row)) {
                command::setFigures(entry, *cell);
                entry[textName] = cell->text;
            }
        }
        rows.push_back(std::move(entry));
    }
    if (outcome.find(Caption)) json["rows"] = std::move(rows);
    return json;
}

}  // namespace

// The material buttons as the page lays them out, which is the order the
// help lists them in.
constexpr std::array<std::string_view, 6> MaterialButtons{"Rbjg", "Rbjgcs", "Rbjgts", "Rbjppr", "Rbjupvc", "Rbjpap"};

std::vector<command::Choice> materialChoices()
{
    std::vector<command::Choice> choices;
    for (const std::string_view button : MaterialButtons) {
        for (std::size_t entry = 0; entry < SupplyPipeCatalogue.size(); ++entry) {
            const SupplyPipeMaterial& material = SupplyPipeCatalogue[entry];
            if (material.selector == button)
                choices.push_back({material.selector, material.caption, static_cast<int>(entry)});
        }
    }
    return choices;
}

std::vector<std::string_view> categoryItems()
{
    std::vector<std::string_view> items;
    for (const BuildingCategory& category : BuildingCategories) items.push_back(category.caption);
    return items;
}

command::PageSubCommand<SupplyInput> supplySubCommand()
{
    using Input = SupplyInput;
    return {
        .name = "supply",
        .summary = "生活给水系统: design flow and the hydraulic table of the chosen pipe material",
        .startUp = Input{},
        .options =
            {
                command::switchOption("by-fixture-units", "根据当量数计算流量: compute the flow from the fixture units",
                                      &Input::byFixtureUnits),
                command::itemOption("category", "建筑物类别: building category, index 0-10 or item text",
                                    &Input::category, categoryItems()),
                command::textOption("fixture-units", "当量数: number of fixture units", &Input::fixtureUnits),
                command::switchOption("flush-valve", "自闭式大便器冲洗阀: self-closing flush valves", &Input::flushValve),
                command::textOption("flow", "流量(L/s): the flow used when --by-fixture-units=no", &Input::flow),
                command::choiceOption("material", "管材: pipe material, by name or caption", &Input::material,
                                      materialChoices()),
            },
        .command =
            [](Input input, std::string_view decimalSeparator) {
                input.decimalSeparator = decimalSeparator;
                return SupplyCommand(input);
            },
        .lines = tableLines,
        .json = tableJson,
    };
}

command::SubCommands subCommands()
{
    return {command::describe(supplySubCommand())};
}

}  // namespace supply
