/*
 * Writes the calculation out as text: general formulas with their symbols, the same formulas with
 * one section's numbers put in, and the sums and outlet flows of the whole table. Results are
 * taken from the finished table rather than worked again; only intermediate terms such as the
 * hydraulic radius are derived here. rowFormulas picks a section and passes it to one builder per
 * formula, while totals walks all rows. keyResult later finds the outlet flows by the names that
 * totals gave them.
 */
#include "storm_sections_formulas.h"

#include "book/core/formula_text.h"
#include "numeric/checked_math.h"
#include "numeric/number_text.h"

namespace storm_sections {

namespace {

using book::joined;
using book::readNumber;
using book::shortNumber;
using numeric::Real;
using sections::Total;

// Above this many sections a sum is written without its terms.
constexpr std::size_t ListedTerms = 12;
// Only printed, never calculated with: another value here would change the text but not the
// velocities. The symbol list in sewerFormula spells 0.013 out again, so both have to agree.
constexpr Real Roughness = 0.013;  // the sewer table's concrete pipe, as its formula shows it

std::string decimals(Real value, int count)
{
    return numeric::fixedText(value, 1, count);
}

// Returns a pointer into table, which must outlive it, or null when no section is computed.
// Sections with a problem or without a size are passed over, so the formula builders may
// dereference the diameter. If A heads the sewer and B lies below it with 1 minute of flow time
// above, B is returned even though A comes first.
const SectionResult* exampleSection(const StormSectionsTable& table)
{
    const SectionResult* first = nullptr;
    for (const SectionRow& row : table.rows) {
        if (!row.result.computed()) continue;
        if (row.result.upstreamFlowTime > 0) return &row.result;
        if (!first) first = &row.result;
    }
    return first;
}

std::string forSection(std::string_view caption, const SectionResult& section)
{
    return joined({caption, "（以管段 ", section.name, " 为例）"});
}

Total concentrationTimeFormula(const StormSectionsHeader& header, const SectionResult& section)
{
    Total formula;
    formula.caption = forSection("集水时间", section);
    formula.expression = "t = t1 + m·Σt2";
    formula.symbols = {{"t1", "地面集水时间", "min"},
                       {"m", "管内流行时间系数（设计人员取值）", ""},
                       {"Σt2", "上游各管段管内流行时间之和，取最长的一路", "min"}};
    // The pipe flow time is rounded for print while the result comes from the full values, so the
    // last digit may not follow from the printed terms. A typical text is t = 10 + 1 × 4.00 =
    // 14.00 min.
    formula.substituted = joined({"t = ", readNumber(header.inletTime), " + ", readNumber(header.flowTimeFactor), " × ",
                                  decimals(section.upstreamFlowTime, 2), " = ", decimals(section.concentrationTime, 2),
                                  " min"});
    return formula;
}

Total designFlowFormula(const StormSectionsHeader& header, const SectionResult& section)
{
    Total formula;
    formula.caption = forSection("暴雨强度与雨水设计流量", section);
    formula.expression = "q = 167·A1·(1 + C·lg P) / (t + b)^n；Q = ψ·q·F";
    formula.symbols = {{"q", "设计暴雨强度", "L/(s·ha)"},
                       {"A1, C, b, n", "地方暴雨强度公式参数", ""},
                       {"P", "设计重现期", "年"},
                       {"ψ", "综合径流系数", ""},
                       {"F", "累计汇水面积", "ha"},
                       {"Q", "雨水设计流量", "L/s"}};
    // With the header's default coefficients P = 1 makes lg P zero, so t = 14 gives q = 167 ×
    // 5.838 / 14^0.442, about 303.66, and 2.5 ha give Q = 0.5 × 303.66 × 2.500, about 379.6 L/s. A
    // section without catchment shows its intensity and a flow of 0.00.
    formula.substituted =
        joined({"q = 167 × ", readNumber(header.A1), " × (1 + ", readNumber(header.C), " × lg ", readNumber(header.P),
                ") / (", decimals(section.concentrationTime, 2), " + ", readNumber(header.b), ")^",
                readNumber(header.n), " = ", decimals(section.intensity, 2), " L/(s·ha)；Q = ", readNumber(header.psi),
                " × ", decimals(section.intensity, 2), " × ", decimals(section.area, 3), " = ",
                decimals(section.flow, 2), " L/s"});
    return formula;
}

Total sewerFormula(const StormSectionsHeader& header, const SectionResult& section)
{
    Total formula;
    formula.caption = forSection("管径、满流流速与排水能力", section);
    formula.expression = "R = D/4；v = √(i/1000)·R^(2/3) / n；Qp = 1000·π·(D/2)²·R^(2/3)·√(i/1000) / n；"
                         "取 Qp ≥ Q 且 v ≥ vmin、i 不小于该管径最小坡度的最小管径";
    formula.symbols = {{"D", "管径", "m"},
                       {"R", "满流水力半径", "m"},
                       {"i", "设计坡度（不填时取满足要求的最小坡度）", "‰"},
                       {"n", "钢筋混凝土管粗糙系数（0.013）", ""},
                       {"v", "满流流速", "m/s"},
                       {"vmin", "最小设计流速", "m/s"},
                       {"Qp", "满流排水能力", "L/s"}};
    // Millimetres to metres. For D = 600 mm at 1.2 per mille, R = 0.6 / 4 = 0.15 and R^(2/3) is
    // about 0.2823, so v = √0.0012 × 0.2823 / 0.013, about 0.75 m/s, and Qp = 1000 × π × 0.3² × v,
    // about 213 L/s.
    const Real diameter = Real(*section.diameter) / 1000;
    const Real power = numeric::expLnPower(diameter / 4, 2.0L / 3);
    // The section holds its slope in per mille; the root in the printed formula needs the plain
    // ratio, 1.2 becoming 0.0012.
    const std::string slope = shortNumber(Real(section.slope) / 1000);
    formula.substituted = joined(
        {"D = ", shortNumber(diameter), " m，i = ", decimals(section.slope, 2), "‰：R = ", shortNumber(diameter / 4),
         " m，R^(2/3) = ", shortNumber(power), "；v = √", slope, " × ", shortNumber(power), " / ",
         shortNumber(Roughness), " = ", decimals(section.velocity, 2), " m/s ≥ ", readNumber(header.minVelocity),
         " m/s；Qp = 1000 × π × ", shortNumber(diameter / 2), "² × ", shortNumber(power), " × √", slope, " / ",
         shortNumber(Roughness), " = ", decimals(section.capacity, 2), " L/s ≥ ", decimals(section.flow, 2), " L/s"});
    return formula;
}

Total flowTimeFormula(const SectionResult& section)
{
    Total formula;
    formula.caption = forSection("管内流行时间", section);
    formula.expression = "t2 = L / (60·v)";
    formula.symbols = {{"L", "管段长度", "m"}, {"v", "满流流速", "m/s"}, {"t2", "管内流行时间，计入下游管段的Σt2", "min"}};
    // flowTime is the stored quotient that sections further down add into Σt2; 90 m at 0.75 m/s
    // prints as 2.00 min.
    formula.substituted = joined({"t2 = ", readNumber(section.length), " / (60 × ", shortNumber(section.velocity),
                                  ") = ", decimals(section.flowTime, 2), " min"});
    return formula;
}

Total profileFormula(const SectionResult& section)
{
    // The section must have a profile; rowFormulas asks before calling.
    const Profile& profile = *section.profile;
    Total formula;
    formula.caption = forSection("管内底标高与覆土深度", section);
    formula.expression = "终点管内底 = 起点管内底 − L·i/1000；覆土 = 地面标高 − 管内底 − D；管径增大处管顶平接";
    formula.symbols = {{"L", "管段长度", "m"}, {"i", "设计坡度", "‰"}, {"D", "管径（覆土算至管顶内壁）", "m"}};
    // An upper invert of 10 m over 50 m at 3 per mille gives 10.000 − 50 × 3.00 / 1000 = 9.850 m.
    std::string text = joined({"终点管内底 = ", decimals(profile.upperInvert, 3), " − ", readNumber(section.length),
                               " × ", decimals(section.slope, 2), " / 1000 = ", decimals(profile.lowerInvert, 3),
                               " m"});
    const std::string diameter = shortNumber(Real(*section.diameter) / 1000);
    // Cover is written out for the upper end alone, and only where the ground there is given. With
    // ground at 11.2 m and a 300 mm pipe at 10 m it is 11.2 − 10.000 − 0.3 = 0.90 m.
    if (profile.upperCover) {
        text += joined({"；起点覆土 = ", readNumber(*profile.groundUpper), " − ", decimals(profile.upperInvert, 3), " − ",
                        diameter, " = ", decimals(*profile.upperCover, 2), " m"});
    }
    formula.substituted = std::move(text);
    return formula;
}

std::string listedSum(const std::vector<double>& terms)
{
    // Twelve terms are still written out; thirteen become Σ(13段).
    if (terms.size() > ListedTerms) return "Σ(" + std::to_string(terms.size()) + "段)";
    std::string text;
    for (double term : terms) text += (text.empty() ? "" : " + ") + readNumber(term);
    // No terms at all print as 0, so the total still reads as an equation.
    return text.empty() ? "0" : text;
}

// sum is handed in rather than added up from terms, so the caller has to pass the terms that the
// sum was made of. value keeps the full figure and text the rounded one: areas of 0.5 and 1.2 give
// ΣF = 0.5 + 1.2 = 1.700 ha.
Total sumTotal(const char* name, const char* caption, const char* expression, const char* symbol,
               const std::vector<double>& terms, double sum, int decimalsShown, const char* unit)
{
    Total total;
    total.name = name;
    total.caption = caption;
    total.expression = expression;
    total.symbols = {{symbol, caption, unit}};
    total.value = sum;
    total.text = joined({decimals(sum, decimalsShown), " ", unit});
    total.substituted = joined({expression, " = ", listedSum(terms), " = ", total.text});
    return total;
}

Total outletFlow(const StormSectionsHeader& header, const SectionResult& outlet, std::size_t number)
{
    Total total;
    // number counts from zero: the first outlet has the bare name, the next ones outletFlow2,
    // outletFlow3 and so on. keyResult selects by this prefix.
    total.name = number == 0 ? "outletFlow" : "outletFlow" + std::to_string(number + 1);
    total.caption = joined({"出口管段 ", outlet.name, " 雨水设计流量"});
    total.expression = "Q = ψ·q·F";
    total.symbols = {{"F", "出口管段累计汇水面积", "ha"}, {"q", "出口管段设计暴雨强度", "L/(s·ha)"}};
    total.value = outlet.flow;
    total.text = decimals(outlet.flow, 2) + " L/s";
    total.substituted = joined({"Q = ", readNumber(header.psi), " × ", decimals(outlet.intensity, 2), " × ",
                                decimals(outlet.area, 3), " = ", total.text});
    return total;
}

}  // namespace

std::vector<Total> rowFormulas(const StormSectionsHeader& header, const StormSectionsTable& table)
{
    const SectionResult* section = exampleSection(table);
    if (!section) return {};
    std::vector<Total> formulas{concentrationTimeFormula(header, *section), designFlowFormula(header, *section),
                                sewerFormula(header, *section), flowTimeFormula(*section)};
    if (section->profile) formulas.push_back(profileFormula(*section));
    return formulas;
}

std::vector<Total> totals(const StormSectionsHeader& header, const StormSectionsTable& table)
{
    std::vector<double> areas;
    std::vector<double> lengths;
    for (const SectionRow& row : table.rows) {
        // The same choice of rows as in the totals of computeStormSections: refused rows out, rows
        // without a size in. Otherwise the listed terms would not add up to the sum beside them.
        if (row.result.problem) continue;
        areas.push_back(row.result.ownArea.value_or(0));
        lengths.push_back(row.result.length);
    }
    std::vector<Total> totals{
        sumTotal("totalArea", "总汇水面积", "ΣF", "ΣF", areas, table.totals.area, 3, "ha"),
        sumTotal("totalLength", "管道总长度", "ΣL", "ΣL", lengths, table.totals.length, 2, "m"),
    };
    // The outlets and the rows are both in grid order.
    auto outlet = table.totals.outlets.begin();
    std::size_t outlets = 0;
    for (const SectionRow& row : table.rows) {
        if (outlet == table.totals.outlets.end()) break;
        // One pass serves both lists since each outlet is one of the rows. With rows 0, 2, 3 and
        // outlets 2, 3, row 0 is passed over and the next two each take an outlet.
        if (row.row != *outlet) continue;
        // Advanced before the problem is looked at; a refused outlet would otherwise hold up all
        // those after it. It takes no number, so the names stay consecutive.
        ++outlet;
        if (!row.result.problem) totals.push_back(outletFlow(header, row.result, outlets++));
    }
    return totals;
}

std::string keyResult(const sections::TableResult& result)
{
    std::string text;
    for (const Total& total : result.totals) {
        if (!total.name.starts_with("outletFlow")) continue;
        // Two outlets read Q=379.58L/s、212.70L/s.
        text += joined({text.empty() ? "Q=" : "、", decimals(total.value, 2), "L/s"});
    }
    // An incomplete result still shows the flows it has, with a note that says so; only without
    // any flow is it called not computed.
    if (!result.complete()) return text.empty() ? "未能计算" : text + "（不完整）";
    return text.empty() ? "无管段" : text;
}

}  // namespace storm_sections
