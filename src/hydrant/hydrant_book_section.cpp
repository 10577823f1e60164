/*
 * Lays out one hydrant run for the calculation book: inputs, formula with its values, results and
 * any stop. bookSection works from an input and the outcome of that same input. The outcome
 * supplies the flow and the outlet pressure, while jetFormula solves the jet a second time to get
 * the intermediate values. bookCalculation bundles input, outcome and bookSection, and both the
 * project route and the offers are given it to build their calculations.
 */
#include "hydrant_book_section.h"

#include "book/core/formula_text.h"
#include "book/core/outcome_reading.h"
#include "project/page_book.h"

#include "hose_and_nozzle.h"
#include "hydrant_sub_commands.h"
#include "jet_flow.h"

#include <array>
#include <variant>

namespace book {

namespace {

using hydrant::HydrantInput;

// Captions are looked up by item index, so their order has to follow the tables in
// hose_and_nozzle.h: nozzle index 2 is "19mm" here and a bore of 19.0 there.
constexpr std::array<const char*, hydrant::HoseMaterials> MaterialItems{"麻织", "衬胶"};
constexpr std::array<const char*, hydrant::HoseDiameters> DiameterItems{"50mm", "65mm", "80mm"};
constexpr std::array<const char*, hydrant::HoseLengths> LengthItems{"20m", "25m"};
constexpr std::array<const char*, hydrant::Nozzles> NozzleItems{"13mm", "16mm", "19mm", "22mm"};

std::string itemText(int index, const auto& items)
{
    // An index of -1 means the selector's text named no item; the section still prints, with a
    // placeholder in that row.
    if (index < 0 || index >= static_cast<int>(items.size())) return "（未选择）";
    return items[static_cast<std::size_t>(index)];
}

bool within(int index, int count)
{
    return index >= 0 && index < count;
}

Fields inputFields(const HydrantInput& input)
{
    return Fields{{{"龙带材质：", itemText(input.hoseMaterial, MaterialItems), ""},
                   {"龙带直径：", itemText(input.hoseDiameter, DiameterItems), ""},
                   {"龙带长度：", itemText(input.hoseLength, LengthItems), ""},
                   {"水抢口径：", itemText(input.nozzle, NozzleItems), ""},
                   {"充实水柱长度(m):", input.denseJetLength, ""}}};
}

Formula jetFormula(const HydrantInput& input, const command::Outcome& outcome)
{
    Formula formula;
    formula.title = "水枪喷嘴压力、射流量与消火栓口压力";
    formula.expression =
        "φ = 0.25 / (d + (0.1·d)³)；αf = 1.19 + 80·(0.01·Sk)⁴；Hq = αf·Sk / (1 − φ·αf·Sk)；"
        "q = √(B·Hq)；hd = A·L·q²；H = Hq + hd";
    formula.symbols = {{"Sk", "充实水柱长度", "m"},
                       {"d", "水枪喷嘴口径", "mm"},
                       {"φ", "与喷嘴口径有关的阻力系数", ""},
                       {"αf", "与充实水柱长度有关的系数", ""},
                       {"Hq", "水枪喷嘴处压力", "mH2O"},
                       {"B", "水枪水流特性系数", "(L/s)²/m"},
                       {"q", "水枪射流量", "L/s"},
                       {"A", "水带阻力系数", ""},
                       {"L", "水带长度", "m"},
                       {"hd", "水带水头损失", "mH2O"},
                       {"H", "消火栓口所需压力", "mH2O"}};
    const auto flow = figure(outcome, "flow");
    const auto outletPressure = figure(outcome, "outletPressure");
    const auto denseJet = boxNumber(input.denseJetLength, input.decimalSeparator);
    // Without both figures, a readable jet length and four valid indexes, the formula goes out
    // with its expression and symbols but no substituted values. The index checks must also stay
    // ahead of the table reads below, which do no bounds checking.
    if (!flow || !outletPressure || !denseJet || !within(input.hoseMaterial, hydrant::HoseMaterials) ||
        !within(input.hoseDiameter, hydrant::HoseDiameters) || !within(input.hoseLength, hydrant::HoseLengths) ||
        !within(input.nozzle, hydrant::Nozzles))
        return formula;
    const hydrant::HoseAndNozzleItems items{input.hoseMaterial, input.hoseDiameter, input.hoseLength, input.nozzle};
    // The intermediate values are not among the figures read from the outcome, so the jet is
    // solved again from the same length and items. A refusal here also leaves the substitution
    // empty.
    const auto jet = hydrant::HydrantJetFlow(*denseJet, items);
    const auto* solved = std::get_if<hydrant::HydrantJet>(&jet);
    if (!solved) return formula;
    const numeric::Real bore = hydrant::NozzleBore[static_cast<std::size_t>(input.nozzle)];
    const double b = hydrant::NozzleFlowCoefficient[static_cast<std::size_t>(input.nozzle)];
    // The table is flat with three diameters to a material: rubber-lined (1) at 65 mm (1) is entry
    // 4, 0.00172.
    const double a = hydrant::HoseResistance[static_cast<std::size_t>(input.hoseMaterial * 3 + input.hoseDiameter)];
    const double length = hydrant::HoseLength[static_cast<std::size_t>(input.hoseLength)];
    const std::string skText = readNumber(*denseJet);
    const std::string phiText = shortNumber(solved->nozzleResistance);
    const std::string alphaText = shortNumber(solved->jetCoefficient);
    const std::string boreText = shortNumber(bore);
    const std::string nozzleText = shortNumber(solved->nozzlePressure);
    const std::string lossText = shortNumber(solved->hoseLoss);
    // With the default input (Sk 12, d 19, B 1.577, A 0.0043, L 25) φ is about 0.00967, αf 1.2066,
    // Hq 16.84 and hd 2.85, giving q = 5.15 and H = 19.69. The final q and H are taken from the
    // outcome's figures and the values between them from the second solution, so the two must
    // belong to the same input.
    formula.substituted = joined({"φ = 0.25 / (", boreText, " + (0.1 × ", boreText, ")³) = ", phiText,
                                  "；αf = 1.19 + 80 × (0.01 × ", skText, ")⁴ = ", alphaText, "；Hq = ", alphaText,
                                  " × ", skText, " / (1 − ", phiText, " × ", alphaText, " × ", skText, ") = ",
                                  nozzleText, " m；q = √(", readNumber(b), " × ", nozzleText, ") = ", shown(*flow),
                                  " L/s；hd = ", readNumber(a), " × ", readNumber(length), " × ", shortNumber(*flow),
                                  "² = ", lossText, " m；H = ", nozzleText, " + ", lossText, " = ",
                                  shown(*outletPressure), " m"});
    return formula;
}

}  // namespace

}  // namespace book

namespace hydrant {

book::Section bookSection(const HydrantInput& input, const command::Outcome& outcome)
{
    using namespace book;
    Section section{"hydrant", "消火栓系统", {}};
    section.blocks.push_back(Heading{"输入数据"});
    section.blocks.push_back(inputFields(input));
    section.blocks.push_back(Heading{"计算公式"});
    section.blocks.push_back(jetFormula(input, outcome));
    section.blocks.push_back(Heading{"计算结果"});
    // A refused run wrote no Edx2, so the heading then has no result row under it.
    if (const auto result = book::shownText(outcome, "Edx2"))
        section.blocks.push_back(Fields{{{"计算结果：", *result, ""}}});
    addStop(section, outcome);
    return section;
}

book::Calculation bookCalculation(HydrantInput input, command::Outcome outcome)
{
    // Copied out before the outcome is moved: the braces below initialise from left to right, so
    // reading the stop there would read a moved-from outcome.
    std::optional<command::Stop> stop = outcome.stop;
    return {"hydrant", std::move(input), std::move(outcome), std::move(stop), &bookSection};
}

std::vector<book::Calculation> projectBookCalculations(const command::Json& input, std::string_view decimalSeparator)
{
    return project::singleCommandBook(hydrantSubCommand(), "消火栓系统", &bookCalculation, input, decimalSeparator);
}

book::OfferedCalculations bookOffers()
{
    return {book::offeredCalculation(hydrantSubCommand(), &bookCalculation)};
}

}  // namespace hydrant
