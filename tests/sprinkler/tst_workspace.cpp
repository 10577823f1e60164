/*
 * Checks that a pipe network is read, solved, laid out and drawn as expected, and that the window
 * for editing one follows its user. The layout tests need no window of their own: text goes
 * through layOut, and the segments and nodes that come back, or the SVG made from them, are
 * compared with expected values. The window tests drive a NetworkWorkspace, or the page that opens
 * it, with dialog answers that are queued before the call that asks for them. Each test gets a new
 * temporary folder as its current one, so bare file names such as data.txt land there.
 */
#include "sprinkler/command/compute_command.h"
#include "sprinkler/core/data_file_reader.h"
#include "sprinkler/schematic/data_file_source.h"
#include "sprinkler/core/hydraulic_solver.h"
#include "sprinkler/schematic/schematic_drawing.h"
#include "sprinkler/gui/data_editor_view.h"
#include "sprinkler/gui/data_file_format_help.h"
#include "sprinkler/gui/schematic_view.h"
#include "sprinkler/gui/warnings_view.h"
#include "sprinkler/gui/network_workspace_window.h"
#include "sprinkler/schematic/schematic_layout.h"
#include "sprinkler/gui/segment_table_view.h"
#include "sprinkler/gui/sprinkler_page.h"
#include "ui/qt_window_services.h"
#include "sprinkler/files/gbk_codec.h"
#include "ui/examples_folder.h"
#include "ui/form_builder.h"
#include "ui/report_view.h"

#include "tests/support/scripted_services.h"

#include <QDir>
#include <QFile>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include <algorithm>
#include <map>
#include <set>
#include <string>

using namespace sprinkler;

namespace {

// Reads the bytes as they stand, without text mode, so "\r\n" survives on every platform and a
// golden file can be compared byte for byte. A missing file ends the whole run through qFatal,
// since no test could say anything useful without it.
QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(HC_TEST_DATA "/sprinkler/") + name);
    if (!file.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// Keeps the solved network beside its layout, so a test can ask about both, for instance whether a
// branch stayed unattached before it counts the segments drawn.
struct Laid {
    SolvedSprinklerNetwork solved;
    SchematicLayout layout;
};

// Takes data file text through the three steps in the order they depend on each other: the solver
// needs the network read, and the layout needs the solver's most unfavourable node, total flow and
// inlet pressure.
Laid layOut(const std::string& text)
{
    Laid laid;
    laid.solved.network = ReadNetworkText(text);
    laid.solved.solution = SolveNetwork(laid.solved.network);
    laid.layout = layoutSchematic(laid.solved.network.MainLine, laid.solved.solution.MostUnfavourableNode,
                                  laid.solved.solution.TotalFlow, laid.solved.solution.InletPressure);
    return laid;
}

// Compares the doubles exactly, with no tolerance: two segments that meet at a node are expected
// to carry the very same coordinates for it, and even a tiny difference would count as a gap.
bool samePoint(SchematicPoint a, SchematicPoint b)
{
    return a.x == b.x && a.y == b.y;
}

// Two axis-aligned segments meet anywhere but at a node they share.
bool cross(const SchematicSegment& a, const SchematicSegment& b)
{
    // A segment may run in either direction, so its ends are sorted on each axis first. The boxes
    // below then compare correctly for a pipe drawn right to left or upwards.
    const double ax0 = std::min(a.start.x, a.end.x), ax1 = std::max(a.start.x, a.end.x);
    const double ay0 = std::min(a.start.y, a.end.y), ay1 = std::max(a.start.y, a.end.y);
    const double bx0 = std::min(b.start.x, b.end.x), bx1 = std::max(b.start.x, b.end.x);
    const double by0 = std::min(b.start.y, b.end.y), by1 = std::max(b.start.y, b.end.y);
    // The ranges are closed: boxes that meet only at an edge or a corner count as touching, and
    // the steps below decide whether that is a junction.
    const bool touch = ax0 <= bx1 && bx0 <= ax1 && ay0 <= by1 && by0 <= ay1;
    if (!touch) return false;
    // Where they touch: a single point shared as a node is a junction.
    const double x0 = std::max(ax0, bx0), x1 = std::min(ax1, bx1), y0 = std::max(ay0, by0), y1 = std::min(ay1, by1);
    // More than one point in common means that the two lie along each other for a stretch. That is
    // a fault in the drawing even if they also share a node, so it is settled before the nodes are
    // looked at.
    if (x0 != x1 || y0 != y1) return true;
    const SchematicPoint at{x0, y0};
    const bool nodeOfA = samePoint(at, a.start) || samePoint(at, a.end);
    const bool nodeOfB = samePoint(at, b.start) || samePoint(at, b.end);
    // The point must be an end of both. A pipe from (0, 0) to (4, 0) and one from (2, 0) to (2, 3)
    // touch at (2, 0), which is an end of the second only, so they count as crossing.
    return !(nodeOfA && nodeOfB);
}

// Looks at each pair once, with j starting after i, and adds the bool as 0 or 1. The work grows
// with the square of the segments: 266 of them make 35245 pairs, which is fine here, but the
// networks of many thousands of segments further down are not put through it.
int crossings(const SchematicLayout& layout)
{
    int count = 0;
    for (std::size_t i = 0; i < layout.segments.size(); ++i) {
        for (std::size_t j = i + 1; j < layout.segments.size(); ++j) count += cross(layout.segments[i], layout.segments[j]);
    }
    return count;
}

// Returns the first segment that starts at the node, so it names one segment only in a network
// where no node starts two. The reference points into the layout, which must outlive it.
const SchematicSegment& segmentFrom(const SchematicLayout& layout, std::int32_t startNode)
{
    const auto found = std::find_if(layout.segments.begin(), layout.segments.end(),
                                    [&](const SchematicSegment& s) { return s.startNode == startNode; });
    if (found == layout.segments.end()) qFatal("no segment from node %d", startNode);
    return *found;
}

// A cross main on a feed main, branch lines on both sides of it at every
// node, and a branch of a branch line: the shapes engineers draw.
std::string crossMainNetwork(int crossMains, int branchesPerSide, int sprinklersPerBranch)
{
    // New nodes are numbered from 1001 up, clear of the feed main's own 1 to crossMains + 2. A
    // clash would make a branch join the wrong segment.
    int lastNode = 1000;
    const auto newNode = [&] { return ++lastNode; };
    const auto segment = [](const char* pipe, int endNode) { return std::string(pipe) + std::to_string(endNode); };

    // With one cross main this gives "1 0 80 4 1 2 0 100 10 3 3", the feed main 1>2>3. Each
    // segment adds five numbers, the last its end node, which is also the start of the next.
    std::string main = "1";
    for (int c = 1; c <= crossMains; ++c) main += segment(" 0 80 4 1 ", c + 1);
    main += segment(" 0 100 10 3 ", crossMains + 2);
    std::string lines;
    for (int c = 1; c <= crossMains; ++c) {
        // The cross main, from its remote end to node c of the feed main.
        std::vector<int> crossNodes{newNode()};
        // Holds the nodes that get branch lines, beginning with the remote end of the cross main.
        std::string cross = std::to_string(crossNodes.back());
        for (int n = 1; n <= branchesPerSide; ++n) {
            // The last segment ends at node c of the feed main, which ties the cross main to it.
            // With three branches per side the first cross main runs 1001>1002>1003>1. As c stops
            // at crossMains, it is always a node that starts a feed main segment.
            const int end = n == branchesPerSide ? c : newNode();
            cross += segment(" 0 50 3 1 ", end);
            // Node c belongs to the feed main and gets no branch lines of its own, so the list
            // ends up with exactly branchesPerSide nodes.
            if (n != branchesPerSide) crossNodes.push_back(end);
        }
        lines += cross + "\r\n";
        for (int crossNode : crossNodes) {
            // Two branch lines end at the same node, one for each side of the cross main. The text
            // says nothing about sides: putting them on opposite ones is left to the layout.
            for (int side = 0; side < 2; ++side) {
                std::string branch = std::to_string(newNode());
                for (int s = 1; s <= sprinklersPerBranch; ++s)
                    branch += segment(" 80 25 3 0.5 ", s == sprinklersPerBranch ? crossNode : newNode());
                lines += branch + "\r\n";
            }
        }
    }
    return "10 160\r\n" + main + "\r\n" + lines;
}

}  // namespace

// Qt Test finds the private slots by their names and runs them as tests. The exceptions are
// initTestCase, which runs once at the start, init and cleanup, which run around every test and
// every data row, and the slots ending in _data, which supply the rows for the test of the same
// name.
class TestWorkspace : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void computesAsThePageDoes();
    void computesAsTheUserTypes();
    void readFailureLandsAtItsLineAndColumn();
    void selectionFollowsTableSchematicAndEditor();
    void newSaveAndReopenGiveTheSameText();
    void warningGoesToItsLine();
    void opensFromThePage();
    void discardedEditsStayDiscarded();
    void boxesBelongToTheWorkspace();
    void exportRefusesTheDataFile();
    void segmentTableCopiesAsEveryTable();
    void opensCentredOverTheMainWindow();
    void startsFromTheNetworkOnThePage();
    void dataFileFormatFromTheReadme();
    void opensTheExamples();
    void markdownSectionFound_data();
    void markdownSectionFound();

    void laysOutWorkedExample();
    void laysOutBranchOfBranch();
    void laysOutCrossMainsWithoutCrossings_data();
    void laysOutCrossMainsWithoutCrossings();
    void laysOutDeepNestingWithoutRecursion();
    void svgHoldsEveryNodeNumberAndPressure();
    void svgOfLargeNetworkHoldsWhatItsScaleShows();
    void matchesSegmentsToTheirNumbers();
    void warnsOfWhatTheCalculationPassesOver();

private:
    // The target is a name in the test's temporary folder, as init has made that the current one.
    // The file is closed when the function returns, so its contents are complete before a test
    // opens it.
    void writeFixture(const QString& name, const QString& to)
    {
        QFile file(to);
        if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(to));
        file.write(fixture(name));
    }

    std::unique_ptr<QTemporaryDir> dir_;
    QString previous_;
    // Declared before the workspace, which works on it by reference, so that the workspace is
    // destroyed first.
    std::unique_ptr<ScriptedServices> services_;
    std::unique_ptr<NetworkWorkspace> workspace_;
};

void TestWorkspace::laysOutWorkedExample()
{
    const Laid laid = layOut(fixture(QStringLiteral("worked_example.txt")).toStdString());
    const SchematicLayout& layout = laid.layout;
    QCOMPARE(layout.segments.size(), 5u);

    // Every node once, each at a place of its own.
    std::multiset<std::int32_t> numbers;
    // A set of places drops duplicates, so six entries mean that no two nodes lie on one spot. The
    // numbers are in a multiset for the opposite reason: node 3, where three segments meet, would
    // show up there if it were listed more than once.
    std::set<std::pair<double, double>> places;
    for (const SchematicNode& node : layout.nodes) {
        numbers.insert(node.number);
        places.insert({node.at.x, node.at.y});
    }
    QCOMPARE(numbers, (std::multiset<std::int32_t>{1, 2, 3, 4, 5, 6}));
    QCOMPARE(places.size(), 6u);

    // The main line a straight spine from the remote node 1 to the inlet 4.
    const SchematicSegment& s12 = segmentFrom(layout, 1);
    const SchematicSegment& s23 = segmentFrom(layout, 2);
    const SchematicSegment& s34 = segmentFrom(layout, 3);
    for (const SchematicSegment* s : {&s12, &s23, &s34}) {
        QVERIFY(s->horizontal);
        QCOMPARE(s->start.y, s12.start.y);
        // The main line runs from left to right, so each end lies further right than its start.
        // Equal x values would mean a pipe of no length on the drawing.
        QVERIFY(s->end.x > s->start.x);
    }
    QVERIFY(samePoint(s12.end, s23.start));
    QVERIFY(samePoint(s23.end, s34.start));

    // The branch line perpendicular to it, joining at node 3.
    const SchematicSegment& s56 = segmentFrom(layout, 5);
    const SchematicSegment& s63 = segmentFrom(layout, 6);
    QVERIFY(!s56.horizontal && !s63.horizontal);
    // The branch line hangs straight over or under the node it joins, so its far end has the same
    // x as node 3.
    QCOMPARE(s56.start.x, s34.start.x);
    QVERIFY(samePoint(s63.end, s34.start));
    QVERIFY(samePoint(s56.end, s63.start));

    QCOMPARE(crossings(layout), 0);

    // The most unfavourable node 1, and the path from it to the inlet.
    QCOMPARE(layout.mostUnfavourableNode, std::optional<std::int32_t>(1));
    // The critical path follows the water from node 1 to the inlet, which is the whole main line
    // here. The branch line feeds from the side and must stay unmarked.
    QVERIFY(s12.critical && s23.critical && s34.critical);
    QVERIFY(!s56.critical && !s63.critical);
    // In the order of the report's rows.
    QCOMPARE(layout.segments[0].startNode, 1);
    // A branch line comes before the segment that starts where it joins. The order is 1>2, 2>3,
    // 5>6, 6>3, 3>4, and the table rows and the drawn pipes in later tests are picked by the same
    // indexes.
    QCOMPARE(layout.segments[2].startNode, 5);
    QCOMPARE(layout.segments[4].startNode, 3);
}

void TestWorkspace::laysOutBranchOfBranch()
{
    // Main 1>2>3>4; branch 5>6>7>2 on node 2; its branch 8>9>6 on node 6;
    // a second branch 10>11>3 on node 3 goes to the other side.
    const Laid laid = layOut("10 100\r\n1 80 25 3 1 2 80 32 3 1 3 0 50 5 1 4\r\n"
                             "5 80 25 3 1 6 80 25 3 1 7 80 32 2 1 2\r\n"
                             "8 80 25 3 1 9 80 25 3 1 6\r\n"
                             "10 80 25 3 1 11 80 32 3 1 3\r\n");
    const SchematicLayout& layout = laid.layout;
    // The main line and the three branch lines. They stand in the order of the text, so index 2 is
    // the branch 8>9>6.
    QCOMPARE(layout.lines.size(), 4u);
    const SchematicSegment& main2 = segmentFrom(layout, 2);
    const SchematicSegment& branch = segmentFrom(layout, 7);
    const SchematicSegment& branchAt6 = segmentFrom(layout, 6);
    const SchematicSegment& nested = segmentFrom(layout, 9);
    const SchematicSegment& other = segmentFrom(layout, 11);
    QVERIFY(main2.horizontal);
    QVERIFY(!branch.horizontal);
    QVERIFY(samePoint(branch.end, main2.start));
    // A branch of a branch: perpendicular again, joining at node 6.
    QVERIFY(nested.horizontal);
    QVERIFY(samePoint(nested.end, branchAt6.start));
    // The main line has depth 0 and each branch is one deeper than the line it joins: 5>6>7>2 has
    // 1, so 8>9>6 has 2.
    QCOMPARE(layout.lines[2].depth, 2);
    // Alternating sides: the first branch line above the main line, the next below.
    QVERIFY(branch.start.y < main2.start.y);
    QVERIFY(other.start.y > main2.start.y);
    QCOMPARE(crossings(layout), 0);
}

void TestWorkspace::laysOutCrossMainsWithoutCrossings_data()
{
    QTest::addColumn<int>("crossMains");
    QTest::addColumn<int>("branchesPerSide");
    QTest::addColumn<int>("sprinklers");
    // These three rows give networks of 29, 266 and 154 segments. Between them they vary how many
    // cross mains share the feed main and how far the branch lines reach towards each other, which
    // is where neighbours would run into one another.
    QTest::newRow("one cross main") << 1 << 3 << 4;
    QTest::newRow("cross mains alternating") << 5 << 4 << 6;
    QTest::newRow("long branch lines") << 3 << 2 << 12;
}

void TestWorkspace::laysOutCrossMainsWithoutCrossings()
{
    QFETCH(int, crossMains);
    QFETCH(int, branchesPerSide);
    QFETCH(int, sprinklers);
    const Laid laid = layOut(crossMainNetwork(crossMains, branchesPerSide, sprinklers));
    // Checked first, so that the counts below speak of the layout: a branch that found no node to
    // join would point to a mistake in the generated text instead.
    QVERIFY(laid.solved.network.UnattachedBranches.empty());
    const SchematicLayout& layout = laid.layout;
    // The feed main has crossMains + 1 segments. Each cross main adds branchesPerSide segments of
    // its own and twice as many branch lines of sprinklers segments each. For 1, 3 and 4 that is 2
    // + 3 × (1 + 8) = 29.
    QCOMPARE(layout.segments.size(),
             std::size_t(crossMains + 1 + crossMains * branchesPerSide * (1 + 2 * sprinklers)));
    QCOMPARE(crossings(layout), 0);
    // Nodes stand apart by at least a unit, so their labels do not meet.
    std::vector<SchematicPoint> at;
    for (const SchematicNode& node : layout.nodes) at.push_back(node.at);
    // A full unit along either axis is enough. Nodes at (0, 0) and (0.2, 1) pass, while (0, 0) and
    // (0.6, 0.9) would fail although they are more than a unit apart in a straight line.
    for (std::size_t i = 0; i < at.size(); ++i) {
        for (std::size_t j = i + 1; j < at.size(); ++j)
            QVERIFY(std::max(std::abs(at[i].x - at[j].x), std::abs(at[i].y - at[j].y)) >= 1);
    }
}

// Each branch line joins the only segment of the one before: nesting as
// deep as the network is long, which no recursion would survive.
void TestWorkspace::laysOutDeepNestingWithoutRecursion()
{
    // Deep enough to exhaust an ordinary call stack if the reading, the solving, the layout or the
    // destruction of the network went one call deeper for each branch.
    constexpr int depth = 100000;
    std::string text = "10 100\r\n1 0 25 3 1 0\r\n";
    // Line k + 1 of the network is the single segment from node k + 1 to node k: "2 0 25 3 1 1",
    // then "3 0 25 3 1 2" and so on. Only the last, 100000>99999, has a K other than 0, so all the
    // flow enters at the deepest point.
    for (int k = 1; k < depth; ++k)
        text += std::to_string(k + 1) + (k + 1 == depth ? " 80" : " 0") + " 25 3 1 " + std::to_string(k) + "\r\n";
    const Laid laid = layOut(text);
    QCOMPARE(laid.layout.segments.size(), std::size_t(depth));
    // The main line is at depth 0, so the last of 100000 lines is at 99999. The nodes are one more
    // than the segments because they run from 0 to 100000.
    QCOMPARE(laid.layout.lines.back().depth, depth - 1);
    QCOMPARE(laid.layout.nodes.size(), std::size_t(depth + 1));
}

void TestWorkspace::svgHoldsEveryNodeNumberAndPressure()
{
    const Laid laid = layOut(fixture(QStringLiteral("worked_example.txt")).toStdString());
    const QString svg = QString::fromStdString(schematicSvg(laid.layout));
    QVERIFY(svg.startsWith(QStringLiteral("<?xml")));
    QVERIFY(svg.trimmed().endsWith(QStringLiteral("</svg>")));
    // Node and its pressure, to two decimals, as the report gives them.
    const std::pair<int, const char*> nodes[] = {{1, "10.00"}, {2, "13.65"}, {3, "17.57"},
                                                 {4, "22.59"}, {5, "11.01"}, {6, "14.60"}};
    for (const auto& [number, pressure] : nodes) {
        // The pattern takes in the end of the opening tag and the closing tag, so it matches a
        // whole label. Looking for a bare 1 would be satisfied by the pressure 11.01.
        QVERIFY2(svg.contains(QStringLiteral(">%1</text>").arg(number)), qPrintable(QString::number(number)));
        QVERIFY2(svg.contains(QStringLiteral(">%1</text>").arg(QLatin1String(pressure))), pressure);
    }
    QVERIFY(svg.contains(QStringLiteral(">DN50</text>")));
    QVERIFY(svg.contains(QStringLiteral(">5.90L/s</text>")));
    QVERIFY(svg.contains(QStringLiteral(">K80</text>")));
    QVERIFY(svg.contains(QStringLiteral("最不利点至入口")));
}

// A main line of twenty thousand sprinklers is drawn 2.6 million pixels wide:
// its SVG is sized at the export's scale, as the PNG is, and like the PNG
// it leaves out the labels, too small to read there, but keeps every pipe
// and every sprinkler.
void TestWorkspace::svgOfLargeNetworkHoldsWhatItsScaleShows()
{
    // The number of segments is chosen for the width it leads to: at about 130 pixels each they
    // reach the 2.6 million that forces the export's scale down.
    constexpr int segments = 20'000;
    std::string text = "10 1000\r\n1";
    // The flow of a sprinkler grows with its K, and here twenty thousand of them add up along one
    // pipe. The K of 0.01 keeps that sum small.
    for (int k = 1; k <= segments; ++k) text += " 0.01 150 3 1 " + std::to_string(k + 1);
    const Laid laid = layOut(text + "\r\n");
    const std::string svg = schematicSvg(laid.layout);
    const SchematicDrawing drawing = drawSchematic(laid.layout);
    // Must be the scale that schematicSvg arrives at for the same drawing, since the width read
    // from the SVG at the end is checked against it.
    const double scale = exportScale(drawing.width, drawing.height + 34);
    // These two are conditions for the counts that follow: at this scale labels are left out while
    // the node marks are still drawn. A change of either limit should fail here and not as a
    // puzzling count.
    QVERIFY(!showsLabels(scale));
    QVERIFY(showsNodeMarks(scale));
    // Counts how often a piece of text occurs. Given "<text", it finds the opening tags only, as
    // the closing ones begin with "</".
    const auto count = [&](std::string_view part) {
        std::size_t found = 0;
        for (std::size_t at = svg.find(part); at != std::string::npos; at = svg.find(part, at + 1)) ++found;
        return found;
    };
    QCOMPARE(count("<text"), std::size_t(7));  // the legend's
    QCOMPARE(count("<circle"), drawing.circles.size());
    // A line of a path starts with M.
    std::size_t lines = 0;
    // The space before d keeps attributes such as id from matching. The four characters are
    // skipped to get past the opening quote, so the next quote found closes the path.
    for (std::size_t at = svg.find(" d=\""); at != std::string::npos; at = svg.find(" d=\"", at + 1)) {
        const std::size_t end = svg.find('"', at + 4);
        lines += static_cast<std::size_t>(std::count(svg.begin() + static_cast<std::ptrdiff_t>(at), svg.begin() + static_cast<std::ptrdiff_t>(end), 'M'));
    }
    // One path may hold many lines, so the starts are counted and not the path elements. Besides
    // pipes and halos there is a fixed number that does not grow with the network: one for each
    // velocity band and one more.
    QCOMPARE(lines, drawing.pipes.size() + drawing.halos.size() + VelocityBandCount + 1);
    // The search starts at the svg tag, so that nothing before it can match. The 7 skips the
    // characters of width=" and std::stod stops at the closing quote, which makes the generous
    // length of 20 harmless.
    const std::size_t width = svg.find("width=\"", svg.find("<svg"));
    // The width is expected in hundredths of a pixel, so the computed one is rounded in the same
    // way before the two are compared.
    QCOMPARE(std::stod(svg.substr(width + 7, 20)), std::round(drawing.width * scale * 100) / 100);
}

void TestWorkspace::matchesSegmentsToTheirNumbers()
{
    const std::string text = fixture(QStringLiteral("worked_example.txt")).toStdString();
    const Laid laid = layOut(text);
    const DataFileSource source = scanDataFile(text);
    QCOMPARE(source.lines.size(), 2u);
    QCOMPARE(source.segments.size(), 5u);
    // The sum follows the text: two numbers in the first line, then for each pipe line its first
    // node and five numbers per segment, three segments for the main line and two for the branch
    // line, 29 in all.
    QCOMPARE(source.tokens.size(), 2u + 1 + 15 + 1 + 10);
    // Gives, for each segment of the layout, the index of the segment in the text that it came
    // from, or nothing where there is none. The two orders differ: 5>6 is number 2 in the layout
    // but number 3 in the text, where the main line is written out first.
    const auto match = matchLayoutToSource(laid.layout, source);
    for (std::size_t i = 0; i < match.size(); ++i) {
        QVERIFY(match[i]);
        const DataSegment& written = source.segments[*match[i]];
        QCOMPARE(written.startNode, laid.layout.segments[i].startNode);
        const DataToken& k = source.tokens[written.firstToken];
        QCOMPARE(k.role, TokenRole::SprinklerK);
        // The five numbers of a segment begin with its K and end with its end node, four tokens
        // on. Its start node is not among them, because it was written earlier, as the line's
        // first number or as the end of the segment before.
        QCOMPARE(text.substr(source.tokens[written.firstToken + 4].offset, source.tokens[written.firstToken + 4].length),
                 std::to_string(laid.layout.segments[i].endNode));
    }
    // Segment 5>6 is the first of line 3.
    QCOMPARE(source.tokens[source.segments[*match[2]].firstToken].line, 3);
}

void TestWorkspace::warnsOfWhatTheCalculationPassesOver()
{
    // Node 2 starts two segments; the branch line ending at 2 joins the
    // first; line 5 ends at 99, which starts nothing; 2>5 and 7>2 have no
    // pipe length.
    const std::string text = "10 100\r\n1 80 25 3 1 2 80 32 3 1 3 0 50 5 1 4\r\n"
                             "2 80 25 0 1 5 80 25 3 1 3\r\n"
                             "6 80 25 3 1 7 80 25 0 1 2\r\n"
                             "8 80 25 3 1 99\r\n";
    SolvedSprinklerNetwork solved;
    solved.network = ReadNetworkText(text);
    solved.solution = SolveNetwork(solved.network);
    const SchematicLayout layout = layoutSchematic(solved.network.MainLine, solved.solution.MostUnfavourableNode);
    const DataFileSource source = scanDataFile(text);
    const auto warnings = networkWarnings(source, solved.network.UnattachedBranches, layout,
                                          matchLayoutToSource(layout, source));
    QCOMPARE(warnings.size(), 4u);
    QCOMPARE(solved.network.UnattachedBranches.size(), 1u);
    QCOMPARE(warnings[0].kind, NetworkWarning::Kind::UnattachedBranch);
    QCOMPARE(warnings[0].line, 5);
    QCOMPARE(QString::fromStdString(warnings[0].text), QStringLiteral("第5行的支管未能连接：没有以节点 99 为起点的管段"));
    QCOMPARE(warnings[1].kind, NetworkWarning::Kind::RepeatedStartNode);
    QCOMPARE(warnings[1].line, 3);
    QCOMPARE(QString::fromStdString(warnings[1].text),
             QStringLiteral("节点 2 是多个管段的起点：第2行 2→3、第3行 2→5；支管接在第2行的 2→3 上"));
    QCOMPARE(warnings[2].kind, NetworkWarning::Kind::ZeroLength);
    QCOMPARE(warnings[2].line, 3);
    QCOMPARE(warnings[3].line, 4);
    QCOMPARE(QString::fromStdString(warnings[3].text), QStringLiteral("第4行：管段 7→2 的管长为零"));
}

void TestWorkspace::initTestCase()
{
    // The window's remembered size goes to a folder of the test's own.
    static QTemporaryDir settingsDir;
    // Runs before the first init, so before these tests build a window: setPath does not affect
    // QSettings objects that exist already. The folder is static because the tests still use it
    // after this function has returned.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
}

// Gives every test a clean start: an empty folder, no dialogs recorded and a workspace with
// nothing opened. The services come before the workspace, which is built on them.
void TestWorkspace::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    previous_ = QDir::currentPath();
    QDir::setCurrent(dir_->path());
    services_ = std::make_unique<ScriptedServices>();
    workspace_ = std::make_unique<NetworkWorkspace>(*services_);
}

void TestWorkspace::cleanup()
{
    // The order matters. The workspace goes first, while its services and folder still exist. The
    // current folder is then set back before the temporary one is deleted, because Windows does
    // not remove a folder that a process is working in.
    workspace_.reset();
    QDir::setCurrent(previous_);
    dir_.reset();
}

// The workspace's compute is the page's: the report shown and the report
// exported are the golden report, byte for byte.
void TestWorkspace::computesAsThePageDoes()
{
    writeFixture(QStringLiteral("worked_example.txt"), QStringLiteral("data.txt"));
    QVERIFY(workspace_->openPath(QStringLiteral("data.txt")));
    // No call to compute is needed: opening a file already fills the table and the schematic.
    QCOMPARE(workspace_->table()->segmentCount(), 5);
    QCOMPARE(workspace_->schematic()->schematicLayout().segments.size(), 5u);

    // The answer has no extension, and the file read back below is report.dat, so this also shows
    // that the export adds it.
    services_->saveAnswers.push_back({QStringLiteral("report")});
    QVERIFY(workspace_->exportReport());
    QVERIFY2(services_->boxes.empty(), qPrintable(services_->informationTexts().join('|')));
    QCOMPARE(services_->saveDialogs[0].title, "计算结果保存为");
    const QByteArray golden = fixture(QStringLiteral("worked_example_report.dat"));
    QFile written(QStringLiteral("report.dat"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), golden);

    // Computing again names the report last exported, and shows it as written.
    workspace_->compute();
    // The golden file is in GBK with "\r\n", while the report view holds Unicode lines without
    // their ends. The text is converted, its line ends reduced to "\n" and the last one chopped
    // off, since joining lines puts none after the last.
    QString expected = QString::fromStdString(sprinkler::gbkToUtf8(golden.toStdString()).value());
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    expected.chop(1);
    QCOMPARE(workspace_->report()->lines().join('\n'), expected);
    // The table holds the report's texts.
    QCOMPARE(workspace_->table()->text(0, 2), "10.00");
    QCOMPARE(workspace_->table()->text(0, 3), "80");
    // Row 4 is the segment 3>4 into the inlet: it has a K of 0, and its last column is the inlet's
    // pressure.
    QCOMPARE(workspace_->table()->text(4, 3), "0");
    QCOMPARE(workspace_->table()->text(4, 12), "22.59");
    // Computing only shows the report. A file is written by an export and nowhere else, so none
    // may appear under the data file's name.
    QVERIFY(!QFile::exists(QStringLiteral("data.dat")));
}

void TestWorkspace::computesAsTheUserTypes()
{
    workspace_->editor()->setPlainText(QString::fromLatin1(fixture(QStringLiteral("worked_example.txt"))));
    // Nothing here calls compute, so the result has to come from the edit itself. QTRY_COMPARE
    // keeps the event loop running until the count is right or the time is up; a plain QCOMPARE
    // could look too early.
    QTRY_COMPARE(workspace_->table()->segmentCount(), 5);
    // A sixth segment on the branch line's far end.
    QTextCursor cursor(workspace_->editor()->document()->findBlockByNumber(2));
    // The text goes in front of the third line, so the old first node 5 becomes the end of the new
    // segment: "7 80 25 3 1.2 5 80 25 …" reads as 7>5>6>3.
    cursor.insertText(QStringLiteral("7 80 25 3 1.2 "));
    QTRY_COMPARE(workspace_->table()->segmentCount(), 6);
    QVERIFY(workspace_->message()->text().contains(QStringLiteral("最不利点 7")));
    QVERIFY(services_->boxes.empty());
}

void TestWorkspace::readFailureLandsAtItsLineAndColumn()
{
    // The 25.0 in the third line is what fails to read: the same text with 25 in its place is
    // accepted at the end of this test. Its first character is the sixth of the line, after "5 80
    // ".
    workspace_->editor()->setPlainText(QStringLiteral("10 160\n1 80 25 3.5 1.2 2 80 32 3.5 1.5 3 0 50 10 3 4\n"
                                                      "5 80 25.0 3 1.2 6 80 32 2 1.5 3\n"));
    workspace_->compute();
    const QString message = workspace_->message()->text();
    QVERIFY2(message.contains(QStringLiteral("请仔细检查原数据文件是否有误")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("第3行第6列")), qPrintable(message));
    const QList<QTextEdit::ExtraSelection> marks = workspace_->editor()->extraSelections();
    QCOMPARE(marks.size(), 1);
    QCOMPARE(marks[0].cursor.selectedText(), "25.0");
    QCOMPARE(marks[0].format.underlineStyle(), QTextCharFormat::WaveUnderline);
    // The results shown are those of the last text that read: faded, under
    // a banner that says where the reading stops.
    QVERIFY(workspace_->resultsStale());
    QVERIFY(!workspace_->staleBanner()->isHidden());
    QVERIFY(workspace_->staleBanner()->text().contains(QStringLiteral("第3行第6列")));

    // Moves the cursor away first, so that finding it at the mistake afterwards proves that the
    // link took it there.
    workspace_->editor()->moveCursor(QTextCursor::Start);
    emit workspace_->message()->linkActivated(QStringLiteral("go"));
    const QTextCursor at = workspace_->editor()->textCursor();
    QCOMPARE(at.blockNumber(), 2);
    QCOMPARE(at.positionInBlock(), 5);

    // Mended, the mark goes.
    QTextCursor mend = at;
    // Selects the four characters of 25.0, which insertText then replaces.
    mend.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 4);
    mend.insertText(QStringLiteral("25"));
    workspace_->compute();
    QVERIFY(workspace_->editor()->extraSelections().isEmpty());
    QCOMPARE(workspace_->table()->segmentCount(), 5);
    QVERIFY(!workspace_->resultsStale());
    QVERIFY(workspace_->staleBanner()->isHidden());
}

void TestWorkspace::selectionFollowsTableSchematicAndEditor()
{
    workspace_->editor()->setPlainText(QString::fromLatin1(fixture(QStringLiteral("worked_example.txt"))));
    workspace_->compute();
    workspace_->resize(1200, 800);
    workspace_->show();
    // The click further down needs a window that is really laid out and shown, as the place of a
    // pipe depends on the size of the schematic.
    QVERIFY(QTest::qWaitForWindowExposed(workspace_.get()));

    // Table row 3, segment 5>6: the schematic and the editor follow.
    workspace_->table()->selectRow(2);
    QCOMPARE(workspace_->schematic()->selectedSegment(), std::optional<std::size_t>(2));
    // The selection covers the five numbers of the segment and leaves out its start node 5, which
    // stands before them.
    QCOMPARE(workspace_->editor()->textCursor().selectedText(), "80 25 3 1.2 6");

    // A click on the pipe 3>4 in the schematic.
    NetworkSchematic* schematic = workspace_->schematic();
    // The drawn pipes have the same indexes as the segments of the layout, so number 4 is 3>4. Its
    // middle is worked out in the drawing's coordinates and then mapped to the widget's through
    // the present view.
    const DrawnLine& pipe = schematic->drawing().pipes[4];
    const QPointF middle = schematic->widgetPoint({(pipe.from.x + pipe.to.x) / 2, (pipe.from.y + pipe.to.y) / 2});
    const QRectF shown(QPointF(0, 0), QSizeF(schematic->size()));
    // A click outside the widget would hit nothing and fail in a way that looks like an error in
    // the selection, so the place is checked first.
    QVERIFY(shown.contains(middle));
    QTest::mouseClick(schematic, Qt::LeftButton, {}, middle.toPoint());
    QCOMPARE(schematic->selectedSegment(), std::optional<std::size_t>(4));
    QCOMPARE(workspace_->table()->selectedSegment(), std::optional<std::size_t>(4));
    QCOMPARE(workspace_->editor()->textCursor().selectedText(), "0 50 10 3 4");

    // The cursor on a number of segment 2>3 in the editor.
    QTextCursor cursor(workspace_->editor()->document()->findBlockByNumber(1));
    // Uses the length of the text up to the wanted place as the offset. The cursor lands inside
    // the 32 of the segment 2>3, so being anywhere within a number is enough to select its
    // segment.
    cursor.setPosition(cursor.position() + int(QStringLiteral("1 80 25 3.5 1.2 2 80 3").size()));
    workspace_->editor()->setTextCursor(cursor);
    QCOMPARE(workspace_->table()->selectedSegment(), std::optional<std::size_t>(1));
    QCOMPARE(schematic->selectedSegment(), std::optional<std::size_t>(1));
}

void TestWorkspace::newSaveAndReopenGiveTheSameText()
{
    QVERIFY(workspace_->newFile());
    // A new file is not empty: it starts with a small network of five segments that computes at
    // once.
    const QString text = workspace_->editor()->toPlainText();
    QVERIFY(text.startsWith(QStringLiteral("10 160\n")));
    QCOMPARE(workspace_->table()->segmentCount(), 5);

    services_->saveAnswers.push_back({QStringLiteral("new.txt")});
    QVERIFY(workspace_->save());
    QCOMPARE(workspace_->fileName(), "new.txt");
    QFile saved(QStringLiteral("new.txt"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // The editor separates lines with "\n" alone, while the file is written with "\r\n".
    QCOMPARE(bytes, text.toLatin1().replace("\n", "\r\n"));

    // An edit, then New: the user is asked before it is lost.
    workspace_->editor()->appendPlainText(QStringLiteral("8 80 25 3 1 2"));
    // The answer no must stop New and leave the text alone. The count of one below also shows that
    // the first New, with no edits to lose, did not ask.
    services_->confirmAnswers.push_back(false);
    QVERIFY(!workspace_->newFile());
    QCOMPARE(services_->confirmationTexts().size(), 1);
    QVERIFY(workspace_->editor()->toPlainText().contains(QStringLiteral("8 80 25 3 1 2")));

    NetworkWorkspace reopened(*services_);
    services_->openAnswers.push_back(QStringLiteral("new.txt"));
    QVERIFY(reopened.openFile());
    QCOMPARE(reopened.editor()->toPlainText(), text);
    QVERIFY(!reopened.editor()->document()->isModified());
    // Saved again unchanged, the file is the same. (Windows replaces no file
    // that is held open.)
    saved.close();
    // No answer is queued for a save dialog, because a workspace that opened a file saves back to
    // it without asking for a name.
    QVERIFY(reopened.save());
    QFile again(QStringLiteral("new.txt"));
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll(), bytes);
}

void TestWorkspace::warningGoesToItsLine()
{
    workspace_->editor()->setPlainText(QStringLiteral("10 100\n1 80 25 3 1 2 80 32 3 1 3 0 50 5 1 4\n"
                                                      "6 80 25 3 1 7 80 25 3 1 3\n"
                                                      "8 80 25 3 1 99\n"));
    workspace_->compute();
    NetworkWarnings* warnings = workspace_->warnings();
    QCOMPARE(warnings->count(), 1);
    QVERIFY(warnings->item(0)->text().contains(QStringLiteral("第4行的支管未能连接")));
    workspace_->editor()->moveCursor(QTextCursor::Start);
    emit warnings->itemClicked(warnings->item(0));
    QCOMPARE(workspace_->editor()->textCursor().blockNumber(), 3);
    QVERIFY(services_->boxes.empty());
}

void TestWorkspace::opensFromThePage()
{
    writeFixture(QStringLiteral("worked_example.txt"), QStringLiteral("data.txt"));
    SprinklerPage page(*services_);
    services_->openAnswers.push_back(QDir::current().absoluteFilePath(QStringLiteral("data.txt")));
    page.BitBtn2->click();
    QCOMPARE(page.BitBtn4->text(), "管网编辑…");
    // QRect::right() is the last column inside the button and not the one after it, hence the 1;
    // the gap is 27. A button at 100 with a width of 75 has its right at 174, so the next begins
    // at 202.
    QCOMPARE(page.BitBtn4->geometry().left(), page.BitBtn3->geometry().right() + 1 + 27);
    page.BitBtn4->click();
    // Found among the page's children, so the page owns the window although it stands on its own
    // on the screen.
    auto* workspace = page.findChild<NetworkWorkspace*>(QStringLiteral("NetworkWorkspace"));
    QVERIFY(workspace);
    QVERIFY(workspace->isWindow());
    QVERIFY(workspace->isVisible());
    QCOMPARE(workspace->windowModality(), Qt::NonModal);
    QCOMPARE(workspace->table()->segmentCount(), 5);
    // A second click brings the same window forward.
    page.BitBtn4->click();
    QCOMPARE(page.findChildren<NetworkWorkspace*>().size(), 1);

    // The window remembers its size, within the screen's available area.
    // A size above the window's least, which depends on the platform's fonts.
    const QSize chosen = workspace->minimumSizeHint().expandedTo(QSize(700, 500)) + QSize(40, 20);
    // The size goes above both the window's least and 700 by 500, so that it can be neither raised
    // to the minimum nor mistaken for it. A least size of 640 by 520 would give 740 by 540.
    workspace->resize(chosen);
    workspace->close();
    // A second window shows that the size was stored when the first was closed, as the two share
    // nothing but the settings.
    NetworkWorkspace next(*services_);
    // Remembered as it was where the screen leaves room for it and the
    // window manager's frame; Windows' offscreen screen is too small for that.
    const QSize room = next.screen()->availableGeometry().size() - QSize(40, 80);
    if (chosen.width() <= room.width() && chosen.height() <= room.height()) QCOMPARE(next.size(), chosen);
    else QVERIFY(next.width() <= room.width() + 40 && next.height() <= room.height() + 80);
    // Stores a size larger than common screens. The window built next has to cut it down to the
    // space available.
    next.resize(3000, 2000);
    next.close();
    const NetworkWorkspace large(*services_);
    const QSize available = large.screen()->availableGeometry().size();
    QVERIFY(large.width() <= available.width() && large.height() <= available.height());
}

// 是 to "放弃修改？" gives the edits up: the window opened again shows the
// file as saved.
void TestWorkspace::discardedEditsStayDiscarded()
{
    writeFixture(QStringLiteral("worked_example.txt"), QStringLiteral("data.txt"));
    QVERIFY(workspace_->openPath(QStringLiteral("data.txt")));
    const QString saved = workspace_->editor()->toPlainText();
    workspace_->show();
    workspace_->editor()->moveCursor(QTextCursor::End);
    // Uses key events and not setPlainText, so the document counts as modified, just as it does
    // when a user types.
    QTest::keyClicks(workspace_->editor(), QStringLiteral("9"));
    QVERIFY(workspace_->editor()->document()->isModified());
    services_->confirmAnswers.push_back(true);
    // close returns true only if the window agreed to close. The same object is shown again
    // afterwards, so closing must hide the workspace and not delete it.
    QVERIFY(workspace_->close());
    QCOMPARE(services_->confirmationTexts(), QStringList{"数据文件已修改，放弃修改？"});
    workspace_->show();
    QCOMPARE(workspace_->editor()->toPlainText(), saved);
    QVERIFY(!workspace_->editor()->document()->isModified());
    QCOMPARE(workspace_->table()->segmentCount(), 5);
}

// The workspace's boxes are its own: owned by it and shown over it.
void TestWorkspace::boxesBelongToTheWorkspace()
{
    QWidget mainWindow;
    QtWindowServices services(&mainWindow);
    NetworkWorkspace workspace(services);
    workspace.show();
    QWidget* owner = nullptr;
    // Has to be set up before openPath, which does not return while its message box is open. The
    // box runs an event loop of its own, in which the timer fires, notes the owner and closes the
    // box. Without the accept the test would wait for ever.
    QTimer::singleShot(0, &workspace, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            owner = box->parentWidget();
            box->accept();
        }
    });
    QVERIFY(!workspace.openPath(QStringLiteral("missing.txt")));
    // The owner stays null if no box appeared, so this fails in that case too. The services were
    // given the main window, yet the box must belong to the workspace.
    QCOMPARE(owner, &workspace);
}

// An export that names the data file shown is refused; the dialog stays open.
void TestWorkspace::exportRefusesTheDataFile()
{
    writeFixture(QStringLiteral("worked_example.txt"), QStringLiteral("data.txt"));
    QVERIFY(workspace_->openPath(QStringLiteral("data.txt")));
    const QByteArray data = fixture(QStringLiteral("worked_example.txt"));
    // Both names answer the same dialog: the first is refused with a message, after which the
    // dialog takes the second and the export succeeds.
    services_->saveAnswers.push_back({QStringLiteral("data.txt"), QStringLiteral("result")});
    QVERIFY(workspace_->exportReport());
    QCOMPARE(services_->informationTexts(), QStringList{"data.txt是原数据文件，不能保存为它"});
    QFile file(QStringLiteral("data.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), data);
    QVERIFY(QFile::exists(QStringLiteral("result.dat")));
}

// Selected rows, or the whole table under its headings with their units,
// copied as tab-separated lines.
void TestWorkspace::segmentTableCopiesAsEveryTable()
{
    writeFixture(QStringLiteral("worked_example.txt"), QStringLiteral("data.txt"));
    QVERIFY(workspace_->openPath(QStringLiteral("data.txt")));
    SegmentTable* table = workspace_->table();
    // Triggers the action by its object name, as its menu entry or shortcut would. The names are
    // therefore part of what the test relies on.
    const auto trigger = [table](const char* name) {
        QAction* action = table->findChild<QAction*>(QString::fromLatin1(name));
        QVERIFY(action);
        action->trigger();
    };
    // Rows 0 and 4 are not neighbours, so the copy must skip those between them. The Rows flag
    // widens each index to its whole row, which gives the 13 columns checked below.
    table->selectionModel()->select(table->model()->index(0, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    table->selectionModel()->select(table->model()->index(4, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    trigger("copySelection");
    QStringList lines = QGuiApplication::clipboard()->text().split('\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].split('\t').size(), 13);
    QCOMPARE(lines[0].split('\t').mid(0, 3), (QStringList{"1", "2", "10.00"}));

    trigger("copyWholeGrid");
    lines = QGuiApplication::clipboard()->text().split('\n');
    // One line of headings and five segments. The copy of selected rows above has no headings.
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[0].split('\t').value(2), "起点压力(mH2O)");
    // No heading is cut: each column is as wide as its heading.
    for (int column = 0; column < 13; ++column) {
        const QString heading = table->model()->headerData(column, Qt::Horizontal).toString();
        QVERIFY2(table->columnWidth(column) >= table->horizontalHeader()->fontMetrics().horizontalAdvance(heading),
                 qPrintable(heading));
    }
}

// The first time, the workspace opens over the middle of the main window,
// within the screen.
void TestWorkspace::opensCentredOverTheMainWindow()
{
    QWidget mainWindow;
    mainWindow.resize(617, 358);
    mainWindow.move(120, 90);
    // The main window is the parent of the page and deletes it, so the page needs no owner here.
    auto* page = new SprinklerPage(*services_, &mainWindow);
    mainWindow.show();
    page->BitBtn4->click();
    auto* workspace = page->findChild<NetworkWorkspace*>();
    QVERIFY(workspace);
    const QRect available = workspace->screen()->availableGeometry();
    QVERIFY(available.contains(workspace->frameGeometry().topLeft()));
    // A rectangle of the workspace's size, centred on the main window with its frame, is where the
    // window should be if the screen leaves room.
    QRect expected(QPoint(), workspace->size());
    expected.moveCenter(mainWindow.frameGeometry().center());
    // Where the rectangle does not fit, the window has to be moved to stay on the screen and its
    // centre says nothing. Otherwise two pixels are allowed, as the centre of an even size falls
    // between pixels.
    if (available.contains(expected)) QVERIFY((workspace->frameGeometry().center() - expected.center()).manhattanLength() <= 2);
}

// 管网编辑… shows the network on the page: a network opened there from a
// project is the text kept in the project, not the file it names; a network
// opened later replaces one the workspace has not edited, never its edits.
void TestWorkspace::startsFromTheNetworkOnThePage()
{
    // The file on disk is given other contents than the text kept by the page, so the comparison
    // below shows which of the two the workspace took.
    writeFixture(QStringLiteral("worked_example_mistyped_junction.txt"), QStringLiteral("data.txt"));
    const QByteArray kept = fixture(QStringLiteral("worked_example.txt"));
    SprinklerPage page(*services_);
    page.openKeptNetwork(QDir::current().absoluteFilePath(QStringLiteral("data.txt")), kept.toStdString());
    page.BitBtn4->click();
    auto* workspace = page.findChild<NetworkWorkspace*>();
    QVERIFY(workspace);
    QCOMPARE(workspace->editor()->toPlainText().toUtf8(), QByteArray(kept).replace("\r\n", "\n"));
    QVERIFY(workspace->windowTitle().contains(QStringLiteral("data.txt（取自工程）")));
    // The kept text counts as having no file, although the title shows the name it came from.
    QVERIFY(workspace->fileName().isEmpty());
    QCOMPARE(workspace->table()->segmentCount(), 5);

    writeFixture(QStringLiteral("five_digit_nodes.txt"), QStringLiteral("other.txt"));
    services_->openAnswers.push_back(QDir::current().absoluteFilePath(QStringLiteral("other.txt")));
    // The workspace has no edits yet, so the network just opened on the page takes the place of
    // the old one in the same window.
    page.BitBtn2->click();
    page.BitBtn4->click();
    QCOMPARE(workspace->fileName(), QDir::current().absoluteFilePath(QStringLiteral("other.txt")));

    workspace->editor()->moveCursor(QTextCursor::End);
    // One typed character is enough to count as an edit. The page then opens data.txt, and the
    // workspace must stay with other.txt and its added 9 without asking anything.
    QTest::keyClicks(workspace->editor(), QStringLiteral("9"));
    services_->openAnswers.push_back(QDir::current().absoluteFilePath(QStringLiteral("data.txt")));
    page.BitBtn2->click();
    page.BitBtn4->click();
    QCOMPARE(workspace->fileName(), QDir::current().absoluteFilePath(QStringLiteral("other.txt")));
    QVERIFY(workspace->editor()->toPlainText().endsWith('9'));
    QVERIFY(services_->boxes.empty());
}

// 帮助 → 数据文件格式 shows the README's section on the data file, its
// report in the report's own face.
void TestWorkspace::dataFileFormatFromTheReadme()
{
    QAction* format = workspace_->findChild<QAction*>(QStringLiteral("DataFileFormatAction"));
    QVERIFY(format);
    format->trigger();
    auto* help = workspace_->findChild<DataFileFormatHelp*>();
    QVERIFY(help);
    QVERIFY(help->isWindow() && help->isVisible());
    const QString text = help->toPlainText();
    QVERIFY(text.startsWith(QStringLiteral("The sprinkler data file")));
    QVERIFY(text.contains(QStringLiteral("1 80 25 3.5 1.2 2 80 32 3.5 1.5 3 0 50 10 3 4")));
    QVERIFY(text.contains(QStringLiteral("总流量=5.90L/s")));
    // If the text is not found, find returns a null cursor whose block is not valid, and the check
    // below stops the test before the block is used.
    const QTextBlock report = help->document()->find(QStringLiteral("起点 终点 起点压力")).block();
    QVERIFY(report.isValid());
    // The columns of the report line up only in a font of fixed width, so the first piece of text
    // in that block must use the families kept for it.
    QCOMPARE(report.begin().fragment().charFormat().fontFamilies().toStringList(), form::fixedColumnFamilies());
    // A second use of the menu must show the window that exists and not build another.
    format->trigger();
    QCOMPARE(workspace_->findChildren<DataFileFormatHelp*>().size(), 1);
}

// 文件 → 打开示例… opens in the examples beside the program (the build
// copies them there) and computes the one chosen.
void TestWorkspace::opensTheExamples()
{
    const QString folder = examplesFolder();
    // Checks first that the build has put the example in place, so that its absence is not taken
    // for an error in the menu action.
    QVERIFY(QFile::exists(folder + "/sample_300_sprinklers.txt"));
    services_->openAnswers.push_back(folder + "/sample_300_sprinklers.txt");
    QAction* example = workspace_->findChild<QAction*>(QStringLiteral("OpenExampleAction"));
    QVERIFY(example);
    example->trigger();
    QCOMPARE(services_->openDialogs.size(), 1u);
    QCOMPARE(services_->openDialogs[0].title, "打开示例");
    QCOMPARE(services_->openDialogs[0].folder, folder);
    QCOMPARE(workspace_->fileName(), folder + "/sample_300_sprinklers.txt");
    QVERIFY2(workspace_->message()->text().contains("总入口压力 73.89 m"), qPrintable(workspace_->message()->text()));
    QVERIFY(services_->boxes.empty());
}

void TestWorkspace::markdownSectionFound_data()
{
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QString>("section");
    const QString before = QStringLiteral("# Title\n\n## Before\ntext\n");
    // A section runs from its heading to the next one of the same or a higher level. The deeper
    // "### Sub" therefore stays in, "## After" ends it, and the last line break is left off.
    QTest::newRow("up to the next section") << before + "## Wanted\nbody\n### Sub\nmore\n## After\nno\n"
                                            << "## Wanted\nbody\n### Sub\nmore";
    QTest::newRow("to the end") << before + "## Wanted\nbody\n" << "## Wanted\nbody";
    // Lines between the fences are code even if they begin with hashes, so the section goes on
    // past them and ends at "# Next", a heading of a higher level.
    QTest::newRow("a heading in a code block") << before + "## Wanted\n```\n## not a heading\n```\nend\n# Next\n"
                                               << "## Wanted\n```\n## not a heading\n```\nend";
    // The same rule for the start of a section: a heading inside a code block does not count, and
    // a section that is not found gives an empty text.
    QTest::newRow("the heading in a code block only") << "```\n## Wanted\n```\n" << "";
    QTest::newRow("no such section") << before << "";
}

void TestWorkspace::markdownSectionFound()
{
    QFETCH(QString, markdown);
    QFETCH(QString, section);
    // The section is asked for by its title alone, without the hashes, and the heading is part of
    // what comes back.
    QCOMPARE(markdownSection(markdown, QStringLiteral("Wanted")), section);
}

// Supplies main with the application object that the widgets need. The moc file has to be included
// after it because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestWorkspace)
#include "tst_workspace.moc"
