/*
 * Turns a drainage input and its outcome into a section of the calculation book: the inputs as
 * typed, two formulas with their numbers filled in, and the result texts. bookSection puts the
 * blocks in order, and the helpers above it build them from the input and the outcome's named
 * figures. bookCalculation bundles input, outcome and bookSection into one calculation, which
 * projectBookCalculations and bookOffers hand to the shared book code.
 */
#include "drainage_book_section.h"

#include "book/core/formula_text.h"
#include "book/core/outcome_reading.h"
#include "project/page_book.h"

#include "drain_pipes.h"
#include "drainage_sub_commands.h"
#include "partial_flow.h"

#include <array>

namespace book {

namespace {

using drainage::DrainageInput;

// The order must follow the indexes of the drain pipe tables: size 2 is DN100 here and the third
// bore of each material there.
constexpr std::array<const char*, drainage::DrainMaterials> MaterialItems{"塑料管", "铸铁管"};
constexpr std::array<const char*, drainage::DrainSizes> SizeItems{"DN50", "DN75", "DN100", "DN125", "DN150", "DN200"};

// An index outside the items, such as the -1 of an empty selector, gives the "not chosen" text
// instead of reading past the array.
std::string itemText(int index, const auto& items)
{
    if (index < 0 || index >= static_cast<int>(items.size())) return "（未选择）";
    return items[static_cast<std::size_t>(index)];
}

Fields inputFields(const DrainageInput& input)
{
    return Fields{{{"系数a：", input.alpha, ""},
                   {"总当量数Np：", input.fixtureUnits, ""},
                   {"qmax(L/s):", input.largestDischarge, ""},
                   {"管材:", itemText(input.material, MaterialItems), ""},
                   {"管径：", itemText(input.size, SizeItems), ""},
                   {"管坡：", input.slope, ""},
                   {"h/D:", input.fullness, ""}}};
}

Formula designFlowFormula(const DrainageInput& input, const command::Outcome& outcome)
{
    Formula formula;
    formula.title = "设计秒流量";
    formula.expression = "q = 0.12·α·√Np + qmax";
    formula.symbols = {{"q", "排水设计秒流量", "L/s"},
                       {"α", "根据建筑物用途而定的系数", ""},
                       {"Np", "计算管段卫生器具排水当量总数", ""},
                       {"qmax", "计算管段上最大一个卫生器具的排水流量", "L/s"}};
    const auto flow = figure(outcome, "designFlow");
    // The outcome records only the resulting flow, so the operands are read again from the typed
    // texts, with the decimal separator the input carries.
    const auto alpha = boxNumber(input.alpha, input.decimalSeparator);
    const auto units = boxNumber(input.fixtureUnits, input.decimalSeparator);
    const auto largest = boxNumber(input.largestDischarge, input.decimalSeparator);
    // The worked line needs all four numbers; without one of them the formula keeps only its
    // symbols. With the defaults it works out 0.12 × 1.5 × √24 + 1.5, about 2.38 L/s.
    if (flow && alpha && units && largest)
        formula.substituted = "q = 0.12 × " + readNumber(*alpha) + " × √" + readNumber(*units) + " + " +
                              readNumber(*largest) + " = " + shown(*flow) + " L/s";
    return formula;
}

Formula capacityFormula(const DrainageInput& input, const command::Outcome& outcome)
{
    Formula formula;
    formula.title = "管道排水能力（曼宁公式，圆形断面部分充满）";
    formula.expression =
        "h/D ≤ 0.5：θ = arccos(1 − 2·h/D)，A = r²·(θ − sinθ·cosθ)，P = 2·θ·r；"
        "h/D > 0.5：θ = arccos(2·h/D − 1)，A = r²·(sinθ·cosθ + π − θ)，P = 2·r·(π − θ)；"
        "R = A/P，V = √I·R^(2/3) / n，Q = 1000·V·A";
    formula.symbols = {{"D, r", "管道内径、半径", "m"},
                       {"h/D", "充满度", ""},
                       {"θ", "水面所对圆心半角", "rad"},
                       {"A", "过水断面面积", "m²"},
                       {"P", "湿周", "m"},
                       {"R", "水力半径", "m"},
                       {"I", "管道坡度", ""},
                       {"n", "粗糙系数", ""},
                       {"V", "流速", "m/s"},
                       {"Q", "排水能力", "L/s"}};
    const auto capacity = figure(outcome, "capacity");
    const auto velocity = figure(outcome, "velocity");
    const auto slope = figure(outcome, "slope");
    const auto fullness = figure(outcome, "fullness");
    const auto pipe = drainage::SelectedDrainPipe(input.material, input.size);
    // The command records these figures only when a pipe was chosen and its capacity worked out;
    // otherwise the general formula stands alone.
    if (!capacity || !velocity || !slope || !fullness || !pipe) return formula;
    // The tables hold millimetres and the formula works in metres: 103.6 mm becomes D = 0.1036 m
    // and r = 0.0518 m.
    const numeric::Real bore = static_cast<numeric::Real>(pipe->bore) / 1000;
    const numeric::Real radius = bore / 2;
    // The segment as the capacity was worked from it, for the slope and
    // fullness the command used.
    const drainage::PartialFlow segment = drainage::PartialFlowCapacity(*pipe, *slope, *fullness);
    const double hydraulicRadius = segment.hydraulicRadius;
    // The angle, area, perimeter and hydraulic radius come from the segment worked again here, but
    // V and Q are the outcome's own figures, so they agree with what the command wrote.
    formula.substituted = "D = " + shortNumber(bore) + " m，r = " + shortNumber(radius) + " m，h/D = " +
                          readNumber(*fullness) + "，θ = " + shortNumber(segment.theta) + " rad，A = " +
                          shortNumber(segment.area) + " m²，P = " + shortNumber(segment.perimeter) + " m，R = " +
                          shortNumber(hydraulicRadius) + " m；V = √" + readNumber(*slope) + " × " +
                          shortNumber(hydraulicRadius) + "^(2/3) / " + readNumber(pipe->roughness) + " = " +
                          shown(*velocity) + " m/s；Q = 1000 × " + shown(*velocity) + " × " +
                          shortNumber(segment.area) + " = " + shown(*capacity) + " L/s";
    return formula;
}

}  // namespace

}  // namespace book

namespace drainage {

book::Section bookSection(const DrainageInput& input, const command::Outcome& outcome)
{
    using namespace book;
    Section section{"drainage", "室内污水系统", {}};
    section.blocks.push_back(Heading{"输入数据"});
    section.blocks.push_back(inputFields(input));
    section.blocks.push_back(Heading{"计算公式"});
    section.blocks.push_back(designFlowFormula(input, outcome));
    section.blocks.push_back(capacityFormula(input, outcome));
    section.blocks.push_back(Heading{"计算结果"});
    Fields results;
    if (const auto flow = book::shownText(outcome, "Edw6")) results.fields.push_back({"计算流量：", *flow, ""});
    // The command empties this box before writing the capacity, so a text that is present but
    // empty gets no row.
    if (const auto capacity = book::shownText(outcome, "Edw7"); capacity && !capacity->empty())
        results.fields.push_back({"管道排水量：", *capacity, ""});
    // With no result text the heading stays and the empty field list is left out.
    if (!results.fields.empty()) section.blocks.push_back(results);
    addStop(section, outcome);
    return section;
}

book::Calculation bookCalculation(DrainageInput input, command::Outcome outcome)
{
    // Copied before the outcome is moved: the list below is evaluated from left to right, so
    // reading outcome.stop there would come after the move.
    std::optional<command::Stop> stop = outcome.stop;
    return {"drainage", std::move(input), std::move(outcome), std::move(stop), &bookSection};
}

std::vector<book::Calculation> projectBookCalculations(const command::Json& input, std::string_view decimalSeparator)
{
    // Uses the same sub-command and the same bookCalculation as bookOffers, so both routes produce
    // the same section.
    return project::singleCommandBook(drainageSubCommand(), "室内污水系统", &bookCalculation, input, decimalSeparator);
}

book::OfferedCalculations bookOffers()
{
    return {book::offeredCalculation(drainageSubCommand(), &bookCalculation)};
}

}  // namespace drainage
