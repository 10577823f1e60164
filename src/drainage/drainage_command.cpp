#include "drainage_command.h"

#include "drain_pipes.h"
#include "drainage_flow.h"
#include "partial_flow.h"

#include "numeric/number_text.h"

#include <optional>
#include <string_view>

namespace drainage {

namespace {

constexpr std::string_view FlowBox = "Edw6";
constexpr std::string_view CapacityBox = "Edw7";

// Nothing on this page is guarded: a text that is not a number is the
// conversion error of the general error report.
double boxNumber(const std::string& text, const DrainageInput& input)
{
    const std::string_view separator =
        input.decimalSeparator.empty() ? std::string_view(".") : std::string_view(input.decimalSeparator);
    return numeric::textToFloat(text, separator);
}

void writeDesignFlow(command::Outcome& outcome, double flow)
{
    outcome.text(FlowBox, "Q=" + numeric::fixedText(flow, 1, 2) + "L/s", {{"designFlow", flow}});
}

// Written in three steps, as the page always has: the box emptied, then the
// capacity, then the velocity and the fullness echoed as typed appended to
// the box's own text.
void writeCapacity(command::Outcome& outcome, const PartialFlow& flow, double slope, double fullness,
                   const std::string& fullnessText)
{
    outcome.text(CapacityBox, "");
    const std::string capacity = "Q=" + numeric::fixedText(flow.capacity, 1, 2) + "L/s  ";
    outcome.text(CapacityBox, capacity, {{"capacity", flow.capacity}});
    outcome.text(CapacityBox, capacity + "V=" + numeric::fixedText(flow.velocity, 1, 2) + "m/s  h/D=" + fullnessText,
                 {{"capacity", flow.capacity}, {"velocity", flow.velocity}, {"slope", slope}, {"fullness", fullness}});
}

}  // namespace

// The design flow is on the page before the slope and the fullness are
// read, so a fault in the pipe's half leaves it there.
command::Outcome DrainageCommand(const DrainageInput& input)
{
    return command::run([&](command::Outcome& outcome) {
        const double alpha = boxNumber(input.alpha, input);
        const double fixtureUnits = boxNumber(input.fixtureUnits, input);
        const double largestDischarge = boxNumber(input.largestDischarge, input);
        writeDesignFlow(outcome, DrainageDesignFlow(alpha, fixtureUnits, largestDischarge));

        const std::optional<DrainPipe> pipe = SelectedDrainPipe(input.material, input.size);
        if (!pipe) return;
        const double slope = boxNumber(input.slope, input);
        const double fullness = boxNumber(input.fullness, input);
        writeCapacity(outcome, PartialFlowCapacity(*pipe, slope, fullness), slope, fullness, input.fullness);
    });
}

command::Outcome DrainageSizePreset(int sizeIndex)
{
    return command::run([&](command::Outcome& outcome) {
        if (sizeIndex < 0 || sizeIndex >= DrainSizes) return;
        const auto size = static_cast<std::size_t>(sizeIndex);
        const std::string slope(DrainDefaultSlope[size]);
        const std::string fullness(DrainDefaultFullness[size]);
        outcome.text("Edw4", slope, {{"slope", numeric::textToFloat(slope)}});
        outcome.text("edw5", fullness, {{"fullness", numeric::textToFloat(fullness)}});
    });
}

}  // namespace drainage
