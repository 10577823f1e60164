#include "supply_command.h"

#include "design_flow.h"
#include "hydraulic_table.h"
#include "supply_refusal.h"

#include "numeric/faults.h"
#include "numeric/number_text.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

namespace supply {

namespace {

// The page's messages, one for each refusal, in the order of SupplyRefusal.
constexpr std::array<std::string_view, 4> SupplyMessages{
    "错了吧",          // NotANumber
    "错了吧",          // NoCategory
    "零当量不用计算",  // ZeroFixtureUnits
    "零流量不用计算",  // ZeroFlow
};

constexpr std::string_view Grid = "StringGrid1";
constexpr std::string_view FlowBox = "Edj2";
constexpr std::string_view Caption = "Label2";

void refuse(command::Outcome& outcome, SupplyRefusal refusal)
{
    outcome.message(std::string(SupplyMessages[static_cast<std::size_t>(refusal)]));
}

std::string_view separatorOf(const SupplyInput& input)
{
    return input.decimalSeparator.empty() ? std::string_view(".") : std::string_view(input.decimalSeparator);
}

// The flow box is an input box too, so the flow is written in the regional
// notation and reads back as exactly the flow shown.
std::string regionalFixedText(double value, std::string_view separator)
{
    std::string text = numeric::fixedText(value, 1, 2);
    if (const auto point = text.find('.'); point != std::string::npos) text.replace(point, 1, separator);
    return text;
}

void clearTableBody(command::Outcome& outcome)
{
    for (int row = 1; row <= SizesPerMaterial; ++row) outcome.clearRow(Grid, row);
}

// Each row is written before the next is computed, so a fault on a later row
// leaves the rows before it on the page.
void fillTable(command::Outcome& outcome, double flow, const SupplyPipeMaterial& material)
{
    for (int size = 0; size < SizesPerMaterial; ++size) {
        const SupplyHydraulicRow row = SupplyHydraulicTableRow(flow, material, size);
        const int gridRow = size + 1;
        outcome.cell(Grid, 0, gridRow, std::string(row.sizeLabel));
        outcome.cell(Grid, 1, gridRow, numeric::fixedText(row.velocity, 1, 2), {{"velocity", row.velocity}});
        outcome.cell(Grid, 2, gridRow, numeric::fixedText(row.gradient, 1, 2), {{"gradient", row.gradient}});
    }
}

// The design flow of the fixture units, written into the flow box. Returns
// the text written, or nothing where the page refuses.
std::optional<std::string> writeFlowFromFixtureUnits(command::Outcome& outcome, const SupplyInput& input)
{
    const std::optional<double> fixtureUnits = numeric::guardedTextToFloat(input.fixtureUnits, separatorOf(input));
    if (!fixtureUnits) {
        refuse(outcome, SupplyRefusal::NotANumber);
        return std::nullopt;
    }
    const std::variant<double, SupplyRefusal> flow = SupplyDesignFlow(*fixtureUnits, input.category, input.flushValve);
    if (const auto* refusal = std::get_if<SupplyRefusal>(&flow)) {
        refuse(outcome, *refusal);
        return std::nullopt;
    }
    const double value = std::get<double>(flow);
    std::string text = regionalFixedText(value, separatorOf(input));
    outcome.text(FlowBox, text, {{"flow", value}});
    return text;
}

}  // namespace

command::Outcome SupplyCommand(const SupplyInput& input)
{
    const SupplyPipeMaterial& material = SupplyPipeCatalogue.at(static_cast<std::size_t>(input.material));
    return command::run([&](command::Outcome& outcome) {
        clearTableBody(outcome);
        // When the flow was just computed, the flow box holds its two-decimal
        // text, so the table is computed for the flow exactly as shown.
        std::string flowText = input.flow;
        if (input.byFixtureUnits) {
            std::optional<std::string> written = writeFlowFromFixtureUnits(outcome, input);
            if (!written) return;
            flowText = std::move(*written);
        }
        const std::optional<double> flow = numeric::guardedTextToFloat(flowText, separatorOf(input));
        if (!flow) return refuse(outcome, SupplyRefusal::NotANumber);
        if (const auto refusal = SupplyTableRefusal(*flow)) return refuse(outcome, *refusal);
        outcome.text(Caption, "水力计算表(q=" + numeric::fixedText(*flow, 1, 2) + "L/s)", {{"flow", *flow}});
        fillTable(outcome, *flow, material);
    });
}

}  // namespace supply
