#include "storm_command.h"

#include "rainfall_intensity.h"
#include "rainfall_report.h"
#include "sewer_table.h"
#include "storm_refusal.h"

#include "numeric/faults.h"
#include "numeric/number_text.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace storm {

namespace {

// The storm page's messages, one for each refusal, in the order of the
// refusal codes.
constexpr std::array<std::pair<StormRefusal, std::string_view>, 9> Messages{{
    {StormRefusal::NotANumber, "错了吧"},
    {StormRefusal::A1NotPositive, "A1不能小于等于0"},
    {StormRefusal::CIsZero, "C不能等于0"},
    {StormRefusal::NIsZero, "n不能等于0"},
    {StormRefusal::DurationIsZero, "降雨历时不能等于0"},
    {StormRefusal::ReturnPeriodNotPositive, "重现期不能小于等于0"},
    {StormRefusal::AreaNotPositive, "流域面积小能小于等于0"},
    {StormRefusal::RunoffNotPositive, "径流系数小能小于等于0"},
    {StormRefusal::SlopeNotPositive, "坡度不能小于等于0"},
}};

constexpr bool inCodeOrder()
{
    for (std::size_t i = 0; i < Messages.size(); ++i) {
        if (static_cast<std::size_t>(Messages[i].first) != i) return false;
    }
    return true;
}
static_assert(inCodeOrder());

void refuse(command::Outcome& outcome, StormRefusal refusal)
{
    outcome.message(std::string(refusalMessage(refusal)));
}

// Every box of the page is read guarded: a text that is not a number is
// refused with the page's own message. The boxes are read in the order A1, C, b, n, t, P, F, psi; the first that
// is not a number ends the reading, and the boxes after it are not read.
std::optional<RainfallInputs> readRainfallInputs(const StormRainfallInput& input)
{
    const std::array<const std::string*, 8> boxes{&input.A1, &input.C, &input.b, &input.n,
                                                  &input.t,  &input.P, &input.F, &input.psi};
    std::array<double, 8> values{};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const std::optional<double> value = numeric::guardedTextToFloat(*boxes[i], input.decimalSeparator);
        if (!value) return std::nullopt;
        values[i] = *value;
    }
    const auto [A1, C, b, n, t, P, F, psi] = values;
    return RainfallInputs{A1, C, b, n, t, P, F, psi};
}

void computeRainfall(const StormRainfallInput& input, command::Outcome& outcome)
{
    const std::optional<RainfallInputs> inputs = readRainfallInputs(input);
    if (!inputs) return refuse(outcome, StormRefusal::NotANumber);
    const StormFlowOrRefusal flow = StormDesignFlow(*inputs);
    if (const auto* refusal = std::get_if<StormRefusal>(&flow)) return refuse(outcome, *refusal);

    const StormFlow& result = std::get<StormFlow>(flow);
    const std::array<std::string, 7> lines = RainfallReportLines(*inputs, result);
    outcome.lines("Memo2", {lines.begin(), lines.end()},
                  {{"duration", inputs->t},
                   {"returnPeriod", inputs->P},
                   {"area", inputs->F},
                   {"runoff", inputs->psi},
                   {"intensity", result.q},
                   {"flow", result.Q}});
}

// Row 0 of the grid names the diameters, 300 mm in column 1 on.
void computeSewerTable(const StormSewerInput& input, command::Outcome& outcome)
{
    const std::optional<double> slope = numeric::guardedTextToFloat(input.slope, input.decimalSeparator);
    if (!slope) return refuse(outcome, StormRefusal::NotANumber);
    const SewerTableOrRefusal table = StormSewerTable(*slope);
    if (const auto* refusal = std::get_if<StormRefusal>(&table)) return refuse(outcome, *refusal);

    for (const SewerCapacity& sewer : std::get<SewerTable>(table)) {
        const int column = sewer.diameter / 100 - 2;
        const double diameter = sewer.diameter;
        outcome.cell("StringGrid2", column, 1, numeric::fixedText(sewer.capacity, 1, 2),
                     {{"diameter", diameter}, {"flow", sewer.capacity}});
        outcome.cell("StringGrid2", column, 2, numeric::fixedText(sewer.velocity, 1, 2),
                     {{"diameter", diameter}, {"velocity", sewer.velocity}});
    }
}

}  // namespace

std::string_view refusalMessage(StormRefusal refusal)
{
    return Messages[static_cast<std::size_t>(refusal)].second;
}

command::Outcome StormRainfallCommand(const StormRainfallInput& input)
{
    return command::run([&](command::Outcome& outcome) { computeRainfall(input, outcome); });
}

command::Outcome StormSewerCommand(const StormSewerInput& input)
{
    return command::run([&](command::Outcome& outcome) { computeSewerTable(input, outcome); });
}

}  // namespace storm
