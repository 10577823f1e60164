/*
 * Turns finished runs of the rainfall and sewer commands into sections of the calculation book. A
 * section goes through the inputs as typed, the formula with its numbers, the results and then the
 * stop. Final results are taken from the command's outcome and not computed again, so the book
 * agrees with the page; only intermediate values such as R^(2/3) are worked out here. A
 * Calculation bundles input, outcome and stop with the function that renders them, and
 * projectBookCalculations and bookOffers hand on what builds or holds these bundles.
 */
#include "storm_book_section.h"

#include "book/core/formula_text.h"
#include "book/core/outcome_reading.h"
#include "project/page_book.h"
#include "storm_sub_commands.h"

#include <cmath>
#include <numbers>

namespace book {

namespace {

using storm::StormRainfallInput;
using storm::StormSewerInput;

// The texts go in as typed, not as parsed numbers, so a run refused for a bad box still shows what
// that box held.
Fields rainfallFields(const StormRainfallInput& input)
{
    return Fields{{{"A1:", input.A1, ""},
                   {"C:", input.C, ""},
                   {"b:", input.b, ""},
                   {"n:", input.n, ""},
                   {"降雨历时t(min)：", input.t, ""},
                   {"重现期P(年):", input.P, ""},
                   {"流域面积(ha)：", input.F, ""},
                   {"综合径流系数：", input.psi, ""}}};
}

// Title, expression and symbols are filled in first, so a stopped run still shows the general
// formula; the worked line is added only when all ten values are at hand. With the default boxes
// lg 1 = 0, so q = 167 × 5.838 / 10^0.442, about 352.4, and Q = 0.5 × q × 1, about 176.2.
Formula rainfallFormula(const StormRainfallInput& input, const command::Outcome& outcome)
{
    Formula formula;
    formula.title = "暴雨强度与雨水设计流量";
    formula.expression = "q = 167·A1·(1 + C·lg P) / (t + b)^n；Q = ψ·q·F";
    formula.symbols = {{"q", "设计暴雨强度", "L/(s·ha)"},
                       {"A1, C, b, n", "地方暴雨强度公式参数", ""},
                       {"t", "降雨历时", "min"},
                       {"P", "设计重现期", "年"},
                       {"ψ", "综合径流系数", ""},
                       {"F", "汇水面积", "ha"},
                       {"Q", "雨水设计流量", "L/s"}};
    const auto intensity = figure(outcome, "intensity");
    const auto flow = figure(outcome, "flow");
    // The outcome's figures carry t, P, F and ψ but not these four parameters, so they are parsed
    // again from the boxes with the separator the run used.
    const auto a1 = boxNumber(input.A1, input.decimalSeparator);
    const auto c = boxNumber(input.C, input.decimalSeparator);
    const auto b = boxNumber(input.b, input.decimalSeparator);
    const auto n = boxNumber(input.n, input.decimalSeparator);
    const auto t = figure(outcome, "duration");
    const auto p = figure(outcome, "returnPeriod");
    const auto f = figure(outcome, "area");
    const auto psi = figure(outcome, "runoff");
    // A refused run has no Memo2 figures; returning here also keeps the dereferences below from
    // touching empty values.
    if (!intensity || !flow || !a1 || !c || !b || !n || !t || !p || !f || !psi) return formula;
    formula.substituted = "q = 167 × " + readNumber(*a1) + " × (1 + " + readNumber(*c) + " × lg " + readNumber(*p) +
                          ") / (" + readNumber(*t) + " + " + readNumber(*b) + ")^" + readNumber(*n) + " = " +
                          shown(*intensity) + " L/(s·ha)；Q = " + readNumber(*psi) + " × " + shown(*intensity) +
                          " × " + readNumber(*f) + " = " + shown(*flow) + " L/s";
    return formula;
}

// Must keep the order of grid columns 1 to 8, since the results are placed under these headings by
// position.
constexpr const char* Diameters[] = {"300", "400", "500", "600", "700", "800", "900", "1000"};

Formula sewerFormula(const StormSewerInput& input, const command::Outcome& outcome)
{
    Formula formula;
    formula.title = "雨水管满流排水能力（曼宁公式，以管径300mm为例）";
    formula.expression = "S = s/1000；R = D/4；v = √S·R^(2/3) / n；Q = 1000·π·r²·R^(2/3)·√S / n";
    formula.symbols = {{"s", "管道坡度", "‰"},
                       {"S", "管道坡度", ""},
                       {"D, r", "管道内径、半径", "m"},
                       {"R", "满流水力半径", "m"},
                       {"n", "钢筋混凝土管粗糙系数（0.013）", ""},
                       {"v", "满流流速", "m/s"},
                       {"Q", "满流排水能力", "L/s"}};
    // Column 1 is the 300 mm pipe, with its capacity in row 1 and its velocity in row 2, as
    // computeSewerTable writes them.
    const command::Output* flowCell = outcome.find("StringGrid2", 1, 1);
    const command::Output* velocityCell = outcome.find("StringGrid2", 1, 2);
    const auto slope = boxNumber(input.slope, input.decimalSeparator);
    // A refused slope leaves no cells, so only the general formula is shown then.
    if (!flowCell || !velocityCell || !slope) return formula;
    // Half of 0.3 m, so R = 0.15 / 2 = 0.075 m, the same as D/4. For a slope of 3 per mille, S =
    // 0.003 and R^(2/3) is about 0.178, which gives v of about 0.75 m/s and Q of about 53 L/s.
    const numeric::Real radius = 0.15L;
    const numeric::Real hydraulicRadius = radius / 2;
    const std::string s = shortNumber(static_cast<numeric::Real>(*slope) / 1000);
    const std::string power = shortNumber(std::pow(hydraulicRadius, 2.0L / 3));
    formula.substituted = "D = 0.3 m，S = " + readNumber(*slope) + "/1000 = " + s + "，R = 0.3/4 = " +
                          shortNumber(hydraulicRadius) + " m，R^(2/3) = " + power + "；v = √" + s + " × " + power +
                          " / 0.013 = " + velocityCell->text + " m/s；Q = 1000 × π × 0.15² × " + power + " × √" + s +
                          " / 0.013 = " + flowCell->text + " L/s";
    return formula;
}

}  // namespace

}  // namespace book

namespace storm {

book::Section rainfallBookSection(const StormRainfallInput& input, const command::Outcome& outcome)
{
    using namespace book;
    Section section{"stormRainfall", "室外雨水管计算：雨水量计算", {}};
    section.blocks.push_back(Heading{"输入数据"});
    section.blocks.push_back(rainfallFields(input));
    section.blocks.push_back(Heading{"计算公式"});
    section.blocks.push_back(rainfallFormula(input, outcome));
    section.blocks.push_back(Heading{"计算结果"});
    for (const std::string& line : shownLines(outcome, "Memo2")) section.blocks.push_back(Paragraph{line, true});
    addStop(section, outcome);
    return section;
}

book::Section sewerBookSection(const StormSewerInput& input, const command::Outcome& outcome)
{
    using namespace book;
    Section section{"stormSewer", "室外雨水管计算：雨水管计算", {}};
    section.blocks.push_back(Heading{"输入数据"});
    section.blocks.push_back(Fields{{{"坡度(千分之一)：", input.slope, ""}}});
    section.blocks.push_back(Heading{"计算公式"});
    section.blocks.push_back(sewerFormula(input, outcome));
    section.blocks.push_back(Heading{"计算结果"});
    std::vector<std::vector<std::string>> rows = gridRows(outcome, "StringGrid2", 9, 1, 2);
    if (!rows.empty()) {
        Table table;
        table.caption = "雨水管排水能力（钢筋混凝土管，n=0.013，h/D=1.0）";
        table.heading = {"管径(mm)"};
        for (const char* diameter : Diameters) table.heading.emplace_back(diameter);
        const char* rowHeadings[] = {"流量(l/s)", "流速(m/s)"};
        // The command writes only columns 1 to 8, so the row headings are put into cell 0 here;
        // the limit of 2 is the size of rowHeadings.
        for (std::size_t index = 0; index < rows.size() && index < 2; ++index) rows[index][0] = rowHeadings[index];
        table.rows = std::move(rows);
        section.blocks.push_back(std::move(table));
    }
    addStop(section, outcome);
    return section;
}

book::Calculation rainfallBookCalculation(StormRainfallInput input, command::Outcome outcome)
{
    // Copied before outcome is moved: the braced values below are evaluated left to right, so
    // reading outcome.stop there would come after the move.
    std::optional<command::Stop> stop = outcome.stop;
    return {"stormRainfall", std::move(input), std::move(outcome), std::move(stop), &rainfallBookSection};
}

book::Calculation sewerBookCalculation(StormSewerInput input, command::Outcome outcome)
{
    // As for the rainfall, the stop is copied out before outcome is moved.
    std::optional<command::Stop> stop = outcome.stop;
    return {"stormSewer", std::move(input), std::move(outcome), std::move(stop), &sewerBookSection};
}

std::vector<book::Calculation> projectBookCalculations(const command::Json& input, std::string_view decimalSeparator)
{
    std::vector<book::Calculation> calculations = project::singleCommandBook(
        rainfallSubCommand(), "室外雨水管计算：雨水量计算", &rainfallBookCalculation, input, decimalSeparator);
    // Appended after the rainfall so that the book follows the order of the page.
    for (book::Calculation& sewer : project::singleCommandBook(sewerSubCommand(), "室外雨水管计算：雨水管计算",
                                                               &sewerBookCalculation, input, decimalSeparator))
        calculations.push_back(std::move(sewer));
    return calculations;
}

book::OfferedCalculations bookOffers()
{
    return {book::offeredCalculation(rainfallSubCommand(), &rainfallBookCalculation),
            book::offeredCalculation(sewerSubCommand(), &sewerBookCalculation)};
}

}  // namespace storm
