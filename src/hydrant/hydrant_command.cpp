/*
 * Turns the selector indexes and the typed jet length into either one result text or one message.
 * HydrantCommand passes computeJet an outcome to fill; it checks the selectors, reads the number
 * and solves the jet, and the first step to fail adds its message and returns. Refusals travel as
 * enum values and become page text in refuse.
 */
#include "hydrant_command.h"

#include "hose_and_nozzle.h"
#include "hydrant_refusal.h"
#include "jet_flow.h"

#include "numeric/faults.h"
#include "numeric/number_text.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace hydrant {

namespace {

// The hydrant page's messages, one for each refusal, in the order of the
// refusal codes.
constexpr std::array<std::pair<HydrantRefusal, std::string_view>, 7> Messages{{
    {HydrantRefusal::NoHoseLength, "请从下拉列表中选择龙带长度"},
    {HydrantRefusal::NoHoseDiameter, "请从下拉列表中选择龙带直径"},
    {HydrantRefusal::NoHoseMaterial, "请从下拉列表中选择龙带材质"},
    {HydrantRefusal::NoNozzle, "请从下拉列表中选择水抢口径"},
    {HydrantRefusal::NotANumber, "错了吧"},
    {HydrantRefusal::DenseJetNotPositive, "充实水柱不能小于等于零"},
    {HydrantRefusal::DenseJetTooLong, "充实水柱太大了没有试验数据不能计算"},
}};

// refuse uses the enum value as an index into Messages, so a row out of place would show the wrong
// text; the assertion below turns that into a build error.
constexpr bool inCodeOrder()
{
    for (std::size_t i = 0; i < Messages.size(); ++i) {
        if (static_cast<std::size_t>(Messages[i].first) != i) return false;
    }
    return true;
}
static_assert(inCodeOrder());

void refuse(command::Outcome& outcome, HydrantRefusal refusal)
{
    outcome.message(std::string(Messages[static_cast<std::size_t>(refusal)].second));
}

bool within(int index, int count)
{
    return index >= 0 && index < count;
}

// In the order of the table lookups: hose length, hose diameter, hose
// material, nozzle. The first selector that names no item is reported.
std::optional<HydrantRefusal> firstSelectorNamingNoItem(const HydrantInput& input)
{
    if (!within(input.hoseLength, HoseLengths)) return HydrantRefusal::NoHoseLength;
    if (!within(input.hoseDiameter, HoseDiameters)) return HydrantRefusal::NoHoseDiameter;
    if (!within(input.hoseMaterial, HoseMaterials)) return HydrantRefusal::NoHoseMaterial;
    if (!within(input.nozzle, Nozzles)) return HydrantRefusal::NoNozzle;
    return std::nullopt;
}

std::string resultText(const HydrantJet& jet)
{
    return "流量=" + numeric::fixedText(jet.jetFlow, 1, 2) + "(L/s)" + "   消火栓口压力=" +
           numeric::fixedText(jet.outletPressure, 1, 2) + "(m)";
}

void computeJet(const HydrantInput& input, command::Outcome& outcome)
{
    // Selectors come before the text: with no nozzle chosen and "abc" typed, the nozzle message is
    // the one shown. Past this point all four indexes are within their tables.
    if (const std::optional<HydrantRefusal> refusal = firstSelectorNamingNoItem(input)) {
        return refuse(outcome, *refusal);
    }
    const std::optional<double> denseJetLength = numeric::guardedTextToFloat(input.denseJetLength, input.decimalSeparator);
    if (!denseJetLength) return refuse(outcome, HydrantRefusal::NotANumber);

    const HoseAndNozzleItems items{input.hoseMaterial, input.hoseDiameter, input.hoseLength, input.nozzle};
    const HydrantJetOrRefusal jet = HydrantJetFlow(*denseJetLength, items);
    // The limits on the jet length are not tested here; they come back from HydrantJetFlow as a
    // refusal, which must be handled before std::get asks for the jet.
    if (const auto* refusal = std::get_if<HydrantRefusal>(&jet)) return refuse(outcome, *refusal);

    const HydrantJet& result = std::get<HydrantJet>(jet);
    // The text is rounded to two decimals while the figures keep full precision, so a flow of
    // about 5.1527 reads 5.15.
    outcome.text("Edx2", resultText(result), {{"flow", result.jetFlow}, {"outletPressure", result.outletPressure}});
}

}  // namespace

command::Outcome HydrantCommand(const HydrantInput& input)
{
    return command::run([&](command::Outcome& outcome) { computeJet(input, outcome); });
}

}  // namespace hydrant
