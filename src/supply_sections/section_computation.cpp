/*
 * Computes a table of pipe sections: the header is read once, then each row is turned into flow,
 * size, velocity and losses, and the losses are added up into the pressure needed at the inlet. A
 * bad header ends the computation with no totals. A bad row is reported by throwing CellProblem or
 * numeric::Fault, caught row by row, so the other rows still count. SectionFigures carries a row's
 * figures both to its result cells and to the book's formulas, which are worked on the first row
 * that succeeds.
 */
#include "supply_sections_table.h"

#include "section_sizing.h"

#include "sections/tsv_text.h"

#include "book/core/formula_text.h"
#include "numeric/checked_math.h"
#include "numeric/faults.h"
#include "numeric/number_text.h"
#include "supply/design_flow.h"
#include "supply/hydraulic_table.h"
#include "supply/pipe_catalogue.h"
#include "supply/supply_sub_commands.h"

#include <algorithm>
#include <variant>

namespace supply_sections {

namespace {

using numeric::Real;
using sections::ResultCell;
using sections::ResultRow;
using sections::RowProblem;
using sections::TableInput;
using sections::TableResult;
using sections::Total;

// kPa per metre of water: the elevation's head at the 10 000 Pa per metre
// of water the pipe gradients are worked in.
constexpr Real KilopascalsPerMetre = 10;
// Above this many sections the book sums the path's losses without listing
// each term.
constexpr std::size_t ListedTerms = 12;

// The header boxes once checked, shared by all rows. After readHeader succeeds, material points at
// an entry of SupplyPipeCatalogue and is not null, which the row functions rely on when they
// dereference it.
struct Header {
    int category = 0;
    bool flushValve = false;
    const supply::SupplyPipeMaterial* material = nullptr;
    double localLossPercent = 0;
    double elevation = 0;        // m
    double meterLoss = 0;        // kPa
    double workingPressure = 0;  // kPa
    VelocityLimits limits;
};

// A section's figures, kept for the totals and the book's worked formulas.
struct SectionFigures {
    std::optional<double> fixtureUnits;  // where the flow comes from them
    double flow = 0;                     // L/s, as shown (two decimals)
    // Index into the material's sizes, from 0 to SizesPerMaterial - 1, not a nominal diameter.
    int size = 0;
    supply::SupplyHydraulicRow hydraulics{};
    // The velocity limit in m/s that applies to this size; it is looked up again for each size
    // tried.
    double limit = 0;
    double length = 0;
    double frictionLoss = 0;  // kPa
    double localLoss = 0;     // kPa
    double loss = 0;          // kPa
    // Stays empty when the size was chosen automatically and keeps within its limit.
    std::string mark;
};

// Thrown by the functions that read a row and caught in computeSupplySections, which adds the row
// index. The column is the input column to blame.
struct CellProblem {
    int column;
    std::string reason;
};

// Used for the shown cells and totals; sectionFlow also reads its text back to round the flow.
std::string decimals(Real value, int count)
{
    return numeric::fixedText(value, 1, count);
}

// ---- The header ----

// The number of a header box, or why it cannot be used.
std::variant<double, std::string> headerNumber(const TableInput& input, HeaderField field, bool mayBeNegative)
{
    const std::string& text = input.header.at(static_cast<std::size_t>(field));
    const std::optional<double> number = numeric::guardedTextToFloat(text, input.decimalSeparator);
    if (!number) return "不是数字“" + text + "”";
    // Zero passes, so a box may be set to 0 to leave its share out of the sum.
    if (!mayBeNegative && *number < 0) return std::string("不能为负数");
    return *number;
}

// Checks the boxes in a fixed order and returns at the first that fails, so one header problem is
// reported at a time, prefixed with the box's caption. The string alternative of the result is
// that problem.
std::variant<Header, std::string> readHeader(const TableInput& input, const sections::TableDefinition& definition)
{
    Header header;
    const auto word = [&](HeaderField field) -> const std::string& { return input.header.at(static_cast<std::size_t>(field)); };
    const auto refusal = [&](HeaderField field, const std::string& why) {
        return std::string(definition.header[static_cast<std::size_t>(field)].caption) + "：" + why;
    };
    const std::optional<int> category = command::itemByIndexOrText(word(CategoryField), supply::categoryItems());
    if (!category) return refusal(CategoryField, "没有这一项“" + word(CategoryField) + "”");
    header.category = *category;
    // A word that is not a switch word counts as no flush valves; unlike the other boxes, this one
    // never refuses.
    header.flushValve = command::switchWord(word(FlushValveField)).value_or(false);
    const std::optional<int> material = command::choiceByNameOrCaption(word(MaterialField), supply::materialChoices());
    if (!material) return refusal(MaterialField, "没有这种管材“" + word(MaterialField) + "”");
    // Points into the catalogue itself, so the pointer stays good when the Header is copied into
    // the result.
    header.material = &supply::SupplyPipeCatalogue.at(static_cast<std::size_t>(*material));

    // Pairs a box with the member it fills. The pointers aim into the local header and are used
    // only inside the loop below, before the header is copied out.
    struct NumberField {
        HeaderField field;
        double* value;
        bool mayBeNegative;
    };
    // The fixture may stand below the inlet; nothing else may be negative.
    for (const NumberField& number : {NumberField{LocalLossField, &header.localLossPercent, false},
                                      NumberField{ElevationField, &header.elevation, true},
                                      NumberField{MeterLossField, &header.meterLoss, false},
                                      NumberField{WorkingPressureField, &header.workingPressure, false},
                                      NumberField{LimitDn20Field, &header.limits.upToDn20, false},
                                      NumberField{LimitDn40Field, &header.limits.upToDn40, false},
                                      NumberField{LimitDn70Field, &header.limits.upToDn70, false},
                                      NumberField{LimitDn80Field, &header.limits.fromDn80, false}}) {
        std::variant<double, std::string> read = headerNumber(input, number.field, number.mayBeNegative);
        if (const std::string* why = std::get_if<std::string>(&read)) return refusal(number.field, *why);
        *number.value = std::get<double>(read);
    }
    return header;
}

// ---- A row ----

// A cell's number: nothing for a blank cell; a text that is not a number,
// or a negative number, is the row's problem.
std::optional<double> cellNumber(const std::vector<std::string>& cells, InputColumn column,
                                 std::string_view decimalSeparator)
{
    // Indexed without a check: computeSupplySections has already resized the row to the number of
    // input columns.
    const std::string& text = cells[static_cast<std::size_t>(column)];
    if (sections::trimmedCell(text).empty()) return std::nullopt;
    const std::optional<double> number = numeric::guardedTextToFloat(text, decimalSeparator);
    if (!number) throw CellProblem{column, "不是数字“" + text + "”"};
    if (*number < 0) throw CellProblem{column, "不能为负数"};
    return number;
}

// The section's flow in L/s as the supply page takes it: typed in, or the
// design flow of its fixture units; either way the two-decimal text shown,
// read back, so that the figures follow from the flow the table shows.
double sectionFlow(const std::vector<std::string>& cells, const Header& header, std::string_view decimalSeparator,
                   SectionFigures& figures)
{
    // A typed flow wins: the fixture units are then neither read nor checked. A typed 0 counts as
    // a flow too, so it is refused below instead of falling back to the fixture units.
    std::optional<double> flow = cellNumber(cells, FlowColumn, decimalSeparator);
    // Remembers which cell the flow came from, so that a zero flow is blamed on the cell the user
    // filled in.
    InputColumn flowColumn = FlowColumn;
    if (!flow) {
        // Set only on this path; its presence later decides whether the book gets a design flow
        // formula.
        figures.fixtureUnits = cellNumber(cells, FixtureUnitsColumn, decimalSeparator);
        if (!figures.fixtureUnits) throw CellProblem{FixtureUnitsColumn, "缺少当量数或流量"};
        if (*figures.fixtureUnits == 0) throw CellProblem{FixtureUnitsColumn, "零当量不用计算"};
        const auto designFlow = supply::SupplyDesignFlow(*figures.fixtureUnits, header.category, header.flushValve);
        // Zero fixture units are refused above and the category is checked
        // with the header, so the formula gives a flow.
        if (!std::holds_alternative<double>(designFlow)) throw CellProblem{FixtureUnitsColumn, "零当量不用计算"};
        flow = std::get<double>(designFlow);
        flowColumn = FixtureUnitsColumn;
    }
    // Rounds by way of the text: 1.336 becomes "1.34" and then 1.34. A flow of 0.004 becomes
    // "0.00", so it is refused as zero although the cell held something.
    const double shown = numeric::textToFloat(decimals(*flow, 2));
    if (shown == 0) throw CellProblem{flowColumn, "零流量不用计算"};
    return shown;
}

// The smallest size whose velocity keeps within its limit; where none does,
// the largest, marked.
void chooseSize(const Header& header, SectionFigures& figures)
{
    // Each pass overwrites the figures, so when no size fits the loop leaves those of the last
    // one. The limit depends on the nominal size and must be looked up again with every pass.
    for (int size = 0; size < supply::SizesPerMaterial; ++size) {
        figures.size = size;
        figures.hydraulics = supply::SupplyHydraulicTableRow(figures.flow, *header.material, size);
        figures.limit = velocityLimit(header.limits, nominalSize(figures.hydraulics.sizeLabel));
        // A velocity equal to the limit is accepted.
        if (figures.hydraulics.velocity <= figures.limit) return;
    }
    figures.mark = "最大管径流速仍超限";
}

// Keeps the size the user named even when its velocity is over the limit; only the mark tells the
// two cases apart, and the losses are worked on that size either way.
void fixSize(const Header& header, int size, SectionFigures& figures)
{
    figures.size = size;
    figures.hydraulics = supply::SupplyHydraulicTableRow(figures.flow, *header.material, size);
    figures.limit = velocityLimit(header.limits, nominalSize(figures.hydraulics.sizeLabel));
    figures.mark = figures.hydraulics.velocity > figures.limit ? "指定管径，流速超限" : "指定管径";
}

// Lists the material's size labels, joined by "、", for the message about a size it does not have.
std::string sizeChoices(const supply::SupplyPipeMaterial& material)
{
    std::string choices;
    for (const std::string_view label : material.SizeLabels) choices += (choices.empty() ? "" : "、") + std::string(label);
    return choices;
}

// Works out one row, or throws at its first problem. The order of the checks, name, flow, length
// and then size, decides which problem a row with several is reported for.
SectionFigures sectionFigures(const std::vector<std::string>& cells, const Header& header,
                              std::string_view decimalSeparator)
{
    if (sections::trimmedCell(cells[NameColumn]).empty()) throw CellProblem{NameColumn, "缺少管段名称"};
    SectionFigures figures;
    // Must come before the size is settled, since chooseSize and fixSize read figures.flow. The
    // call also fills in figures.fixtureUnits through its last argument.
    figures.flow = sectionFlow(cells, header, decimalSeparator, figures);
    const std::optional<double> length = cellNumber(cells, LengthColumn, decimalSeparator);
    if (!length) throw CellProblem{LengthColumn, "缺少管长"};
    // A length of 0 is accepted and gives a section without losses; only a blank cell is refused.
    figures.length = *length;
    // A blank size cell asks for the automatic choice; anything else must be one of the material's
    // labels.
    if (sections::trimmedCell(cells[SizeColumn]).empty()) {
        chooseSize(header, figures);
    } else if (const std::optional<int> size = sizeLabelled(*header.material, cells[SizeColumn])) {
        fixSize(header, *size, figures);
    } else {
        throw CellProblem{SizeColumn, "管材没有这个管径（" + sizeChoices(*header.material) + "）"};
    }
    // Pa/m times m is Pa; the losses are added up in kPa.
    const Real friction = numeric::checkedMul(Real(figures.hydraulics.gradient), figures.length) / 1000;
    // The local loss is a percentage of the friction loss: 500 Pa/m over 10 m is 5 kPa, and at 30
    // % the local loss is 1.5 kPa, 6.5 kPa together.
    const Real local = friction * header.localLossPercent / 100;
    figures.frictionLoss = numeric::toDouble(friction);
    figures.localLoss = numeric::toDouble(local);
    // Added from the unrounded values, so the shown cells may differ from their sum in the last
    // digit: 0.3344 and 30 % of it show as 0.334 and 0.100, their sum as 0.435.
    figures.loss = numeric::toDouble(friction + local);
    return figures;
}

// Expects a running loss that already includes this section, since the last cell shows the total
// up to and including the row.
ResultRow resultRow(const SectionFigures& figures, Real runningLoss)
{
    // Each cell pairs the rounded text with the unrounded number; the size cell, being a label,
    // has no number.
    const auto cell = [](Real value, int count) { return ResultCell{decimals(value, count), static_cast<double>(value)}; };
    ResultRow row;
    row.cells = {
        cell(figures.flow, 2),
        ResultCell{std::string(figures.hydraulics.sizeLabel), std::nullopt},
        cell(figures.hydraulics.velocity, 2),
        cell(figures.limit, 2),
        cell(figures.hydraulics.gradient, 2),
        cell(figures.frictionLoss, 3),
        cell(figures.localLoss, 3),
        cell(figures.loss, 3),
        cell(runningLoss, 3),
    };
    row.mark = figures.mark;
    return row;
}

// ---- The book's formulas ----

Total designFlowFormula(const Header& header, const SectionFigures& first, std::string_view name)
{
    // Dereferences the fixture units, so it may be called only for a section whose flow was
    // computed from them.
    Total formula;
    formula.caption = "设计秒流量（以管段 " + std::string(name) + " 为例）";
    // With flush valves the fixed 1.1 takes the place of k·N, and k drops out of the symbols as
    // well. For N = 100 the two forms come to 2·α + 1.1 and 2·α + 100·k.
    formula.expression = header.flushValve ? "q = 0.2·α·√N + 1.1" : "q = 0.2·α·√N + k·N";
    formula.symbols = {{"q", "设计秒流量", "L/s"}, {"α", "建筑物类别系数", ""}};
    if (!header.flushValve) formula.symbols.push_back({"k", "建筑物类别系数", "L/s"});
    formula.symbols.push_back({"N", "卫生器具给水当量数", ""});
    const supply::BuildingCategory& category = supply::BuildingCategories.at(static_cast<std::size_t>(header.category));
    const std::string n = book::readNumber(*first.fixtureUnits);
    formula.substituted = "q = 0.2 × " + book::readNumber(category.Alpha) + " × √" + n +
                          (header.flushValve ? " + 1.1" : " + " + book::readNumber(category.KCoefficient) + " × " + n) +
                          " = " + decimals(first.flow, 2) + " L/s";
    return formula;
}

// Writes out velocity and gradient for one section with the material's own coefficient and
// exponents. The factor f appears in the expression, the symbols and the numbers only for a
// material with the low velocity correction, so the three must change together.
Total hydraulicsFormula(const Header& header, const SectionFigures& first, std::string_view name)
{
    const supply::SupplyPipeMaterial& material = *header.material;
    // The same index picks the diameter and the multiplier, so both arrays must keep the order of
    // the sizes.
    const std::size_t size = static_cast<std::size_t>(first.size);
    Total formula;
    formula.caption = "管径、流速与水力坡降（以管段 " + std::string(name) + " 为例）";
    formula.expression = material.LowVelocityCorrection
                             ? "v = 4·Q / (π·D²) ≤ [v]；  i = C·f·m·Q^a / D^b，v < 1.2 m/s 时 f = 0.852·(1 + 0.867/v)^0.3"
                             : "v = 4·Q / (π·D²) ≤ [v]；  i = C·m·Q^a / D^b";
    formula.symbols = {{"Q", "设计秒流量 q/1000", "m³/s"},
                       {"D", "计算内径", "m"},
                       {"v", "流速", "m/s"},
                       {"[v]", "流速限值，取满足的最小管径", "m/s"},
                       {"i", "水力坡降", "Pa/m"},
                       {"C", "管材系数（" + book::readNumber(material.Coefficient) + "）", ""},
                       {"a, b", "流量指数、管径指数（" + book::readNumber(material.FlowExponent) + "、" +
                                    book::readNumber(material.DiameterExponent) + "）",
                        ""},
                       {"m", "管径修正系数", ""}};
    if (material.LowVelocityCorrection) formula.symbols.push_back({"f", "低流速修正系数", ""});
    // The formula works in m³/s and m, hence both divisions: 1.34 L/s becomes 0.00134 and a
    // diameter of 25 mm becomes 0.025.
    const Real q = Real(first.flow) / 1000;
    const Real d = Real(material.CalcDiameters[size]) / 1000;
    std::string factor = book::readNumber(material.Multipliers[size]);
    // Puts f before m, in the order in which the expression names them.
    if (material.LowVelocityCorrection) factor = book::shortNumber(first.hydraulics.lowVelocityFactor) + " × " + factor;
    formula.substituted = book::joined(
        {first.hydraulics.sizeLabel, "：v = 4 × ", book::shortNumber(q), " / (π × ", book::shortNumber(d), "²) = ",
         decimals(first.hydraulics.velocity, 2), " m/s ≤ ", decimals(first.limit, 2), " m/s；  i = ",
         book::readNumber(material.Coefficient), " × ", factor, " × ", book::shortNumber(q), "^",
         book::readNumber(material.FlowExponent), " / ", book::shortNumber(d), "^",
         book::readNumber(material.DiameterExponent), " = ", decimals(first.hydraulics.gradient, 2), " Pa/m"});
    return formula;
}

// Prints figures already worked out in sectionFigures and computes nothing anew, so multiplying
// the rounded numbers by hand can differ in the last digit.
Total lossFormula(const Header& header, const SectionFigures& first, std::string_view name)
{
    Total formula;
    formula.caption = "管段水头损失（以管段 " + std::string(name) + " 为例）";
    formula.expression = "hf = i·L / 1000；  hj = P·hf / 100；  h = hf + hj";
    formula.symbols = {{"hf", "沿程水头损失", "kPa"},
                       {"L", "管段长度", "m"},
                       {"hj", "局部水头损失", "kPa"},
                       {"P", "局部损失占沿程损失的百分数（设计人员取值）", "%"},
                       {"h", "管段水头损失", "kPa"}};
    formula.substituted = book::joined({"hf = ", decimals(first.hydraulics.gradient, 2), " × ",
                                        book::readNumber(first.length), " / 1000 = ", decimals(first.frictionLoss, 3),
                                        " kPa；  hj = ", book::readNumber(header.localLossPercent), " × ",
                                        decimals(first.frictionLoss, 3), " / 100 = ", decimals(first.localLoss, 3),
                                        " kPa；  h = ", decimals(first.loss, 3), " kPa"});
    return formula;
}

// ---- The totals ----

std::vector<Total> totals(const Header& header, const std::vector<double>& losses, Real pathLoss)
{
    // Builds the three totals from the rows that were computed. With none, the path loss is 0.000
    // kPa and the pressure consists of elevation, meter loss and working pressure alone.
    Total path;
    path.name = "pathLoss";
    path.caption = "管路总水头损失";
    path.expression = "H2 = Σh";
    path.symbols = {{"H2", "从最不利点到引入管各管段水头损失之和", "kPa"}};
    std::string terms;
    // Twelve losses are still written out one by one; thirteen become "Σ(13段)".
    if (losses.size() <= ListedTerms) {
        for (const double loss : losses) terms += (terms.empty() ? "" : " + ") + decimals(loss, 3);
    } else {
        terms = "Σ(" + std::to_string(losses.size()) + "段)";
    }
    path.value = numeric::toDouble(pathLoss);
    path.text = decimals(pathLoss, 3) + " kPa";
    // A sum of one term (or none) is its result.
    path.substituted = "H2 = " + (losses.size() > 1 ? terms + " = " : std::string()) + path.text;

    // Negative when the fixture stands below the inlet: -3 m takes 30 kPa off the pressure needed.
    const Real elevationHead = KilopascalsPerMetre * header.elevation;
    // For example 20 m of height, 35 kPa path loss, 15 kPa meter loss and 50 kPa working pressure
    // give 200 + 35 + 15 + 50 = 300 kPa.
    const Real inlet = elevationHead + pathLoss + header.meterLoss + header.workingPressure;
    Total pressure;
    pressure.name = "inletPressure";
    pressure.caption = "引入管所需压力";
    pressure.expression = "H = 10·H1 + H2 + H3 + H4";
    pressure.symbols = {{"H1", "最不利点高于引入管的高度", "m"},
                        {"H2", "管路总水头损失", "kPa"},
                        {"H3", "水表水头损失", "kPa"},
                        {"H4", "最不利点所需工作压力", "kPa"}};
    pressure.value = numeric::toDouble(inlet);
    pressure.text = decimals(inlet, 3) + " kPa";
    pressure.substituted = book::joined({"H = 10 × ", book::readNumber(header.elevation), " + ", decimals(pathLoss, 3),
                                         " + ", book::readNumber(header.meterLoss), " + ",
                                         book::readNumber(header.workingPressure), " = ", pressure.text});

    Total megapascals;
    megapascals.name = "inletPressureMPa";
    megapascals.caption = "引入管所需压力(MPa)";
    megapascals.expression = "H = H(kPa) / 1000";
    // Divides the unrounded pressure, not the text shown above it; 300 kPa becomes "0.300 MPa".
    megapascals.value = numeric::toDouble(inlet / 1000);
    megapascals.text = decimals(inlet / 1000, 3) + " MPa";
    megapascals.substituted = "H = " + decimals(inlet, 3) + " / 1000 = " + megapascals.text;
    return {path, pressure, megapascals};
}

}  // namespace

TableResult computeSupplySections(const TableInput& input)
{
    const sections::TableDefinition definition = tableDefinition();
    TableResult result;
    // Sized before the header is checked, so there is one result row for each input row even when
    // the header is refused, and both share the same index.
    result.rows.resize(input.rows.size());
    std::variant<Header, std::string> read = readHeader(input, definition);
    if (const std::string* problem = std::get_if<std::string>(&read)) {
        result.headerProblem = *problem;
        return result;
    }
    const Header& header = std::get<Header>(read);
    Real runningLoss = 0;
    std::vector<double> losses;
    for (std::size_t index = 0; index < input.rows.size(); ++index) {
        std::vector<std::string> cells = input.rows[index];
        // Fills a short row up with empty cells and cuts a long one; the unchecked cell lookups in
        // the row functions depend on it.
        cells.resize(definition.inputColumns.size());
        // A wholly blank row is no problem: its result row stays empty and the running loss
        // carries on past it.
        if (sections::blankCells(cells)) continue;
        try {
            // Throws before the sums are touched, so a row refused here adds nothing to the
            // running loss or the totals.
            const SectionFigures figures = sectionFigures(cells, header, input.decimalSeparator);
            // Has to precede resultRow, which shows the sum including this row.
            runningLoss += figures.loss;
            losses.push_back(figures.loss);
            result.rows[index] = resultRow(figures, runningLoss);
            // True only until the first row succeeds. If that row's flow was typed in, the book
            // gets no design flow formula, even when later rows use fixture units.
            if (result.rowFormulas.empty()) {
                if (figures.fixtureUnits) result.rowFormulas.push_back(designFlowFormula(header, figures, cells[NameColumn]));
                result.rowFormulas.push_back(hydraulicsFormula(header, figures, cells[NameColumn]));
                result.rowFormulas.push_back(lossFormula(header, figures, cells[NameColumn]));
            }
        } catch (const CellProblem& problem) {
            result.problems.push_back({static_cast<int>(index), problem.column, problem.reason});
        } catch (const numeric::Fault& fault) {
            // A numeric fault cannot be tied to one cell, so the column is given as -1.
            result.problems.push_back({static_cast<int>(index), -1, fault.text()});
        }
    }
    // Given even when some rows have problems; those rows are then missing from the sum.
    result.totals = totals(header, losses, runningLoss);
    return result;
}

}  // namespace supply_sections
