/*
 * Describes the hydrant calculation once, as a sub-command that the command line, the book and the
 * project can share. Options fill a HydrantInput through member pointers, the command lambda runs
 * HydrantCommand on it, and both renderers read the result from the output named "Edx2". Renaming
 * that output therefore means changing both of them.
 */
#include "hydrant_sub_commands.h"

#include "hydrant_command.h"

namespace hydrant {

namespace {

using command::Json;
using command::Outcome;

std::vector<std::string> resultLines(const Outcome& outcome, const HydrantInput&)
{
    return command::shownTexts(outcome, {"Edx2"});
}

// {"text": "流量=5.15(L/s)   消火栓口压力=19.69(m)", "flow": ..., "outletPressure": ...}
Json resultJson(const Outcome& outcome, const HydrantInput&)
{
    // Stays an empty object when the outcome holds no "Edx2", so a reader of "text" has to allow
    // for its absence.
    Json json = Json::object();
    // The text first, as the JSON has always shown it.
    if (const command::Output* result = outcome.find("Edx2")) {
        json["text"] = result->text;
        command::setFigures(json, *result);
    }
    return json;
}

}  // namespace

command::PageSubCommand<HydrantInput> hydrantSubCommand()
{
    using Input = HydrantInput;
    // The help texts spell out the item indexes by hand, so reordering an item table means
    // changing them too.
    return {
        .name = "hydrant",
        .summary = "消火栓系统: jet flow and pressure at the hydrant outlet",
        .startUp = Input{},
        .options =
            {
                command::itemOption("hose-material", "龙带材质: 0 麻织, 1 衬胶", &Input::hoseMaterial,
                                    {HoseMaterialItems.begin(), HoseMaterialItems.end()}),
                command::itemOption("hose-diameter", "龙带直径: 0 50mm, 1 65mm, 2 80mm", &Input::hoseDiameter,
                                    {HoseDiameterItems.begin(), HoseDiameterItems.end()}),
                command::itemOption("hose-length", "龙带长度: 0 20m, 1 25m", &Input::hoseLength,
                                    {HoseLengthItems.begin(), HoseLengthItems.end()}),
                command::itemOption("nozzle", "水抢口径: 0 13mm, 1 16mm, 2 19mm, 3 22mm", &Input::nozzle,
                                    {NozzleItems.begin(), NozzleItems.end()}),
                command::textOption("jet-length", "充实水柱长度(m): length of the dense jet", &Input::denseJetLength),
            },
        .command =
            [](Input input, std::string_view decimalSeparator) {
                // The separator is not an option; it is set on the lambda's own copy of the input.
                input.decimalSeparator = decimalSeparator;
                return HydrantCommand(input);
            },
        .lines = resultLines,
        .json = resultJson,
    };
}

command::SubCommands subCommands()
{
    return {command::describe(hydrantSubCommand())};
}

}  // namespace hydrant
