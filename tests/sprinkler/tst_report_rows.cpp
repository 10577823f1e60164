// The report's segment rows as the general texts give them: each field the
// fixed-point text w:d (or the whole number) centred in its width, whatever
// way the row is formed, and whatever the rows before it held.

#include "sprinkler/core/network_model.h"
#include "sprinkler/core/result_report.h"

#include "numeric/number_text.h"

#include <QtTest>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace sprinkler;

namespace {

// The figures of a segment; the end pressure is the start pressure plus the loss.
struct SegmentFigures {
    std::int32_t startNode = 1;
    std::int32_t endNode = 2;
    double startPressure = 0;
    double sprinklerK = 0;
    double nodeFlow = 0;
    double pipeFlow = 0;
    double pipeLength = 0;
    double equivalentLength = 0;
    std::int32_t nominalDiameter = 25;
    double gradient = 0;
    double velocity = 0;
    double loss = 0;
};

void setFigures(Tjd& s, const SegmentFigures& f)
{
    s.StartNode = f.startNode;
    s.EndNode = f.endNode;
    s.StartPressure = f.startPressure;
    s.SprinklerK = f.sprinklerK;
    s.NodeFlow = f.nodeFlow;
    s.PipeFlow = f.pipeFlow;
    s.PipeLength = f.pipeLength;
    s.EquivalentLength = f.equivalentLength;
    s.NominalDiameter = f.nominalDiameter;
    s.Gradient = f.gradient;
    s.Velocity = f.velocity;
    s.Loss = f.loss;
}

// Every figure of the segment the same value, the nodes and diameter one number.
SegmentFigures allFigures(double value, std::int32_t number)
{
    return {number, number, value, value, value, value, value, value, number, value, value, value};
}

std::string centred(std::string text, int width)
{
    CenterText(text, width);
    return text;
}

std::string fixed(numeric::Real value)
{
    return numeric::fixedText(value, 1, 2);
}

// The row by the general texts, field by field, with its line end.
std::string generalRow(const Tjd& s)
{
    return centred(numeric::integerText(s.StartNode), 4) + centred(numeric::integerText(s.EndNode), 4) +
           centred(fixed(s.StartPressure), 10) + centred(numeric::fixedText(s.SprinklerK, 2, 0), 4) +
           centred(fixed(s.NodeFlow), 9) + centred(fixed(s.PipeFlow), 9) + centred(fixed(s.PipeLength), 8) +
           centred(fixed(s.EquivalentLength), 8) + centred(numeric::integerText(s.NominalDiameter), 8) +
           centred(fixed(s.Gradient), 8) + centred(fixed(s.Velocity), 8) + centred(fixed(s.Loss), 6) +
           centred(fixed(static_cast<numeric::Real>(s.StartPressure) + s.Loss), 8) + "\r\n";
}

// The rows of a line, as the report writes them, beside the general rows.
void compareRows(const std::vector<SegmentFigures>& figures)
{
    Line line;
    line.reserve(figures.size());
    std::string expected;
    for (const SegmentFigures& f : figures) {
        setFigures(line.emplace_back(), f);
        expected += generalRow(line.back());
    }
    expected += std::string(96, '-') + "\r\n";
    std::string report;
    WriteSegmentRows(line, report);
    if (report == expected) return;
    std::size_t at = 0;
    while (at < report.size() && at < expected.size() && report[at] == expected[at]) ++at;
    const std::size_t lineStart = expected.rfind('\n', at) == std::string::npos ? 0 : expected.rfind('\n', at) + 1;
    QFAIL(qPrintable(QString::fromStdString("\n" + report.substr(lineStart, 100) + "\n" +
                                            expected.substr(lineStart, 100))));
}

}  // namespace

class TestReportRows : public QObject {
    Q_OBJECT

private slots:
    void formsRowsAtTextLimits_data();
    void formsRowsAtTextLimits();
    void formsRowsOfRepeatedFigures_data();
    void formsRowsOfRepeatedFigures();
    void formsRandomRowsAsTheGeneralTexts();
};

// Each value in every figure field at once, and each number in every whole
// field: texts of seven, eight and nine characters (the longest a row
// writes as one word and the first it does not) and longer, long node
// numbers before a short figure, ties of the last decimal, 10^k - 0.005
// either side, a thousandth of a hundredth from a tie, both zeros, denormals, the ends of the node range; a row of
// ordinary figures before and after each.
void TestReportRows::formsRowsAtTextLimits_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("number");

    QTest::newRow("zero") << 0.0 << 0;
    QTest::newRow("negative zero") << -0.0 << 0;
    QTest::newRow("smallest denormal") << 5e-324 << 1;
    QTest::newRow("negative denormal") << -1e-310 << -1;
    QTest::newRow("half a hundredth") << 0.005 << 9;
    QTest::newRow("below half a hundredth") << 0.004999999999999999 << 10;
    QTest::newRow("negative half a hundredth") << -0.005 << -9;
    QTest::newRow("tie 2.675") << 2.675 << 99;
    QTest::newRow("tie 1.005") << 1.005 << 100;
    QTest::newRow("K tie 0.5") << 0.5 << 999;
    QTest::newRow("K tie 2.5") << 2.5 << 1000;
    QTest::newRow("9.995") << 9.995 << 9999;
    QTest::newRow("99.99") << 99.99 << 10000;
    QTest::newRow("negative 99.99") << -99.99 << -10000;
    QTest::newRow("99.995") << 99.995 << 10000;
    QTest::newRow("99.996 rounds up to 100.00") << 99.996 << 10000;
    QTest::newRow("999.995") << 999.995 << 99999;
    QTest::newRow("9999.995") << 9999.995 << 999999;
    QTest::newRow("9999.996 rounds up to eight characters") << 9999.996 << 999999;
    QTest::newRow("a thousandth of a hundredth below a tie") << 1.00499 << 5;
    QTest::newRow("a thousandth of a hundredth above a tie") << 2.67501 << 5;
    QTest::newRow("end pressure a tie") << 1.0025 << 5;
    QTest::newRow("seven characters 9999.99") << 9999.99 << 9999999;
    QTest::newRow("eight characters 99999.99") << 99999.99 << 10000000;
    QTest::newRow("nine characters 100000.00") << 100000.0 << 99999999;
    QTest::newRow("just below 10^5 - 0.005") << std::nextafter(99999.995, 0.0) << 100000000;
    QTest::newRow("negative seven characters") << -9999.99 << -999999;
    QTest::newRow("negative eight characters") << -99999.99 << -9999999;
    QTest::newRow("negative nine characters") << -100000.0 << -10000000;
    QTest::newRow("ten thousand") << 10000.0 << 1;
    QTest::newRow("largest whole K of eight digits") << 99999999.0 << 1;
    QTest::newRow("K of nine digits") << 100000000.0 << 1;
    QTest::newRow("2^40 hundredths") << 0x1p40 / 100 << 1;
    QTest::newRow("ten-digit nodes before a text of seven") << 9999.99 << std::numeric_limits<std::int32_t>::max();
    QTest::newRow("eleven-character nodes before a text of eight")
        << -99999.99 << std::numeric_limits<std::int32_t>::min();
    QTest::newRow("twelve characters") << 314034632.59 << 20185;
    QTest::newRow("thirteen characters 9999999999.99") << 9999999999.99 << 1;
    QTest::newRow("negative fourteen characters") << -9999999999.99 << -1;
    QTest::newRow("10^10") << 1e10 << 1;
    QTest::newRow("tie of nine characters") << 123456.785 << 1;
    QTest::newRow("largest figure below 10^15") << 999999999999.99 << 1;
    QTest::newRow("beyond 10^15") << 1e16 << std::numeric_limits<std::int32_t>::max();
    QTest::newRow("largest double") << std::numeric_limits<double>::max() << std::numeric_limits<std::int32_t>::min();
}

void TestReportRows::formsRowsAtTextLimits()
{
    QFETCH(double, value);
    QFETCH(int, number);
    const SegmentFigures ordinary{1, 2, 12.5, 80, 1.33, 4.1, 3, 0.5, 50, 0.19, 1.93, 0.65};
    compareRows({ordinary, allFigures(value, number), ordinary, allFigures(value, number)});
}

// A figure the row before held is written again from what was kept of it:
// the same value twice, then values that differ from it only in their
// sign, their last bit or their field, and a start node that is the end
// node of the row before.
void TestReportRows::formsRowsOfRepeatedFigures_data()
{
    QTest::addColumn<double>("value");

    QTest::newRow("zero") << 0.0;
    QTest::newRow("3.00") << 3.0;
    QTest::newRow("tie 2.675") << 2.675;
    QTest::newRow("nine characters") << 123456.78;
}

void TestReportRows::formsRowsOfRepeatedFigures()
{
    QFETCH(double, value);
    SegmentFigures same = allFigures(value, 7);
    SegmentFigures negated = allFigures(-value, -7);
    SegmentFigures nextBit = allFigures(std::nextafter(value, 1e300), 7);
    SegmentFigures chained = allFigures(value, 7);
    chained.startNode = 7;
    chained.endNode = 123456;
    SegmentFigures following = chained;
    following.startNode = 123456;
    following.endNode = -5;
    SegmentFigures shifted = same;
    shifted.sprinklerK = value * 10;
    shifted.pipeLength = 80;
    compareRows({same, same, negated, same, nextBit, nextBit, chained, following, following, shifted, same});
}

// Rows of figures in the ranges a report holds, each field drawn from
// whole hundredths, ties of the last decimal and their neighbours, repeats
// of the row before and negatives, losses that bring the end pressure to
// a tie, nodes in chains and at random.
void TestReportRows::formsRandomRowsAsTheGeneralTexts()
{
    std::mt19937_64 random(2026);
    std::uniform_int_distribution<int> pick(0, 9);
    std::uniform_int_distribution<std::int64_t> hundredths(0, 12'000'000);
    std::uniform_int_distribution<int> digits(0, 7);
    const auto figure = [&](double before) {
        const double scale = std::pow(10.0, digits(random) - 2);
        const double whole = static_cast<double>(hundredths(random) % static_cast<std::int64_t>(scale * 100 + 1)) / 100;
        switch (pick(random)) {
        case 0: return before;
        case 1: return whole + 0.005;
        case 2: return std::nextafter(whole + 0.005, 0.0);
        case 3: return std::nextafter(whole + 0.005, 1e300);
        case 4: return -whole;
        case 5: return whole + 0.004999;
        case 6: return whole + (pick(random) < 5 ? 0.00499 : 0.00501);
        default: return whole;
        }
    };
    const auto number = [&](std::int32_t before) {
        switch (pick(random)) {
        case 0: return before;
        case 1: return -static_cast<std::int32_t>(hundredths(random) % 100);
        default: {
            const auto divisor = static_cast<std::int64_t>(std::pow(10.0, digits(random)));
            return static_cast<std::int32_t>(hundredths(random) * 10 / divisor);
        }
        }
    };
    for (int line = 0; line < 20; ++line) {
        std::vector<SegmentFigures> rows(1000);
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const SegmentFigures& b = rows[i - 1];
            SegmentFigures& f = rows[i];
            f.startNode = pick(random) < 7 ? b.endNode : number(b.startNode);
            f.endNode = number(b.endNode);
            f.startPressure = figure(b.startPressure);
            f.sprinklerK = figure(b.sprinklerK);
            f.nodeFlow = figure(b.nodeFlow);
            f.pipeFlow = figure(b.pipeFlow);
            f.pipeLength = figure(b.pipeLength);
            f.equivalentLength = figure(b.equivalentLength);
            f.nominalDiameter = number(b.nominalDiameter);
            f.gradient = figure(b.gradient);
            f.velocity = figure(b.velocity);
            f.loss = figure(b.loss);
            // Now and then a loss that brings the end pressure to a tie of
            // its last decimal or next to one.
            if (pick(random) == 0)
                f.loss = (std::floor(f.startPressure * 100) + 0.5) / 100 - f.startPressure + (pick(random) - 5) * 1e-12;
        }
        compareRows(rows);
        if (QTest::currentTestFailed()) return;
    }
}

QTEST_APPLESS_MAIN(TestReportRows)
#include "tst_report_rows.moc"
