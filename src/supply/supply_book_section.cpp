/*
 * Writes the water supply calculation into the calculation book: the inputs, the formulas with
 * numbers put in, and the results. bookCalculation packs an input and its outcome together with a
 * pointer to bookSection, which later lays the section out from those two. Results are read back
 * from the outcome by the names SupplyCommand wrote them under ("Edj2", "Label2", "StringGrid1"
 * and the figure "flow"), so renaming one there means renaming it here. A command that stopped
 * early still gets a section, with the parts it never reached left out or left without numbers.
 */
#include "supply_book_section.h"

#include "book/core/formula_text.h"
#include "book/core/outcome_reading.h"
#include "project/page_book.h"

#include "design_flow.h"
#include "hydraulic_table.h"
#include "pipe_catalogue.h"
#include "supply_sub_commands.h"

namespace book {

namespace {

using supply::SupplyInput;

std::string yesNo(bool checked)
{
    return checked ? "是" : "否";
}

// An index outside the list is a state the command refuses but the book must still print, so it
// gets a placeholder instead of an array access.
std::string categoryCaption(int category)
{
    if (category < 0 || category >= static_cast<int>(supply::BuildingCategories.size())) return "（未选择）";
    return std::string(supply::BuildingCategories[static_cast<std::size_t>(category)].caption);
}

Fields inputFields(const SupplyInput& input, const supply::SupplyPipeMaterial& material)
{
    Fields fields;
    fields.fields.push_back({"根据当量数计算流量", yesNo(input.byFixtureUnits), ""});
    // Only the inputs the command used are listed: with fixture units the typed flow is ignored,
    // and without them the category, units and valve are. The numbers are printed as typed, even
    // where they could not be read.
    if (input.byFixtureUnits) {
        fields.fields.push_back({"建筑物类别：", categoryCaption(input.category), ""});
        fields.fields.push_back({"当量数：", input.fixtureUnits, ""});
        fields.fields.push_back({"自闭式大便器冲洗阀", yesNo(input.flushValve), ""});
    } else {
        fields.fields.push_back({"流量(L/s)：", input.flow, ""});
    }
    fields.fields.push_back({"管材", std::string(material.caption), ""});
    return fields;
}

Formula designFlowFormula(const SupplyInput& input, const command::Outcome& outcome)
{
    Formula formula;
    formula.title = "设计秒流量";
    formula.expression = input.flushValve ? "q = 0.2·α·√N + 1.1" : "q = 0.2·α·√N + k·N";
    formula.symbols = {{"q", "设计秒流量", "L/s"},
                       {"α", "建筑物类别系数", ""},
                       {"k", "建筑物类别系数", "L/s"},
                       {"N", "卫生器具给水当量数", ""}};
    // Position 2 is k, which the flush valve formula replaces with the fixed 1.1; reordering the
    // symbols above would remove the wrong one.
    if (input.flushValve) formula.symbols.erase(formula.symbols.begin() + 2);
    const std::optional<double> flow = figure(outcome, "flow");
    const std::optional<double> fixtureUnits = boxNumber(input.fixtureUnits, input.decimalSeparator);
    // Without a flow, a readable N or a valid category the general formula is returned with no
    // substitution. The range check must also come before the array access below.
    if (!flow || !fixtureUnits || input.category < 0 ||
        input.category >= static_cast<int>(supply::BuildingCategories.size()))
        return formula;
    const supply::BuildingCategory& category = supply::BuildingCategories[static_cast<std::size_t>(input.category)];
    const std::string n = readNumber(*fixtureUnits);
    // For N = 100 in category 1 (α 1.02, k 0.0045) this is 0.2 × 1.02 × 10 + 0.45 = 2.49 L/s, or
    // 2.04 + 1.1 = 3.14 L/s with the flush valve.
    formula.substituted = "q = 0.2 × " + readNumber(category.Alpha) + " × √" + n +
                          (input.flushValve ? " + 1.1" : " + " + readNumber(category.KCoefficient) + " × " + n) +
                          " = " + shown(*flow) + " L/s";
    return formula;
}

// The table's first row worked by hand: the largest velocity and gradient.
Formula tableFormula(const supply::SupplyPipeMaterial& material, const command::Outcome& outcome)
{
    Formula formula;
    formula.title = "流速与水力坡降（以表中第一种管径为例）";
    formula.expression = material.LowVelocityCorrection
                             ? "v = 4·Q / (π·D²)；  i = C·f·m·Q^a / D^b，v < 1.2 m/s 时 f = 0.852·(1 + 0.867/v)^0.3，否则 f = 1"
                             : "v = 4·Q / (π·D²)；  i = C·m·Q^a / D^b";
    formula.symbols = {{"Q", "设计秒流量 q/1000", "m³/s"},
                       {"D", "计算内径", "m"},
                       {"v", "流速", "m/s"},
                       {"i", "水力坡降", "Pa/m"},
                       {"C", "管材系数（" + readNumber(material.Coefficient) + "）", ""},
                       {"a, b", "流量指数、管径指数（" + readNumber(material.FlowExponent) + "、" +
                                    readNumber(material.DiameterExponent) + "）",
                        ""},
                       {"m", "管径修正系数", ""}};
    if (material.LowVelocityCorrection) formula.symbols.push_back({"f", "低流速修正系数", ""});
    const std::optional<double> flow = figure(outcome, "flow");
    const command::Output* velocityCell = outcome.find("StringGrid1", 1, 1);
    const command::Output* gradientCell = outcome.find("StringGrid1", 2, 1);
    // Row 0 of the grid is the heading, so row 1 is the first size. The command clears the rows
    // before computing, so an entry found there counts only if it is a written cell; otherwise the
    // formula stays without numbers.
    if (!flow || !velocityCell || !gradientCell || velocityCell->kind != command::Output::Kind::Cell ||
        gradientCell->kind != command::Output::Kind::Cell)
        return formula;
    // The formulas take m³/s and m: 1 L/s through the 24 mm bore of DN25 lined steel becomes 0.001
    // and 0.024, giving v = 2.21 m/s.
    const numeric::Real q = static_cast<numeric::Real>(*flow) / 1000;
    const numeric::Real d = static_cast<numeric::Real>(material.CalcDiameters[0]) / 1000;
    std::string factor = readNumber(material.Multipliers[0]);
    if (material.LowVelocityCorrection) {
        // The factor as the first row's gradient was worked with it.
        const supply::SupplyHydraulicRow row = supply::SupplyHydraulicTableRow(*flow, material, 0);
        // Written as f × m to match the order in the expression. For 0.5 L/s in DN25 steel, v is
        // about 0.94 m/s and f about 1.036; at 1 L/s, v is about 1.88 m/s and f is 1.
        factor = shortNumber(row.lowVelocityFactor) + " × " + factor;
    }
    // Velocity and gradient are quoted from the table's cells, not worked again, so the example
    // ends in exactly the text the table shows.
    formula.substituted = std::string(material.SizeLabels[0]) + "：v = 4 × " + shortNumber(q) + " / (π × " +
                          shortNumber(d) + "²) = " + velocityCell->text + " m/s；  i = " +
                          readNumber(material.Coefficient) + " × " + factor + " × " + shortNumber(q) + "^" +
                          readNumber(material.FlowExponent) + " / " + shortNumber(d) + "^" +
                          readNumber(material.DiameterExponent) + " = " + gradientCell->text + " Pa/m";
    return formula;
}

}  // namespace

}  // namespace book

namespace supply {

book::Section bookSection(const SupplyInput& input, const command::Outcome& outcome)
{
    using namespace book;
    // Throws std::out_of_range for an index outside the catalogue; a negative one becomes a huge
    // unsigned value and throws as well.
    const supply::SupplyPipeMaterial& material =
        supply::SupplyPipeCatalogue.at(static_cast<std::size_t>(input.material));
    Section section{"supply", "生活给水系统", {}};
    section.blocks.push_back(Heading{"输入数据"});
    section.blocks.push_back(inputFields(input, material));
    section.blocks.push_back(Heading{"计算公式"});
    if (input.byFixtureUnits) section.blocks.push_back(designFlowFormula(input, outcome));
    section.blocks.push_back(tableFormula(material, outcome));
    section.blocks.push_back(Heading{"计算结果"});
    Fields results;
    // The command writes this box only when it works the flow out from fixture units, so a typed
    // flow adds no results block here.
    if (const auto flow = book::shownText(outcome, "Edj2")) results.fields.push_back({"流量(L/s)：", *flow, ""});
    if (!results.fields.empty()) section.blocks.push_back(results);
    // The table as the page shows it: where the command stopped after
    // writing the caption, the caption over the headings and no rows.
    const std::optional<std::string> caption = book::shownText(outcome, "Label2");
    Table table;
    table.caption = caption.value_or("水力计算表");
    table.heading = {"管径(mm)", "流速V(m/s)", "坡降i(pa/m)"};
    // Three columns and nine rows below the heading, the same cells fillTable writes; a change to
    // the grid's layout has to be made in both.
    table.rows = gridRows(outcome, "StringGrid1", 3, 1, supply::SizesPerMaterial);
    if (caption || !table.rows.empty()) section.blocks.push_back(std::move(table));
    addStop(section, outcome);
    return section;
}

book::Calculation bookCalculation(SupplyInput input, command::Outcome outcome)
{
    // Copied before outcome is moved: the braced list is evaluated left to right, so reading
    // outcome.stop inside it would read a moved-from object.
    std::optional<command::Stop> stop = outcome.stop;
    return {"supply", std::move(input), std::move(outcome), std::move(stop), &bookSection};
}

std::vector<book::Calculation> projectBookCalculations(const command::Json& input, std::string_view decimalSeparator)
{
    return project::singleCommandBook(supplySubCommand(), "生活给水系统", &bookCalculation, input, decimalSeparator);
}

book::OfferedCalculations bookOffers()
{
    return {book::offeredCalculation(supplySubCommand(), &bookCalculation)};
}

}  // namespace supply
