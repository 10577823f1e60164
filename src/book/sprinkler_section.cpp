/*
 * Turns one sprinkler calculation into a section of the book: inputs, formulas, results and a
 * closing notice. Part of the content is recovered from the report's plain text: reportParts
 * splits it into lines, counts the dash rules to know where it is, and passes each segment row to
 * segmentFields. The resulting strings fill the segment table unchanged, and the first row also
 * supplies the worked example in segmentFormula. Totals and mean intensity come from
 * result.figures instead, so their blocks appear only when it is set.
 */
#include "formula_text.h"
#include "outcome_reading.h"
#include "sections.h"

#include "supply/pipe_catalogue.h"

#include <array>
#include <charconv>
#include <string_view>

namespace book {

namespace {

using SprinklerRun = CalculationRun<SprinklerData, sprinkler::SprinklerComputeOutcome>;

// The count and order of the fields are shared by FieldWidths, SegmentHeading and the row indexes
// in segmentFormula, so a change to one must be made in all. The compiler checks the array's size
// against this constant, but not the length of the heading vector.
constexpr std::size_t RowFields = 13;
// The widths of the report's centred row fields.
constexpr std::array<std::size_t, RowFields> FieldWidths{4, 4, 10, 4, 9, 9, 8, 8, 8, 8, 8, 6, 8};
// The report's column headings with the units its unit line gives.
const std::vector<std::string> SegmentHeading{
    "起点", "终点", "起点压力(mH2O)", "K", "节点流量(L/s)", "管道流量(L/s)", "管长(m)", "当量长度(m)",
    "管径(mm)", "水力坡降(mH2O/m)", "流速(m/s)", "损失(mH2O)", "终点压力(mH2O)"};

// The lines are views into the report, which must outlive them. Text after the last "\r\n" is
// still a line, while a report that ends in "\r\n" yields no extra empty one: "a\r\n\r\nb\r\n"
// gives "a", "" and "b".
std::vector<std::string_view> reportLines(std::string_view report)
{
    std::vector<std::string_view> lines;
    while (!report.empty()) {
        const std::size_t end = report.find("\r\n");
        lines.push_back(report.substr(0, end));
        if (end == std::string_view::npos) break;
        report.remove_prefix(end + 2);
    }
    return lines;
}

bool isRule(std::string_view line)
{
    // An empty line also has no character other than '-', so it must be ruled out first or it
    // would be counted as a rule.
    return !line.empty() && line.find_first_not_of('-') == std::string_view::npos;
}

std::vector<std::string> words(std::string_view line)
{
    std::vector<std::string> result;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(' ', at)) != std::string_view::npos) {
        const std::size_t end = line.find(' ', at);
        result.emplace_back(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        // After the last word this is npos, from which the next search finds nothing, and the loop
        // ends.
        at = end;
    }
    return result;
}

// A row's thirteen fields. They are blank-separated whenever each field
// leaves a blank of its centring; a field wider than its column (a node
// number of five digits) can run into the next, and then the row is cut at
// the column widths instead.
std::vector<std::string> segmentFields(std::string_view row)
{
    std::vector<std::string> fields = words(row);
    if (fields.size() == RowFields) return fields;
    fields.clear();
    std::size_t at = 0;
    // The columns start at bytes 0, 4, 8, 18, 22 and so on. A blank column, or one past the end of
    // a short row, gives an empty string, so thirteen fields come back either way and row[12] can
    // be read without a check.
    for (std::size_t width : FieldWidths) {
        const std::string_view field = at < row.size() ? row.substr(at, width) : std::string_view();
        std::vector<std::string> inside = words(field);
        fields.push_back(inside.empty() ? std::string() : inside.front());
        at += width;
    }
    return fields;
}

// Holds copies rather than views, so it does not depend on the report's lifetime.
struct ReportParts {
    std::vector<std::string> header;  // the lines above the column headings that say something
    std::vector<std::vector<std::string>> rows;
    std::string summary;
};

// The report as the page shows it, taken apart: its statement lines, the
// segment rows and the summary line.
ReportParts reportParts(std::string_view report)
{
    ReportParts parts;
    int rules = 0;
    for (std::string_view line : reportLines(report)) {
        if (isRule(line)) {
            ++rules;
            continue;
        }
        if (line.empty()) continue;
        // The position among the rules decides what a line is. Before the third rule it is a
        // statement; between the third and the fifth only the summary is picked up and the rest is
        // dropped; from the fifth on each line is a segment row. The summary is tested before the
        // rows, since it may also stand after the fifth rule and would otherwise be cut up as one.
        if (rules < 3) {
            parts.header.emplace_back(line);
        } else if (line.starts_with("总流量=")) {
            parts.summary = line;
        } else if (rules >= 5) {
            parts.rows.push_back(segmentFields(line));
        }
    }
    return parts;
}

std::optional<double> fieldNumber(const std::string& text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "25" reads as 25, but "25mm" stops early and gives nothing,
    // as does an empty field.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

Formula segmentFormula(const ReportParts& parts)
{
    Formula formula;
    formula.title = "喷头流量与管段水力计算（以最不利点所在管段为例）";
    // Q/1000 turns L/s into m³/s and D/1000 turns mm into m. For example, K = 80 and P = 10 give q
    // = 80 × √1 / 60 = 1.33 L/s.
    formula.expression = "q = K·√(0.1·P) / 60；i = 0.001736·(Q/1000)² / (D/1000)^5.3；"
                         "v = 4·(Q/1000) / (π·(D/1000)²)；h = i·(L + Ld)；P终 = P起 + h";
    formula.symbols = {{"K", "喷头流量特性系数", ""},
                       {"P", "喷头处（管段起点）压力", "mH2O"},
                       {"q", "喷头（节点）流量", "L/s"},
                       {"Q", "管道流量", "L/s"},
                       {"D", "管道计算内径（钢管）", "mm"},
                       {"i", "水力坡降", "mH2O/m"},
                       {"v", "流速", "m/s"},
                       {"L, Ld", "管长、当量长度", "m"},
                       {"h", "管段水头损失", "mH2O"}};
    // Without a row, or with a diameter that does not read as a number, the general expression and
    // its symbols are still shown, only without numbers put in.
    if (parts.rows.empty()) return formula;
    const std::vector<std::string>& row = parts.rows.front();
    const auto nominal = fieldNumber(row[8]);
    if (!nominal) return formula;
    // The row holds the nominal diameter, while the formulas use the calculated inner one, so it
    // is looked up here rather than copied from the report.
    const std::string diameter = readNumber(supply::SteelCalcDiameter(static_cast<int>(*nominal)));
    formula.substituted = row[0] + "→" + row[1] + "：q = " + row[3] + " × √(0.1 × " + row[2] + ") / 60 = " + row[4] +
                          " L/s；i = 0.001736 × (" + row[5] + "/1000)² / (" + diameter + "/1000)^5.3 = " + row[9] +
                          " mH2O/m；v = 4 × (" + row[5] + "/1000) / (π × (" + diameter + "/1000)²) = " + row[10] +
                          " m/s；h = " + row[9] + " × (" + row[6] + " + " + row[7] + ") = " + row[11] +
                          " mH2O；P终 = " + row[2] + " + " + row[11] + " = " + row[12] + " mH2O";
    return formula;
}

// Flow in L/s over area, times 60, gives litres per minute and square metre: 20 / 160 × 60 = 7.5.
// The result shown is the figure handed in, not one recomputed here.
Formula intensityFormula(const sprinkler::ReportFigures& figures)
{
    Formula formula;
    formula.title = "平均喷水强度";
    formula.expression = "qa = Q总 / F × 60";
    formula.symbols = {{"Q总", "总流量", "L/s"}, {"F", "作用面积", "平方米"}, {"qa", "平均喷水强度", "L/min.平方米"}};
    formula.substituted = "qa = " + shown(figures.totalFlow) + " / " + shown(figures.operatingArea) + " × 60 = " +
                          shown(figures.averageIntensity) + " L/min.平方米";
    return formula;
}

Table totalsTable(const sprinkler::ReportFigures& figures)
{
    Table table;
    table.caption = "合计";
    table.heading = {"总流量(L/s)", "作用面积(平方米)", "平均喷水强度(L/min.平方米)", "总入口压力(m)"};
    table.rows = {{shown(figures.totalFlow), shown(figures.operatingArea), shown(figures.averageIntensity),
                   shown(figures.inletPressure)}};
    return table;
}

}  // namespace

Section sprinklerSection(const SprinklerRun& run)
{
    const sprinkler::SprinklerComputeOutcome& result = run.outcome;
    Section section{"sprinkler", "自动喷洒", {}};
    section.blocks.push_back(Heading{"输入数据"});
    Fields inputs{{{"数据文件", run.input.dataFile.empty() ? "（未打开）" : run.input.dataFile, ""}}};
    if (result.figures) inputs.fields.push_back({"作用面积", shown(result.figures->operatingArea), "平方米"});
    section.blocks.push_back(std::move(inputs));
    const ReportParts parts = reportParts(result.report);
    section.blocks.push_back(Heading{"计算公式"});
    section.blocks.push_back(segmentFormula(parts));
    if (result.figures) section.blocks.push_back(intensityFormula(*result.figures));
    section.blocks.push_back(Heading{"计算结果"});
    for (const std::string& line : parts.header) section.blocks.push_back(Paragraph{line, false});
    // A report in which no segment row was found still gets the table, with its headings alone; an
    // empty report gets none.
    if (!parts.rows.empty() || !result.report.empty()) {
        Table table;
        table.caption = "管段水力计算表";
        table.heading = SegmentHeading;
        table.rows = parts.rows;
        table.compact = true;
        section.blocks.push_back(std::move(table));
    }
    if (result.figures) section.blocks.push_back(totalsTable(*result.figures));
    if (!parts.summary.empty()) section.blocks.push_back(Paragraph{parts.summary, false});
    if (result.succeeded() && !result.unattached.empty())
        section.blocks.push_back(StopNotice{StopNotice::Kind::Message,
                                            sprinkler::UnattachedBranchesText(result.unattached, 20)});
    // Comes last, so that a stop is shown below whatever results there are.
    addStop(section, result.outcome);
    return section;
}

}  // namespace book
