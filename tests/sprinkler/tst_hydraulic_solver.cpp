// The solver's figures formed without logarithms against the formulas
// through logarithms: the same double, or the same fault, wherever the fast
// way is taken and wherever it must give way to the general one.
#include "sprinkler/core/hydraulic_solver.h"

#include "sprinkler/core/data_file_reader.h"

#include "numeric/checked_math.h"
#include "sprinkler/core/network_model.h"
#include "numeric/faults.h"
#include "supply/pipe_catalogue.h"

#include <QtTest>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <utility>
#include <vector>

using numeric::Real;
using sprinkler::AssumedPressure;

namespace {

// The calculation diameter in metres raised to 5.3, as the solver forms it
// for a nominal size; 0 stands for a power of zero, which no size gives.
Real diameterPowerOf(int nominalDiameter)
{
    if (nominalDiameter == 0) return 0;
    return numeric::expLnPower(static_cast<Real>(supply::SteelCalcDiameter(nominalDiameter)) / 1000, 5.3L);
}

// The coefficient as the first pass defines it, every step through the
// checked operations and the gradient through logarithms.
double coefficientThroughLogarithms(Real q, Real diameterPower, double totalLength)
{
    const Real loss = numeric::checkedMul(sprinkler::HydraulicGradient(q, diameterPower), totalLength);
    return numeric::toDouble(numeric::checkedDiv(q, numeric::checkedSqrt(AssumedPressure + loss)));
}

// The double, or the fault as its kind.
template <class Formula>
std::pair<double, int> outcome(Formula formula)
{
    try {
        return {formula(), -1};
    } catch (const numeric::FloatFault& fault) {
        return {0, static_cast<int>(fault.kind())};
    }
}

QString describe(const std::pair<double, int>& result)
{
    return QStringLiteral("%1 (fault %2)").arg(result.first, 0, 'g', 17).arg(result.second);
}

// The network's solution (the most unfavourable node, the total flow and the
// inlet pressure) or its fault (kind, cause and segment), as a text.
QString solutionOrFault(const QByteArray& file)
{
    sprinkler::SprinklerNetwork network = sprinkler::ReadNetworkText(file.toStdString());
    QString found;
    try {
        const sprinkler::SprinklerSolution solution = sprinkler::SolveNetwork(network);
        found = QStringLiteral("solved: node %1, flow %2, pressure %3")
                    .arg(solution.MostUnfavourableNode.value_or(0))
                    .arg(solution.TotalFlow, 0, 'g', 17)
                    .arg(solution.InletPressure, 0, 'g', 17);
    } catch (const sprinkler::SolutionFault& fault) {
        constexpr const char* kinds[] = {"invalid operation", "division by zero", "overflow"};
        constexpr const char* causes[] = {"required pressure", "diameter",          "no flow",
                                          "negative length",   "negative pressure", "out of range"};
        found = QStringLiteral("%1, %2, segment %3")
                    .arg(kinds[static_cast<int>(fault.kind())])
                    .arg(causes[static_cast<int>(fault.cause())])
                    .arg(fault.segment() ? QStringLiteral("%1>%2").arg(fault.segment()->startNode).arg(fault.segment()->endNode)
                                         : QStringLiteral("none"));
    }
    return found;
}

}  // namespace

class TestHydraulicSolver : public QObject {
    Q_OBJECT
private slots:
    void formsCoefficientAsThroughLogarithms_data();
    void formsCoefficientAsThroughLogarithms();
    void formsCoefficientAsThroughLogarithmsOverFlows();
    void solvesOrFaultsAtTheSameSegment_data();
    void solvesOrFaultsAtTheSameSegment();
    void faultsOrSolvesWhereALossTakesTheWholePressure();
    void scalesOrFaultsAsStepByStep_data();
    void scalesOrFaultsAsStepByStep();
    void distributesPressureAsStepByStep();
    void takesFiguresOfRepeatedBranchLines();
};

void TestHydraulicSolver::formsCoefficientAsThroughLogarithms_data()
{
    QTest::addColumn<double>("q");
    QTest::addColumn<int>("nominalDiameter");
    QTest::addColumn<double>("totalLength");

    const double infinity = std::numeric_limits<double>::infinity();
    QTest::newRow("usual flow and length") << 1.33 << 25 << 3.5;
    QTest::newRow("riser flow in a large main") << 42.7 << 150 << 12.25;
    QTest::newRow("no length") << 1.33 << 25 << 0.0;
    QTest::newRow("negative length, the pressure stays above zero") << 1.33 << 25 << -1.0;
    QTest::newRow("negative length takes the pressure below zero") << 1.33 << 25 << -1e6;
    QTest::newRow("length beyond the square's range") << 1.33 << 25 << 1e301;
    QTest::newRow("largest length") << 1.33 << 25 << std::numeric_limits<double>::max();
    QTest::newRow("infinite length") << 1.33 << 25 << infinity;
    QTest::newRow("flow of zero") << 0.0 << 25 << 3.5;
    QTest::newRow("negative flow") << -1.0 << 25 << 3.5;
    QTest::newRow("denormal flow") << 1e-310 << 25 << 3.5;
    QTest::newRow("flow below the square's range") << 1e-28 << 25 << 3.5;
    QTest::newRow("smallest flow of the square's range") << 1e-27 << 25 << 3.5;
    QTest::newRow("largest flow of the square's range") << 1e33 << 25 << 3.5;
    QTest::newRow("flow above the square's range") << 1e34 << 25 << 3.5;
    QTest::newRow("flow whose square overflows the double") << 1e200 << 25 << 3.5;
    QTest::newRow("size outside the steel table") << 1.33 << 7000 << 3.5;
    QTest::newRow("smallest size") << 1.33 << 1 << 3.5;
    QTest::newRow("diameter power of zero") << 1.33 << 0 << 3.5;
    QTest::newRow("diameter power of zero, no length") << 1.33 << 0 << 0.0;
    QTest::newRow("coefficient a power of two") << std::sqrt(10.0) << 25 << 0.0;
}

void TestHydraulicSolver::formsCoefficientAsThroughLogarithms()
{
    QFETCH(double, q);
    QFETCH(int, nominalDiameter);
    QFETCH(double, totalLength);
    const Real power = diameterPowerOf(nominalDiameter);
    const auto expected = outcome([&] { return coefficientThroughLogarithms(q, power, totalLength); });
    const auto formed = outcome([&] { return sprinkler::CharacteristicCoefficient(q, power, totalLength); });
    QCOMPARE(describe(formed), describe(expected));
}

// Flows of every magnitude a network has, with the full extended precision
// the first pass's sums give them, over the sizes of the steel table and odd
// ones: about one in ten lies so near the midway point between two doubles
// that the general way decides.
void TestHydraulicSolver::formsCoefficientAsThroughLogarithmsOverFlows()
{
    std::vector<Real> powers;
    for (const int size : {25, 32, 40, 50, 65, 70, 80, 100, 125, 150, 1, 3, 7000, 123456})
        powers.push_back(diameterPowerOf(size));
    std::mt19937_64 random(25);
    std::uniform_real_distribution<double> exponent(-8, 8);
    std::uniform_real_distribution<double> usual(0.05, 200);
    std::uniform_real_distribution<double> length(0, 60);
    for (int i = 0; i < 40'000; ++i) {
        // A sum of a flow and a third of another, as the pass's sums have
        // bits beyond the double's.
        const Real flows[] = {std::pow(10.0, exponent(random)) + static_cast<Real>(usual(random)) / 3e6L,
                              usual(random) + static_cast<Real>(usual(random)) / 3};
        const double totalLength = i % 8 == 0 ? 0.0 : length(random);
        for (const Real power : powers) {
            for (const Real q : flows) {
                const auto expected = outcome([&] { return coefficientThroughLogarithms(q, power, totalLength); });
                const auto formed = outcome([&] { return sprinkler::CharacteristicCoefficient(q, power, totalLength); });
                if (formed != expected)
                    QFAIL(qPrintable(QStringLiteral("q %1, length %2: %3, not %4")
                                         .arg(static_cast<double>(q), 0, 'g', 17)
                                         .arg(totalLength, 0, 'g', 17)
                                         .arg(describe(formed), describe(expected))));
            }
        }
    }
}

void TestHydraulicSolver::solvesOrFaultsAtTheSameSegment_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("outcome");

    QTest::newRow("usual network")
        << QByteArray("10 160\r\n1 80 25 3.5 1.2 2 0 25 3 0 3\r\n4 80 25 3 1 5 0 15 2 0 2\r\n")
        << "solved: node 4, flow 3.6655174433436635, pressure 59.361546198620971";
    QTest::newRow("sprinkler coefficient whose flow overflows")
        << QByteArray("10 160\r\n1 80 25 3 0 2 1e200 25 3 0 3\r\n")
        << "division by zero, out of range, segment 1>2";
    QTest::newRow("flow of the whole network overflows")
        << QByteArray("10 160\r\n1 1e300 25 3.5 1.2 2 0 25 3 0 3\r\n")
        << "division by zero, out of range, segment none";
    QTest::newRow("length of a branch line whose loss overflows")
        << QByteArray("10 160\r\n1 80 25 3.5 1.2 2 0 25 3 0 3\r\n4 80 25 3 1 5 0 15 1e306 0 2\r\n")
        << "division by zero, out of range, segment 4>5";
    QTest::newRow("first segment's length far beyond")
        << QByteArray("10 160\r\n1 80 25 1e300 0 2 0 25 3 0 3\r\n")
        << "solved: node 1, flow 3.5903716455115652e-142, pressure 56294995342131200";
    QTest::newRow("branch line of two segments far beyond: the loss takes the pressure below zero")
        << QByteArray("10 160\r\n1 80 25 3 0 2 0 25 3 0 3\r\n4 80 25 1e300 0 5 80 25 1e300 0 2\r\n")
        << "invalid operation, negative pressure, segment 4>5";
    QTest::newRow("length far beyond, large required pressure")
        << QByteArray("1e100 160\r\n1 80 25 1e300 0 2 0 25 3 0 3\r\n")
        << "solved: node 1, flow 1.0856882027505041e-92, pressure 5.1475575894680288e+115";
    QTest::newRow("length far beyond, larger required pressure")
        << QByteArray("1e150 160\r\n1 80 25 1e300 0 2 0 25 3 0 3\r\n")
        << "division by zero, out of range, segment none";
    QTest::newRow("required pressure near the top of the range")
        << QByteArray("1e300 160\r\n1 80 25 3.5 1.2 2 0 25 3 0 3\r\n")
        << "solved: node 1, flow 4.2163702135578388e+149, pressure 1.5978044932518637e+300";
    QTest::newRow("negative required pressure") << QByteArray("-10 160\r\n1 80 25 3.5 1.2 2\r\n")
        << "invalid operation, required pressure, segment none";
    QByteArray longLine = "10 160\r\n1";
    for (int node = 2; node <= 81; ++node) longLine += (node == 71 ? " 80 0 3 0.5 " : " 80 25 3 0.5 ") + QByteArray::number(node);
    QTest::newRow("size of zero far along a long line") << longLine + "\r\n"
        << "division by zero, diameter, segment 70>71";
    QTest::newRow("tiny sprinkler coefficient on a branch line")
        << QByteArray("10 160\r\n1 80 25 3.5 1.2 2 0 25 3 0 3\r\n4 1e-300 25 3 1 5 0 15 1 0 2\r\n")
        << "solved: node 1, flow 1.3333333333333333, pressure 15.978044932518635";
}

// Networks whose figures leave the range of the formulas in the first, the
// second or the third pass: the same fault, for the same cause at the same
// segment, or the same solution.
void TestHydraulicSolver::solvesOrFaultsAtTheSameSegment()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, outcome);
    QCOMPARE(solutionOrFault(file), outcome);
}

// A pipe so long that, at the assumed pressure, its loss is almost the whole
// pressure: in the trial solution the loss takes all but about 10^-304 of the
// pressure at its end node, far less than the loss's own rounding. What is
// left at its start node is then 0 or a few units in the last place of the
// pressure, as the last bits of the extended logarithm and exponential fall,
// and those differ from one processor to another (their x87 instructions do).
// Left 0, the flow into the segment before it is 0 and its gradient faults
// there; left a few units, the network solves with its most unfavourable node
// at the remote end. Nothing else may come of it.
void TestHydraulicSolver::faultsOrSolvesWhereALossTakesTheWholePressure()
{
    const QString found = solutionOrFault("10 160\r\n1 80 25 3.5 1.2 2 0 25 1e306 0 3\r\n");
    if (found.startsWith(QLatin1String("solved")))
        QVERIFY2(found.startsWith(QLatin1String("solved: node 1, flow ")), qPrintable(found));
    else
        QCOMPARE(found, QStringLiteral("division by zero, out of range, segment 1>2"));
}

// The six figures the scaling multiplies, in the order it scales them.
constexpr double sprinkler::Tjd::*ScaledFigures[] = {
    &sprinkler::Tjd::StartPressure, &sprinkler::Tjd::Gradient, &sprinkler::Tjd::Loss,
    &sprinkler::Tjd::NodeFlow,      &sprinkler::Tjd::PipeFlow, &sprinkler::Tjd::Velocity,
};

void TestHydraulicSolver::scalesOrFaultsAsStepByStep_data()
{
    QTest::addColumn<int>("figure");  // of ScaledFigures, at the second segment; -1 for all six
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("scaleFactor");

    const double largest = std::numeric_limits<double>::max();
    QTest::newRow("usual figures") << 0 << 12.5 << 1.3;
    QTest::newRow("pressure that overflows") << 0 << largest << 1.5;
    QTest::newRow("gradient that overflows") << 1 << largest << 1.5;
    QTest::newRow("loss that overflows") << 2 << largest << 1.5;
    QTest::newRow("node flow that overflows by the root") << 3 << largest << 4.0;
    QTest::newRow("pipe flow that overflows by the root") << 4 << largest << 4.0;
    QTest::newRow("velocity that overflows by the root") << 5 << largest << 4.0;
    QTest::newRow("largest figure that stays") << 5 << largest << 1.0;
    QTest::newRow("figure that rounds down to the largest") << 0 << largest << 1.0 + 0x1p-60;
    QTest::newRow("infinite figure") << 1 << std::numeric_limits<double>::infinity() << 1.0;
    QTest::newRow("figure not a number") << 2 << std::numeric_limits<double>::quiet_NaN() << 1.0;
    QTest::newRow("tiny figure that underflows silently") << 0 << 1e-300 << 1e-20;
    QTest::newRow("figures whose sum lies beyond the double, each one within") << -1 << largest / 2 << 1.0;
    QTest::newRow("figures whose sum lies beyond the double, one overflowing") << -1 << largest / 2 << 2.5;
}

// Scaling a three-segment line with one odd figure in the middle segment
// gives what the checked steps give, one product after another: the same
// figures, or the same fault with the segments before it scaled.
void TestHydraulicSolver::scalesOrFaultsAsStepByStep()
{
    QFETCH(int, figure);
    QFETCH(double, value);
    QFETCH(double, scaleFactor);
    sprinkler::Line line(3);
    for (std::size_t i = 0; i < line.size(); ++i) {
        int n = 1;
        for (const auto field : ScaledFigures) line[i].*field = 0.25 * n++ + static_cast<double>(i);
    }
    for (int f = 0; f < 6; ++f) {
        if (figure < 0 || f == figure) line[1].*ScaledFigures[f] = value;
    }

    std::vector<std::vector<double>> expected;
    int expectedFault = -1;
    try {
        const Real c = scaleFactor;
        const Real rootC = numeric::checkedSqrt(scaleFactor);
        for (const sprinkler::Tjd& segment : line) {
            std::vector<double> figures;
            for (int i = 0; i < 6; ++i) figures.push_back(numeric::toDouble(segment.*ScaledFigures[i] * (i < 3 ? c : rootC)));
            expected.push_back(figures);
        }
    } catch (const numeric::FloatFault& fault) {
        expectedFault = static_cast<int>(fault.kind());
    }

    int fault = -1;
    try {
        sprinkler::ScaleSolution(line, scaleFactor);
    } catch (const numeric::FloatFault& thrown) {
        fault = static_cast<int>(thrown.kind());
    }
    QCOMPARE(fault, expectedFault);
    // Scaled up to the fault, or all of them.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        for (int f = 0; f < 6; ++f) QCOMPARE(line[i].*ScaledFigures[f], expected[i][f]);
    }
}

namespace {

// The pressure pass over one line, every step through the checked
// operations and the gradient through logarithms, each figure stored as it
// is formed; the fault, if any, as its kind.
int distributeStepByStep(sprinkler::Line& line, double endPressure, sprinkler::TrialMinimum& minimum)
{
    try {
        double x = endPressure;
        for (std::size_t i = line.size(); i-- > 0;) {
            sprinkler::Tjd& s = line[i];
            const Real metres = static_cast<Real>(supply::SteelCalcDiameter(s.NominalDiameter)) / 1000;
            const Real power = numeric::expLnPower(metres, 5.3L);
            s.PipeFlow = numeric::toDouble(numeric::checkedMul(numeric::checkedSqrt(x), s.CharacteristicCoefficient));
            s.Velocity = numeric::toDouble(numeric::checkedDiv(4 * (static_cast<Real>(s.PipeFlow) / 1000), numeric::Pi * (metres * metres)));
            s.Gradient = numeric::toDouble(sprinkler::HydraulicGradient(s.PipeFlow, power));
            s.Loss = numeric::toDouble(numeric::checkedMul(s.Gradient, s.TotalLength));
            s.StartPressure = numeric::toDouble(static_cast<Real>(x) - s.Loss);
            s.NodeFlow = numeric::toDouble(numeric::checkedMul(s.SprinklerK, numeric::checkedSqrt(0.1L * s.StartPressure)) / 60);
            x = s.StartPressure;
            if (s.StartPressure < minimum.MinPressure) {
                minimum.MinPressure = s.StartPressure;
                minimum.MostUnfavourableNode = s.StartNode;
            }
        }
    } catch (const numeric::FloatFault& fault) {
        return static_cast<int>(fault.kind());
    }
    return -1;
}

}  // namespace

// Random lines of every size the steel table has and odd ones, with
// coefficients of the full double precision, so that now and then a loss or
// a start pressure lies where the extended product or difference rounds to
// another double than the double's own, a gradient near the midway point
// between two doubles, or a loss takes the pressure below zero: the same
// figures, bit for bit, the same lowest pressure, or the same fault with the
// same figures left.
void TestHydraulicSolver::distributesPressureAsStepByStep()
{
    const int sizes[] = {25, 32, 40, 50, 65, 70, 80, 100, 125, 150, 15, 7000};
    std::mt19937_64 random(52);
    std::uniform_int_distribution<int> size(0, std::size(sizes) - 1);
    std::uniform_real_distribution<double> coefficient(0.02, 0.4);
    std::uniform_real_distribution<double> length(0, 30);
    std::uniform_real_distribution<double> pressure(5, 200);
    std::uniform_int_distribution<int> segments(1, 24);
    int faults = 0;
    // Losses and start pressures whose double differs from the one formed in
    // double arithmetic.
    int lossRoundedOtherwise = 0;
    int pressureRoundedOtherwise = 0;
    for (int lineNumber = 0; lineNumber < 20000; ++lineNumber) {
        sprinkler::Line line(static_cast<std::size_t>(segments(random)));
        sprinkler::Line reference(line.size());
        for (std::size_t i = 0; i < line.size(); ++i) {
            for (sprinkler::Line* l : {&line, &reference}) {
                sprinkler::Tjd& s = (*l)[i];
                s.StartNode = static_cast<std::int32_t>(i + 1);
                s.EndNode = static_cast<std::int32_t>(i + 2);
            }
            const int dn = sizes[size(random)];
            // Sized for the flow, as a designer sizes the pipes.
            const double cc = coefficient(random) * std::pow(dn / 25.0, 2.5) * static_cast<double>(i + 1) /
                              static_cast<double>(line.size());
            const double totalLength = lineNumber % 16 == 0 ? 40 * length(random) : length(random);
            const double k = i % 3 == 0 ? 0.0 : 80 + coefficient(random);
            for (sprinkler::Line* l : {&line, &reference}) {
                sprinkler::Tjd& s = (*l)[i];
                s.NominalDiameter = dn;
                s.CharacteristicCoefficient = cc;
                s.TotalLength = totalLength;
                s.SprinklerK = k;
            }
        }
        const double endPressure = pressure(random);
        sprinkler::TrialMinimum expected{endPressure * 10, std::nullopt};
        const int expectedFault = distributeStepByStep(reference, endPressure, expected);
        sprinkler::TrialMinimum found{endPressure * 10, std::nullopt};
        int fault = -1;
        try {
            sprinkler::DistributePressure(line, endPressure, found);
        } catch (const numeric::FloatFault& thrown) {
            fault = static_cast<int>(thrown.kind());
        }
        if (expectedFault >= 0) ++faults;
        double x = endPressure;
        for (std::size_t i = reference.size(); expectedFault < 0 && i-- > 0;) {
            const sprinkler::Tjd& s = reference[i];
            if (s.Gradient * s.TotalLength != s.Loss) ++lossRoundedOtherwise;
            if (x - s.Loss != s.StartPressure) ++pressureRoundedOtherwise;
            x = s.StartPressure;
        }
        QCOMPARE(fault, expectedFault);
        for (std::size_t i = 0; i < line.size(); ++i) {
            for (const auto field : ScaledFigures) {
                if (std::bit_cast<std::uint64_t>(line[i].*field) != std::bit_cast<std::uint64_t>(reference[i].*field))
                    QFAIL(qPrintable(QStringLiteral("line %1, segment %2: %3, not %4")
                                         .arg(lineNumber)
                                         .arg(i)
                                         .arg(line[i].*field, 0, 'g', 17)
                                         .arg(reference[i].*field, 0, 'g', 17)));
            }
        }
        if (expectedFault < 0) {
            QCOMPARE(found.MinPressure, expected.MinPressure);
            QCOMPARE(found.MostUnfavourableNode, expected.MostUnfavourableNode);
        }
    }
    // Some lines fault, most do not.
    // Some lines fault, most do not, and the roundings that differ are met.
    QVERIFY(faults > 0);
    QVERIFY(faults < 10000);
    QVERIFY(lossRoundedOtherwise > 0);
    QVERIFY(pressureRoundedOtherwise > 0);
}

namespace {

// The segments' figures as a data file gives them, and the branch lines
// below them, in new memory.
sprinkler::Line copyOf(const sprinkler::Line& line)
{
    sprinkler::Line copy;
    for (const sprinkler::Tjd& s : line) {
        copy.emplace_back(s.StartNode, s.EndNode, s.NominalDiameter, s.SprinklerK, s.PipeLength, s.EquivalentLength,
                          s.TotalLength);
        for (const sprinkler::Line& branch : s.Branches) copy.back().Branches.push_back(copyOf(branch), nullptr);
    }
    return copy;
}

}  // namespace

// Pairs of branch lines joining at one node: the first pair alike, each
// other's first line differing from the line before it in a sprinkler, a
// size or a length, in a segment more at the remote end, or in a branch line
// of its own, and their second lines alike the first pair's. Each line gets
// the coefficients it gets worked out alone, and from the pressure at its
// junction the figures it gets alone.
void TestHydraulicSolver::takesFiguresOfRepeatedBranchLines()
{
    const QByteArray base = "80 25 3 0.5 %1 80 32 3.5 0.5 %2 80 40 2 0.5";
    const QByteArray lines[] = {
        base, base,
        "80 25 3 0.5 %1 115 32 3.5 0.5 %2 80 40 2 0.5", base,
        "80 25 3 0.5 %1 80 32 3.5 0.5 %2 80 50 2 0.5", base,
        "80 25 2.5 0.5 %1 80 32 3.5 0.5 %2 80 40 2 0.5", base,
        "80 25 3 0.5 %1 80 25 3 0.5 %2 80 32 3.5 0.5 %3 80 40 2 0.5", base,
        base, base,  // the first with a branch line of its own
    };
    constexpr int lineCount = static_cast<int>(std::size(lines));
    QByteArray file = "10 160\r\n1";
    for (int node = 2; node <= lineCount / 2 + 2; ++node)
        file += (node == 2 ? " 80" : " 0") + QByteArray(" 150 3 0 ") + QByteArray::number(node);
    file += "\r\n";
    int node = 100;
    int secondNode = 0;  // of the last pair's first line, where its second segment starts
    for (int i = 0; i < lineCount; ++i) {
        QByteArray line = lines[i];
        if (i == lineCount - 2) secondNode = node + 1;
        for (const char* mark : {"%1", "%2", "%3"}) line.replace(mark, QByteArray::number(++node));
        file += QByteArray::number(node += 10) + " " + line + " " + QByteArray::number(2 + i / 2) + "\r\n";
    }
    file += "900 80 25 3 0.5 " + QByteArray::number(secondNode) + "\r\n";
    sprinkler::SprinklerNetwork network = sprinkler::ReadNetworkText(file.toStdString());
    sprinkler::ComputeCoefficients(network.MainLine);
    sprinkler::TrialMinimum minimum{100, std::nullopt};
    sprinkler::DistributePressure(network.MainLine, network.RequiredPressure, minimum);

    int branchLines = 0;
    int withBranchLine = 0;
    for (const sprinkler::Tjd& segment : network.MainLine) {
        for (const sprinkler::Line& branch : segment.Branches) {
            ++branchLines;
            if (!branch[1].Branches.empty()) ++withBranchLine;
            sprinkler::Line alone = copyOf(branch);
            sprinkler::ComputeCoefficients(alone);
            sprinkler::TrialMinimum aloneMinimum{100, std::nullopt};
            sprinkler::DistributePressure(alone, segment.StartPressure, aloneMinimum);
            for (std::size_t i = 0; i < branch.size(); ++i) {
                QCOMPARE(std::bit_cast<std::uint64_t>(branch[i].CharacteristicCoefficient),
                         std::bit_cast<std::uint64_t>(alone[i].CharacteristicCoefficient));
                for (const auto field : ScaledFigures)
                    QCOMPARE(std::bit_cast<std::uint64_t>(branch[i].*field), std::bit_cast<std::uint64_t>(alone[i].*field));
            }
        }
    }
    QCOMPARE(branchLines, lineCount);
    QCOMPARE(withBranchLine, 1);
}

QTEST_APPLESS_MAIN(TestHydraulicSolver)
#include "tst_hydraulic_solver.moc"
