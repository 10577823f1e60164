/*
 * Turns one run of the sprinkler compute command into a section of the calculation book. Two ways
 * lead in: a data file named on the command line and a network text stored in a project. Both run
 * the compute command with the settings of bookInput, and bookCalculation then packs data, outcome
 * and the function that forms the section into one value. That function, bookSection, tests which
 * parts of the outcome are present and adds the formulas, diagram, tables and stop that they
 * allow. The segment table and the worked formula read the same lazily formed rows, so both show
 * the same text.
 */
#include "sprinkler_book_section.h"

#include "sprinkler/command/report_name.h"
#include "sprinkler/core/result_report.h"
#include "sprinkler/schematic/schematic_drawing.h"
#include "sprinkler_project_share.h"

#include "book/core/formula_text.h"
#include "book/core/outcome_reading.h"
#include "project/page_book.h"
#include "supply/pipe_catalogue.h"

#include <charconv>
#include <memory>
#include <string_view>

namespace book {

namespace {

using sprinkler::SprinklerBookData;
using sprinkler::SprinklerComputeOutcome;

// The report's column headings with the units its unit line gives.
const std::vector<std::string> SegmentHeading{
    "起点", "终点", "起点压力(mH2O)", "K", "节点流量(L/s)", "管道流量(L/s)", "管长(m)", "当量长度(m)",
    "管径(mm)", "水力坡降(mH2O/m)", "流速(m/s)", "损失(mH2O)", "终点压力(mH2O)"};

// The segment rows of the solved network in the report's order, each formed
// when it is read: a network of a million segments keeps one pointer a row.
TableRows segmentRows(std::shared_ptr<const sprinkler::SolvedSprinklerNetwork> solved)
{
    // These pointers lead into the network that solved owns. The lambda below holds both shared
    // pointers, so the segments live as long as the rows that read them.
    auto order = std::make_shared<const std::vector<const sprinkler::Tjd*>>(
        sprinkler::SegmentsInReportOrder(solved->network.MainLine));
    // Read ahead of the return, because the lambda's capture moves order away and C++ does not fix
    // the order in which call arguments are evaluated.
    const std::size_t count = order->size();
    return TableRows(count, [solved = std::move(solved), order = std::move(order)](std::size_t index,
                                                                                   TableRows::Row& cells) {
        // The thirteen fields must stay in the order of SegmentHeading; segmentFormula also picks
        // its numbers out of a row by these positions.
        const std::array<std::string, 13> fields = sprinkler::SegmentFields(*(*order)[index]);
        cells.assign(fields.begin(), fields.end());
    });
}

// Reads a cell as a number only if the whole text is one: "80" gives 80, while "80 mm" stops at
// the space and gives nothing.
std::optional<double> fieldNumber(const std::string& text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Puts the first row's cells into the general formulas. Nothing is recalculated except the steel
// pipe's inner diameter, so the figures agree with the table to the last printed digit.
Formula segmentFormula(const TableRows& rows)
{
    Formula formula;
    formula.title = "喷头流量与管段水力计算（以最不利点所在管段为例）";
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
    // Without a solved network there are no rows, and the formula goes out with its expression and
    // symbols but no worked numbers.
    if (rows.empty()) return formula;
    const std::vector<std::string> row = rows.front();
    // Cell 8 is the nominal diameter. The flow formulas need the calculated inner diameter
    // instead, which is looked up from it; if the cell is not a number, the worked line is left
    // out.
    const auto nominal = fieldNumber(row[8]);
    if (!nominal) return formula;
    const std::string diameter = readNumber(supply::SteelCalcDiameter(static_cast<int>(*nominal)));
    // Cells used: 0 and 1 the nodes, 2 start pressure, 3 K, 4 node flow, 5 pipe flow, 6 and 7 the
    // lengths, 9 gradient, 10 velocity, 11 loss, 12 end pressure. Moving a column in the table
    // means changing these indexes too.
    formula.substituted = row[0] + "→" + row[1] + "：q = " + row[3] + " × √(0.1 × " + row[2] + ") / 60 = " + row[4] +
                          " L/s；i = 0.001736 × (" + row[5] + "/1000)² / (" + diameter + "/1000)^5.3 = " + row[9] +
                          " mH2O/m；v = 4 × (" + row[5] + "/1000) / (π × (" + diameter + "/1000)²) = " + row[10] +
                          " m/s；h = " + row[9] + " × (" + row[6] + " + " + row[7] + ") = " + row[11] +
                          " mH2O；P终 = " + row[2] + " + " + row[11] + " = " + row[12] + " mH2O";
    return formula;
}

Formula intensityFormula(const sprinkler::ReportFigures& figures)
{
    Formula formula;
    formula.title = "平均喷水强度";
    formula.expression = "qa = Q总 / F × 60";
    formula.symbols = {{"Q总", "总流量", "L/s"}, {"F", "作用面积", "平方米"}, {"qa", "平均喷水强度", "L/min.平方米"}};
    // The factor 60 turns seconds into minutes: 20 L/s over 160 square metres is 20 / 160 × 60 =
    // 7.5 L/min per square metre. The result shown is the one in figures, not one worked out here.
    formula.substituted = "qa = " + shown(figures.totalFlow) + " / " + shown(figures.operatingArea) + " × 60 = " +
                          shown(figures.averageIntensity) + " L/min.平方米";
    return formula;
}

// A network this large is drawn without its labels, which would be too
// small to read at the width of a page; one larger still is left out of
// the book, whose page could show it only as a blot.
constexpr std::size_t LabelledSegmentsLimit = 2000;
constexpr std::size_t DrawnSegmentsLimit = 20000;

// Appends a drawing to the figure, moved down by top. Halos go in before pipes, so the pipes come
// later in the list of lines.
void addShapes(Figure& figure, const sprinkler::SchematicDrawing& drawing, double top, bool labelled)
{
    using sprinkler::DrawnLine;
    for (const std::vector<DrawnLine>* lines : {&drawing.halos, &drawing.pipes}) {
        for (const DrawnLine& line : *lines)
            figure.lines.push_back({line.from.x, line.from.y + top, line.to.x, line.to.y + top, line.colour, line.width});
    }
    // Without labels the circles are dropped as well as the texts, leaving only the lines.
    if (!labelled) return;
    for (const sprinkler::DrawnCircle& circle : drawing.circles)
        figure.circles.push_back({circle.centre.x, circle.centre.y + top, circle.radius, circle.stroke, circle.fill,
                                  circle.width});
    // The cast carries the anchor over by its numeric value, so the enumerators of both anchor
    // types must keep matching values.
    for (const sprinkler::DrawnText& text : drawing.texts)
        figure.texts.push_back({text.at.x, text.at.y + top, text.text, static_cast<Figure::Text::Anchor>(text.anchor),
                                text.size, text.bold, text.colour});
}

// The calculation diagram as the workspace draws it, its legend above it.
Block diagram(const sprinkler::SolvedSprinklerNetwork& solved, std::size_t segments)
{
    // Both limits are inclusive: 2000 segments still get labels, 20000 are still drawn, and 20001
    // give this paragraph in place of the figure.
    if (segments > DrawnSegmentsLimit)
        return Paragraph{"管网共 " + std::to_string(segments) + " 个管段，计算简图从略（可在管网编辑中导出）。", false};
    const sprinkler::SprinklerSolution& solution = solved.solution;
    const sprinkler::SchematicDrawing drawing = sprinkler::drawSchematic(sprinkler::layoutSchematic(
        solved.network.MainLine, solution.MostUnfavourableNode, solution.TotalFlow, solution.InletPressure));
    const sprinkler::SchematicDrawing legend = sprinkler::schematicLegend();
    Figure figure;
    figure.caption = "计算简图";
    // The legend is stacked on the drawing, so widths take the larger and heights add up: a legend
    // of 300 by 40 over a drawing of 500 by 200 makes 500 by 240, with the drawing starting at 40.
    figure.width = std::max(drawing.width, legend.width);
    figure.height = drawing.height + legend.height;
    addShapes(figure, legend, 0, true);
    addShapes(figure, drawing, legend.height, segments <= LabelledSegmentsLimit);
    return figure;
}

Table totalsTable(const sprinkler::ReportFigures& figures)
{
    Table table;
    table.caption = "合计";
    table.heading = {"总流量(L/s)", "作用面积(平方米)", "平均喷水强度(L/min.平方米)", "总入口压力(m)"};
    table.rows = std::vector<TableRows::Row>{{shown(figures.totalFlow), shown(figures.operatingArea), shown(figures.averageIntensity),
                   shown(figures.inletPressure)}};
    return table;
}

}  // namespace

}  // namespace book

namespace sprinkler {

// The solved network and the figures are tested separately, since an outcome may lack either; the
// data file, the general formulas and the headings appear regardless.
book::Section bookSection(const SprinklerBookData& data, const SprinklerComputeOutcome& result)
{
    using namespace book;
    Section section{"sprinkler", "自动喷洒", {}};
    section.blocks.push_back(Heading{"输入数据"});
    Fields inputs{{{"数据文件", data.dataFile.empty() ? "（未打开）" : data.dataFile, ""}}};
    if (result.figures) inputs.fields.push_back({"作用面积", shown(result.figures->operatingArea), "平方米"});
    section.blocks.push_back(std::move(inputs));
    TableRows rows = result.solved ? segmentRows(result.solved) : TableRows();
    section.blocks.push_back(Heading{"计算公式"});
    section.blocks.push_back(segmentFormula(rows));
    if (result.figures) section.blocks.push_back(intensityFormula(*result.figures));
    section.blocks.push_back(Heading{"计算结果"});
    if (result.solved) {
        const SolvedSprinklerNetwork& solved = *result.solved;
        for (const std::string& line : ReportStatementLines(shownReportName(result.reportFile), solved.solution))
            section.blocks.push_back(Paragraph{line, false});
        // Needs the row count, so it has to come before the rows are moved into the table below.
        section.blocks.push_back(diagram(solved, rows.size()));
        Table table;
        table.caption = "管段水力计算表";
        table.heading = SegmentHeading;
        table.rows = std::move(rows);
        table.compact = true;
        section.blocks.push_back(std::move(table));
    }
    if (result.figures) section.blocks.push_back(totalsTable(*result.figures));
    if (result.solved && result.figures)
        section.blocks.push_back(Paragraph{SummaryLine(result.solved->network, result.solved->solution), false});
    if (result.succeeded() && !result.unattached.empty())
        section.blocks.push_back(StopNotice{StopNotice::Kind::Message, UnattachedBranchesText(result.unattached, 20)});
    // Added last, so that a stop follows whatever results were still obtained.
    addStop(section, result.outcome);
    return section;
}

book::Calculation bookCalculation(SprinklerBookData data, SprinklerComputeOutcome result)
{
    // Copied out before result is moved into the calculation; reading it afterwards would find a
    // moved-from outcome.
    std::optional<command::Stop> stop = result.outcome.stop;
    return {"sprinkler", std::move(data), std::move(result), std::move(stop), &bookSection};
}

namespace {

SprinklerComputeInput bookInput()
{
    SprinklerComputeInput input;
    input.writeFile = false;
    input.keepReport = false;
    // bookSection draws the diagram and forms the segment rows from the kept network; without it
    // both would be missing.
    input.keepNetwork = true;
    input.reportName = "计算书";
    return input;
}

}  // namespace

SprinklerComputeOutcome computeForBook(const std::string& dataFile)
{
    SprinklerComputeInput input = bookInput();
    input.dataFile = dataFile;
    return SprinklerComputeCommand(input);
}

SprinklerComputeOutcome computeTextForBook(std::string text)
{
    SprinklerComputeInput input = bookInput();
    input.dataText = std::move(text);
    return SprinklerComputeCommand(input);
}

std::vector<book::Calculation> projectBookCalculations(const command::Json& input, std::string_view)
{
    std::variant<project::InputProblem, StoredNetwork> network = storedNetwork(input);
    // A refused input still yields one calculation, which carries the problem into the book
    // instead of leaving the section out.
    if (const project::InputProblem* problem = std::get_if<project::InputProblem>(&network))
        return {project::refusedBookCalculation("sprinkler", "自动喷洒", *problem)};
    StoredNetwork& stored = std::get<StoredNetwork>(network);
    std::vector<book::Calculation> calculations;
    calculations.push_back(bookCalculation(SprinklerBookData{stored.dataFile}, computeTextForBook(std::move(stored.text))));
    return calculations;
}

book::OfferedCalculations bookOffers()
{
    book::OfferedCalculation offered;
    offered.name = "sprinkler";
    offered.options = {{"sprinkler", "", command::OptionKind::Path, "datafile",
                        "add the sprinkler section, computed from this network data file", std::nullopt, {}}};
    offered.neededOptions = "the sprinkler section needs --sprinkler <datafile>";
    // Three results are possible: no value means the section was not asked for and gives an empty
    // optional, an empty file name gives a usage problem, and otherwise the network is computed
    // right here.
    offered.calculate = [](std::span<const std::optional<std::string>> values, std::string_view)
        -> std::variant<command::UsageProblem, std::optional<book::Calculation>> {
        if (values.empty() || !values.front()) return std::optional<book::Calculation>();
        const std::string& dataFile = *values.front();
        if (dataFile.empty()) return command::optionProblem("sprinkler", "no file name given");
        // The book shows the path as shownReportName gives it, while the computation gets the path
        // as typed.
        return std::optional<book::Calculation>(
            bookCalculation(SprinklerBookData{shownReportName(dataFile)}, computeForBook(dataFile)));
    };
    return {std::move(offered)};
}

}  // namespace sprinkler
