#include "drainage_sub_commands.h"

#include "drainage_command.h"

namespace drainage {

namespace {

using command::Json;
using command::Outcome;

constexpr std::string_view FlowBox = "Edw6";
constexpr std::string_view CapacityBox = "Edw7";

// Picking a size on the page presets the slope and the fullness, as its
// change handler does; --slope and --fullness, set after it, override them.
void presetSlopeAndFullness(DrainageInput& input)
{
    const Outcome preset = DrainageSizePreset(input.size);
    if (std::optional<std::string> slope = command::shownText(preset, "Edw4")) input.slope = *slope;
    if (std::optional<std::string> fullness = command::shownText(preset, "edw5")) input.fullness = *fullness;
}

// The capacity was computed when its box shows the velocity, the last of its
// three writes; the slope and the fullness were used then.
bool capacityComputed(const Outcome& outcome)
{
    const command::Output* capacity = outcome.find(CapacityBox);
    if (!capacity) return false;
    for (const command::Figure& figure : capacity->figures) {
        if (figure.name == "velocity") return true;
    }
    return false;
}

// The design flow and the capacity as their boxes show them, then the
// slope and the fullness the capacity was computed with.
std::vector<std::string> resultLines(const Outcome& outcome, const DrainageInput& input)
{
    std::vector<std::string> lines = command::shownTexts(outcome, {FlowBox, CapacityBox});
    if (capacityComputed(outcome)) {
        lines.push_back(input.slope);
        lines.push_back(input.fullness);
    }
    return lines;
}

// {"designFlow": ..., "designFlowText": "Q=2.38L/s", "capacity": ..., "velocity": ...,
//  "slope": ..., "fullness": ..., "capacityText": "Q=5.80L/s  V=1.38m/s  h/D=0.5",
//  "slopeText": "0.020", "fullnessText": "0.5"}
Json resultJson(const Outcome& outcome, const DrainageInput& input)
{
    Json json = Json::object();
    command::setShown(json, outcome.find(FlowBox), "designFlowText");
    command::setShown(json, outcome.find(CapacityBox), "capacityText");
    if (capacityComputed(outcome)) {
        json["slopeText"] = input.slope;
        json["fullnessText"] = input.fullness;
    }
    return json;
}

}  // namespace

command::PageSubCommand<DrainageInput> drainageSubCommand()
{
    using Input = DrainageInput;
    return {
        .name = "drainage",
        .summary = "室内污水系统: design drainage flow and partial-flow capacity of a drain",
        .startUp = Input{},
        .options =
            {
                command::textOption("alpha", "系数a: coefficient of the design-flow formula", &Input::alpha),
                command::textOption("fixture-units", "总当量数Np: total fixture units", &Input::fixtureUnits),
                command::textOption("qmax", "qmax(L/s): largest discharge of one fixture", &Input::largestDischarge),
                command::itemOption("material", "管材: 0 塑料管, 1 铸铁管", &Input::material,
                                    {DrainMaterialItems.begin(), DrainMaterialItems.end()}),
                command::itemOption("size", "管径: 0-5 or DN50 ... DN200; presets slope and fullness as picking it does",
                                    &Input::size, {DrainSizeItems.begin(), DrainSizeItems.end()})
                    .presetting(presetSlopeAndFullness),
                command::textOption("slope", "管坡: pipe slope", &Input::slope),
                command::textOption("fullness", "h/D: fullness", &Input::fullness),
            },
        .command =
            [](Input input, std::string_view decimalSeparator) {
                input.decimalSeparator = decimalSeparator;
                return DrainageCommand(input);
            },
        .lines = resultLines,
        .json = resultJson,
    };
}

command::SubCommands subCommands()
{
    return {command::describe(drainageSubCommand())};
}

}  // namespace drainage
