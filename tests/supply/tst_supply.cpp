/*
 * Tests the supply pipe calculation on two paths: SupplyCommand run directly on a SupplyInput, and
 * the page inside a TForm1 whose message boxes ScriptedServices records. The command tests look at
 * the sequence of outputs, the full-precision figures behind them and the way a run stops. The
 * page tests set controls, run the button's handler and read back the flow box, the caption and
 * the grid. Expected numbers are either fixed texts or come from the hand formulas below, worked
 * in long double. The test slots rely on init having activated the window, so the table starts out
 * filled.
 */
#include "supply/elided_selector.h"
#include "supply/pipe_catalogue.h"
#include "supply/supply_command.h"
#include "supply/supply_page.h"

#include "app/Unit1.h"
#include "numeric/number_text.h"
#include "ui/box_number.h"
#include "ui/form_builder.h"
#include "tests/support/scripted_services.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace supply;

namespace {

// Texts of grid row 0. The command clears rows 1 to 9, so these must survive runs that stop early.
const QStringList Headings{"管径(mm)", "流速V(m/s)", "坡降i(pa/m)"};

// The cell reader takes the column before the row, the reverse of QTableWidget's own item(row,
// column).
QStringList tableRow(const QTableWidget* grid, int row)
{
    return {form::cellText(grid, 0, row), form::cellText(grid, 1, row), form::cellText(grid, 2, row)};
}

// Checks rows 1 to 9 and leaves out row 0, which holds the headings and stays filled.
bool tableBodyIsEmpty(const QTableWidget* grid)
{
    for (int row = 1; row <= 9; ++row) {
        if (tableRow(grid, row) != QStringList{"", "", ""}) return false;
    }
    return true;
}

// Takes a long double so that a hand-worked value is not narrowed to double before it is rounded
// to the two decimals of the table.
QString twoDecimals(long double value)
{
    return QString::fromStdString(numeric::fixedText(value, 1, 2));
}

// The hydraulic table's formulas worked by hand, apart from the program:
// the velocity of a flow q (L/s) in a bore d (mm), and the friction gradient
// C Q^a / D^b x multiplier in Pa/m, with Shevelev's low-velocity factor for
// steel below 1.2 m/s.
struct HandPipe {
    double bore;  // mm
    double coefficient;
    double flowExponent;
    double diameterExponent;
    // Scales the gradient and leaves the velocity alone; 1.0 where a size has no correction.
    double multiplier;
    // Turns on the low-velocity factor in handGradient; the other hand formulas ignore it.
    bool steel;
};

// Velocity is 4q / (pi d^2), with L/s turned into m3/s and mm into m. For 1.34 L/s in a 40 mm
// bore: 4 x 0.00134 / (pi x 0.0016) = 1.07 m/s.
long double handVelocity(double q, const HandPipe& pipe)
{
    const long double flow = static_cast<long double>(q) / 1000;
    const long double diameter = static_cast<long double>(pipe.bore) / 1000;
    return 4 * flow / (std::acos(-1.0L) * diameter * diameter);
}

// The coefficient and exponents hold for m3/s and metres, hence the two divisions by 1000. Kept
// apart from the low-velocity factor so that a test can divide a program gradient by this value
// and see which factor is left.
long double handGradientWithoutFactor(double q, const HandPipe& pipe)
{
    const long double flow = static_cast<long double>(q) / 1000;
    const long double diameter = static_cast<long double>(pipe.bore) / 1000;
    return pipe.coefficient * std::pow(flow, static_cast<long double>(pipe.flowExponent)) /
           std::pow(diameter, static_cast<long double>(pipe.diameterExponent)) * pipe.multiplier;
}

// Exceeds 1 below 1.2 m/s: at 1.066 m/s it is 0.852 x 1.813^0.3, about 1.0185. The velocity must
// not be zero, and between -0.867 and 0 the base of the power is negative, which has no real
// result.
long double handLowVelocityFactor(double velocity)
{
    return 0.852L * std::pow(1 + 0.867L / velocity, 0.3L);
}

long double handGradient(double q, const HandPipe& pipe)
{
    // The same double decides whether the factor applies and goes into the factor. The limit is
    // strict, so exactly 1.2 m/s gets a factor of 1.
    const auto velocity = static_cast<double>(handVelocity(q, pipe));
    const long double factor = pipe.steel && velocity < 1.2 ? handLowVelocityFactor(velocity) : 1;
    return handGradientWithoutFactor(q, pipe) * factor;
}

// Builds an input whose flow is used as typed; the remaining fields keep their defaults. The
// material is an index: 0 gives the water-and-gas steel table and 2 the composite pipe table.
SupplyInput typedFlow(const char* flow, int material)
{
    SupplyInput input;
    input.byFixtureUnits = false;
    input.flow = flow;
    input.material = material;
    return input;
}

// Returns NaN for a missing name. NaN fails the tolerance checks and the comparisons with real
// numbers, so a figure that was not reported shows up as a failed test.
double figure(const command::Output& output, std::string_view name)
{
    for (const command::Figure& figure : output.figures) {
        if (figure.name == name) return figure.value;
    }
    return std::nan("");
}

// Throws when the cell was not written, so callers need no null check. They keep the outcome in a
// local variable, because the result is a reference to what find points at.
const command::Output& cellOutput(const command::Outcome& outcome, int column, int row)
{
    const command::Output* output = outcome.find("StringGrid1", column, row);
    if (!output) throw std::logic_error("no such cell written");
    return *output;
}

// What a command wrote, one line per output, for comparing whole sequences.
QStringList written(const command::Outcome& outcome)
{
    using Kind = command::Output::Kind;
    QStringList lines;
    for (const command::Output& output : outcome.outputs) {
        const QString control = QString::fromStdString(output.control);
        // There is no default branch: a kind added without a case here would leave no line, and
        // the sequence comparisons would then miss it.
        switch (output.kind) {
        case Kind::ClearRow: lines << QStringLiteral("clear %1 %2").arg(control).arg(output.row); break;
        case Kind::Cell:
            lines << QStringLiteral("%1 %2,%3 %4")
                         .arg(control)
                         .arg(output.column)
                         .arg(output.row)
                         .arg(QString::fromStdString(output.text));
            break;
        case Kind::Text: lines << control + " " + QString::fromStdString(output.text); break;
        case Kind::Lines: lines << control + " lines"; break;
        }
    }
    return lines;
}

// The nine lines expected at the start of a run, even one that stops on bad input. Row 0 is absent
// because the headings are not cleared.
QStringList clearedBody()
{
    QStringList lines;
    for (int row = 1; row <= 9; ++row) lines << QStringLiteral("clear StringGrid1 %1").arg(row);
    return lines;
}

}  // namespace

// Qt Test calls init and cleanup around each test slot, and around each data row of a slot that
// has a _data partner, so no page state carries over from one case to the next.
class TestSupply : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void steelCalcDiameter_data();
    void steelCalcDiameter();
    void designFlow_data();
    void designFlow();
    void startUpTable();
    void commandDefaultsAreTheStartUpState();
    void commandWritesInThePageOrder();
    void commandStopsKeepEarlierOutputs_data();
    void commandStopsKeepEarlierOutputs();
    void everyMaterialByHand_data();
    void everyMaterialByHand();
    void waterAndGasSteelLowVelocityRows();
    void compositePipeMultipliers();
    void messagesLeaveAnEmptyTable_data();
    void messagesLeaveAnEmptyTable();
    void tinyComputedFlowShowsZero();
    void negativeFlowKeepsRowsWritten();
    void typedFlowWithoutFixtureUnits();
    void noCategoryChosen_data();
    void noCategoryChosen();
    void pageAloneWithStartupDefaults();
    void checkBoxEnablesFixtureInputs();
    void disabledMaterialsCannotBeChosen();
    void commaLocaleReadsItsOwnFlow();
    void longCategoryElidedWhenClosed();

private:
    // Declared before the window, which is built with a pointer to it, so that it is also
    // destroyed after the window.
    std::unique_ptr<ScriptedServices> services;
    std::unique_ptr<TForm1> window;
    // Points into the window, which owns the page. It is not valid between cleanup and the next
    // init.
    SupplyPage* page = nullptr;
};

// Activation sets the start-up defaults and runs a first calculation, so tests begin with the flow
// box at 5.00 and a full table. The recorded boxes are then cleared, which lets a test count just
// those it causes.
void TestSupply::init()
{
    services = std::make_unique<ScriptedServices>();
    window = std::make_unique<TForm1>(services.get());
    window->FormActivate();
    services->clear();
    page = window->TabSheet1;
}

// The window goes first because it was given the services. The locale is put back here and not in
// the test that changes it, since cleanup also runs after a test that failed halfway.
void TestSupply::cleanup()
{
    window.reset();
    services.reset();
    QLocale::setDefault(QLocale::c());
}

// A nominal size in the steel table gives its calculation bore in mm, such as 34.75 for 32. A size
// outside the table comes back unchanged: 65 gives 65.0, because the table lists 70 instead.
void TestSupply::steelCalcDiameter_data()
{
    QTest::addColumn<int>("nominal");
    QTest::addColumn<double>("diameter");
    QTest::newRow("DN70 not DN65") << 70 << 67.0;
    QTest::newRow("DN32") << 32 << 34.75;
    QTest::newRow("DN150") << 150 << 155.0;
    QTest::newRow("DN25") << 25 << 26.0;
    QTest::newRow("65 is not in the table") << 65 << 65.0;
    QTest::newRow("200 is not in the table") << 200 << 200.0;
    QTest::newRow("zero") << 0 << 0.0;
}

void TestSupply::steelCalcDiameter()
{
    QFETCH(int, nominal);
    QFETCH(double, diameter);
    QCOMPARE(SteelCalcDiameter(nominal), diameter);
}

// Flush valves add 1.10 L/s for category 9 (5.00 to 6.10) but 0.60 for category 0 (2.60 to 3.20),
// so a fixed addition would not pass.
void TestSupply::designFlow_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<bool>("flushValve");
    QTest::addColumn<QString>("flow");
    QTest::newRow("dwelling without bath") << 0 << false << "2.60";
    QTest::newRow("hostel") << 9 << false << "5.00";
    QTest::newRow("hostel with flush valves") << 9 << true << "6.10";
    QTest::newRow("dwelling with flush valves") << 0 << true << "3.20";
}

// Runs each case through the command and then through the page, which must agree on the flow.
void TestSupply::designFlow()
{
    QFETCH(int, category);
    QFETCH(bool, flushValve);
    QFETCH(QString, flow);
    SupplyInput input;
    input.category = category;
    input.flushValve = flushValve;
    const command::Outcome outcome = SupplyCommand(input);
    const command::Output* flowBox = outcome.find("Edj2");
    // The pointer is tested before the lines below read through it.
    QVERIFY(flowBox && !outcome.stop);
    QCOMPARE(QString::fromStdString(flowBox->text), flow);
    // The figure carries the unrounded flow, so it is rounded here before it is compared with the
    // text.
    QCOMPARE(twoDecimals(figure(*flowBox, "flow")), flow);

    page->Cbj1->setCurrentIndex(category);
    page->CheckBox2->setChecked(flushValve);
    QVERIFY(page->Button1Click());
    QCOMPARE(page->Edj2->text(), flow);
    QCOMPARE(page->Label2->text(), "水力计算表(q=" + flow + "L/s)");
}

void TestSupply::startUpTable()
{
    const QTableWidget* grid = page->StringGrid1;
    QCOMPARE(page->Edj2->text(), "5.00");
    QCOMPARE(page->Label2->text(), "水力计算表(q=5.00L/s)");
    QCOMPARE(page->Cbj1->currentText(), "集合宿舍、旅馆、招待所、宾馆");
    // Fixed texts for plastic-lined steel at 5.00 L/s, independent of the hand formulas above.
    // First size: 4 x 0.005 / (pi x 0.024^2) = 11.05 m/s.
    const QList<QStringList> expected{
        {"管径(mm)", "流速V(m/s)", "坡降i(pa/m)"}, {"DN25", "11.05", "38050.94"}, {"DN32", "5.92", "8564.70"},
        {"DN40", "4.41", "4242.35"},               {"DN50", "2.55", "1144.49"},   {"DN70", "1.51", "327.07"},
        {"DN80", "1.09", "150.28"},                {"DN100", "0.61", "38.06"},    {"DN125", "0.39", "12.87"},
        {"DN150", "0.28", "5.85"}};
    for (int row = 0; row < expected.size(); ++row) QCOMPARE(tableRow(grid, row), expected[row]);
    QVERIFY(services->boxes.empty());
}

// hydrocalc takes its defaults from the command's input: run on them, the
// command writes what the window shows right after start-up.
void TestSupply::commandDefaultsAreTheStartUpState()
{
    const command::Outcome outcome = SupplyCommand(SupplyInput{});
    QVERIFY(!outcome.stop);
    // Row clearings match none of the three conditions and pass through unchecked; the count after
    // the loop covers them.
    for (const command::Output& output : outcome.outputs) {
        const QString shown = QString::fromStdString(output.text);
        if (output.control == "Edj2") QCOMPARE(page->Edj2->text(), shown);
        if (output.control == "Label2") QCOMPARE(page->Label2->text(), shown);
        if (output.kind == command::Output::Kind::Cell)
            QCOMPARE(form::cellText(page->StringGrid1, output.column, output.row), shown);
    }
    // Nine cleared rows, the flow box and the caption, and three cells in each of nine rows.
    // Without the count, a command that wrote too little would pass, since the loop looks just at
    // outputs that exist.
    QCOMPARE(outcome.outputs.size(), std::size_t(9 + 2 + 27));
}

// The order is the clearings, the flow box, the caption, then the cells row by row from left to
// right. Cell texts are taken from the page, so the sequence is what is tested here; the size
// labels are also held against a fixed list.
void TestSupply::commandWritesInThePageOrder()
{
    const command::Outcome outcome = SupplyCommand(SupplyInput{});
    QStringList expected = clearedBody();
    expected << "Edj2 5.00"
             << "Label2 水力计算表(q=5.00L/s)";
    const QStringList labels{"DN25", "DN32", "DN40", "DN50", "DN70", "DN80", "DN100", "DN125", "DN150"};
    for (int row = 1; row <= 9; ++row) {
        const QStringList shown = tableRow(page->StringGrid1, row);
        for (int column = 0; column < 3; ++column)
            expected << QStringLiteral("StringGrid1 %1,%2 %3").arg(column).arg(row).arg(shown[column]);
        QCOMPARE(shown[0], labels[row - 1]);
    }
    QCOMPARE(written(outcome), expected);

    // The figures behind the texts, at full precision.
    QCOMPARE(figure(*outcome.find("Edj2"), "flow"), 5.0);
    QCOMPARE(figure(*outcome.find("Label2"), "flow"), 5.0);
    // The bore of lined DN25 is 24 mm, not the nominal 25.
    const HandPipe dn25{24, 8.502, 1.774, 4.774, 1.0, false};
    // Relative errors. The velocity needs simple arithmetic and must agree to a few units of
    // double rounding; the gradient goes through two powers and gets a wider margin.
    QVERIFY(qAbs(figure(cellOutput(outcome, 1, 1), "velocity") / handVelocity(5.0, dn25) - 1) < 1e-15);
    QVERIFY(qAbs(figure(cellOutput(outcome, 2, 1), "gradient") / handGradient(5.0, dn25) - 1) < 1e-12);
    // A size label is plain text with no number behind it.
    QVERIFY(cellOutput(outcome, 0, 1).figures.empty());
}

// A stop by message or by fault keeps what the command wrote before it.
void TestSupply::commandStopsKeepEarlierOutputs_data()
{
    QTest::addColumn<QString>("fixtureUnits");  // empty: the flow is typed
    QTest::addColumn<QString>("flow");
    QTest::addColumn<int>("material");
    QTest::addColumn<QStringList>("writtenAfterClearing");
    QTest::addColumn<bool>("byMessage");
    QTest::addColumn<QString>("stop");

    QTest::newRow("fixture units of letters: nothing but the cleared table")
        << "abc" << "" << PlasticLinedSteel << QStringList{} << true << "错了吧";
    QTest::newRow("tiny computed flow: the flow box, then the message")
        << "1e-6" << "" << PlasticLinedSteel << QStringList{"Edj2 0.00"} << true << "零流量不用计算";
    // sqrt(1e308) hostel fixture units give 5e153 L/s, whose gradient in
    // water-and-gas steel is beyond a double on the first row.
    QTest::newRow("huge computed flow: the flow box and the caption, then the fault")
        << "1e308" << "" << 0 << QStringList{"Edj2  5.0E+0153", "Label2 水力计算表(q= 5.0E+0153L/s)"} << false
        << "Floating point overflow.";
    // At -5 L/s DN80 runs at about -1.01 m/s, which leaves the power a base of 1 - 0.867/1.01 =
    // 0.14. DN100 runs at -0.58 m/s and the base becomes -0.50, which is the fault. The label of
    // that seventh row is missing too, so a row is worked out before any of its cells is written.
    QStringList sixRows{"Label2 水力计算表(q=-5.00L/s)"};
    const QStringList labels{"DN25", "DN32", "DN40", "DN50", "DN70", "DN80"};
    for (int row = 1; row <= 6; ++row) sixRows << QStringLiteral("StringGrid1 0,%1 %2").arg(row).arg(labels[row - 1]);
    QTest::newRow("negative typed flow: the caption and six rows, then the fault")
        << "" << "-5" << 0 << sixRows << false << "Invalid floating point operation.";
}

// Splits the written lines into the nine clearings and the rest, and compares the rest without its
// velocity and gradient cells.
void TestSupply::commandStopsKeepEarlierOutputs()
{
    QFETCH(QString, fixtureUnits);
    QFETCH(QString, flow);
    QFETCH(int, material);
    QFETCH(QStringList, writtenAfterClearing);
    QFETCH(bool, byMessage);
    QFETCH(QString, stop);

    SupplyInput input;
    // An empty fixture-unit text in the data row selects the typed flow instead.
    input.byFixtureUnits = !fixtureUnits.isEmpty();
    input.fixtureUnits = fixtureUnits.toStdString();
    input.flow = flow.toStdString();
    input.material = material;
    const command::Outcome outcome = SupplyCommand(input);

    QStringList shown = written(outcome);
    QCOMPARE(shown.mid(0, 9), clearedBody());
    shown = shown.mid(9);
    // Of the rows, only the size labels are listed; the figures come from
    // the hand-worked table tests.
    shown.erase(std::remove_if(shown.begin(), shown.end(),
                               [](const QString& line) {
                                   return line.startsWith("StringGrid1 1,") || line.startsWith("StringGrid1 2,");
                               }),
                shown.end());
    QCOMPARE(shown, writtenAfterClearing);
    QVERIFY(outcome.stop);
    // A stop is either a message or a fault, so the two queries must give opposite answers.
    QCOMPARE(outcome.stoppedByMessage(), byMessage);
    QCOMPARE(outcome.stoppedByError(), !byMessage);
    QCOMPARE(QString::fromStdString(outcome.stop->text), stop);
}

// One row per material: velocity and gradient of two sizes at 1.34 L/s,
// through the page as the user runs it, against the formulas worked by hand
// from the catalogue's published constants.
void TestSupply::everyMaterialByHand_data()
{
    // Holds the object name of the material's radio button, by which the test looks it up.
    QTest::addColumn<QString>("selector");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<QString>("firstLabel");
    QTest::addColumn<double>("firstBore");
    QTest::addColumn<double>("firstMultiplier");
    QTest::addColumn<int>("secondRow");
    QTest::addColumn<QString>("secondLabel");
    QTest::addColumn<double>("secondBore");
    QTest::addColumn<double>("secondMultiplier");
    QTest::addColumn<double>("coefficient");
    QTest::addColumn<double>("flowExponent");
    QTest::addColumn<double>("diameterExponent");
    QTest::addColumn<bool>("steel");

    // The two sizes lie on either side of the limit: DN32 at 1.41 m/s has no factor, DN40 at 1.07
    // m/s has one.
    QTest::newRow("水煤气钢管, the second row below 1.2 m/s")
        << "Rbjg" << 2 << "DN32" << 34.75 << 1.0 << 3 << "DN40" << 40.0 << 1.0 << 17.36 << 2.0 << 5.3 << true;
    QTest::newRow("UPVC给水管") << "Rbjupvc" << 1 << "de20" << 16.0 << 1.0 << 5 << "de50" << 46.0 << 1.0 << 9.15
                                << 1.774 << 4.774 << false;
    QTest::newRow("铝塑复合管, with its multipliers") << "Rbjpap" << 1 << "de12" << 8.3 << 1.3 << 6 << "de32" << 25.5
                                                      << 0.65 << 8.9731 << 1.774 << 4.774 << false;
    QTest::newRow("PPR给水管") << "Rbjppr" << 1 << "de20" << 15.6 << 1.0 << 5 << "de50" << 41.4 << 1.0 << 8.9696
                               << 1.774 << 4.774 << false;
    QTest::newRow("衬塑钢管") << "Rbjgcs" << 1 << "DN25" << 24.0 << 1.0 << 5 << "DN70" << 65.0 << 1.0 << 8.502
                              << 1.774 << 4.774 << false;
    // Shares its constants with the lined pipe above and differs in the bores: DN25 is 26 mm here
    // and 24 there, giving 2.52 against 2.96 m/s at 1.34 L/s.
    QTest::newRow("涂塑钢管") << "Rbjgts" << 1 << "DN25" << 26.0 << 1.0 << 5 << "DN70" << 67.0 << 1.0 << 8.502
                              << 1.774 << 4.774 << false;
}

void TestSupply::everyMaterialByHand()
{
    QFETCH(QString, selector);
    QFETCH(int, firstRow);
    QFETCH(QString, firstLabel);
    QFETCH(double, firstBore);
    QFETCH(double, firstMultiplier);
    QFETCH(int, secondRow);
    QFETCH(QString, secondLabel);
    QFETCH(double, secondBore);
    QFETCH(double, secondMultiplier);
    QFETCH(double, coefficient);
    QFETCH(double, flowExponent);
    QFETCH(double, diameterExponent);
    QFETCH(bool, steel);

    // Must be off before the run; otherwise the flow is computed from the fixture units and
    // overwrites the 1.34 in the flow box.
    page->CheckBox1->setChecked(false);
    page->Edj2->setText("1.34");
    // findChild returns null when no button has that object name, so a misspelt selector in the
    // data crashes here instead of failing a check.
    page->findChild<QRadioButton*>(selector)->setChecked(true);
    QVERIFY(page->Button1Click());
    QVERIFY(services->boxes.empty());

    const HandPipe first{firstBore, coefficient, flowExponent, diameterExponent, firstMultiplier, steel};
    const HandPipe second{secondBore, coefficient, flowExponent, diameterExponent, secondMultiplier, steel};
    QCOMPARE(tableRow(page->StringGrid1, firstRow),
             (QStringList{firstLabel, twoDecimals(handVelocity(1.34, first)), twoDecimals(handGradient(1.34, first))}));
    QCOMPARE(tableRow(page->StringGrid1, secondRow), (QStringList{secondLabel, twoDecimals(handVelocity(1.34, second)),
                                                                  twoDecimals(handGradient(1.34, second))}));
}

// Fixes two rows as texts, one above and one below 1.2 m/s, then isolates the factor of all nine
// rows from the command's figures.
void TestSupply::waterAndGasSteelLowVelocityRows()
{
    page->CheckBox1->setChecked(false);
    page->Edj2->setText("1.34");
    page->Rbjg->setChecked(true);
    page->Button1Click();
    QCOMPARE(tableRow(page->StringGrid1, 2), (QStringList{"DN32", "1.41", "1685.38"}));
    QCOMPARE(tableRow(page->StringGrid1, 3), (QStringList{"DN40", "1.07", "814.34"}));

    // Every row from DN40 on carries its own low-velocity factor; the rows
    // at 1.2 m/s and above carry none.
    const command::Outcome outcome = SupplyCommand(typedFlow("1.34", 0));
    const double bores[] = {26, 34.75, 40, 52, 67, 79.5, 105, 130, 155};
    for (int size = 0; size < SizesPerMaterial; ++size) {
        const HandPipe rough{bores[size], 17.36, 2.0, 5.3, 1.0, false};
        // The factor is worked from the full-precision velocity. Using the shown 1.07 in place of
        // 1.0663 would shift it by several ten-thousandths, far more than the 1e-12 allowed below.
        const double velocity = figure(cellOutput(outcome, 1, size + 1), "velocity");
        const double gradient = figure(cellOutput(outcome, 2, size + 1), "gradient");
        const long double factor = size < 2 ? 1.0L : handLowVelocityFactor(velocity);
        QVERIFY(size < 2 || factor > 1.0);
        // Dividing the program's gradient by the hand gradient without the factor leaves the
        // factor itself: 1 for the first two sizes, about 1.0185 for DN40.
        QVERIFY2(qAbs(gradient / handGradientWithoutFactor(1.34, rough) - factor) < 1e-12,
                 qPrintable(QString::number(size)));
    }
}

// At 1.34 L/s the 8.3 mm bore of de12 gives 24.77 m/s with no multiplier in it; the multipliers
// act on the gradient alone.
void TestSupply::compositePipeMultipliers()
{
    page->CheckBox1->setChecked(false);
    page->Edj2->setText("1.34");
    page->Rbjpap->setChecked(true);
    page->Button1Click();
    QCOMPARE(form::cellText(page->StringGrid1, 0, 1), "de12");
    QCOMPARE(form::cellText(page->StringGrid1, 1, 1), "24.77");

    const command::Outcome outcome = SupplyCommand(typedFlow("1.34", 2));
    const double bores[] = {8.3, 10.3, 12.1, 15.7, 19.7, 25.5, 32.2, 41.3, 52.2};
    const double multipliers[] = {1.3, 1.2, 1.08, 1.07, 0.9, 0.65, 1.0, 1.0, 1.0};
    for (int size = 0; size < SizesPerMaterial; ++size) {
        // Worked with a multiplier of 1.0, so the quotient below is the multiplier the program
        // applied, such as 1.3 for de12 and 0.65 for de32.
        const HandPipe unscaled{bores[size], 8.9731, 1.774, 4.774, 1.0, false};
        const double gradient = figure(cellOutput(outcome, 2, size + 1), "gradient");
        QVERIFY2(qAbs(gradient / handGradient(1.34, unscaled) - multipliers[size]) < 1e-12,
                 qPrintable(QString::number(size)));
        QCOMPARE(form::cellText(page->StringGrid1, 2, size + 1), twoDecimals(gradient));
    }
}

// The input that is not in use holds a valid value in each row, so the message can come just from
// the one that is. Zero fixture units and zero flow have different messages.
void TestSupply::messagesLeaveAnEmptyTable_data()
{
    QTest::addColumn<bool>("byFixtureUnits");
    QTest::addColumn<QString>("fixtureUnits");
    QTest::addColumn<QString>("flow");
    QTest::addColumn<QString>("message");
    QTest::newRow("fixture units of letters") << true << "abc" << "1.34" << "错了吧";
    QTest::newRow("empty fixture units") << true << "" << "1.34" << "错了吧";
    QTest::newRow("zero fixture units") << true << "0" << "1.34" << "零当量不用计算";
    QTest::newRow("flow of letters") << false << "100" << "abc" << "错了吧";
    QTest::newRow("empty flow") << false << "100" << "" << "错了吧";
    QTest::newRow("zero flow") << false << "100" << "0" << "零流量不用计算";
    // Zero is judged by value and not by its spelling, so "0.00" is refused like "0".
    QTest::newRow("zero flow with decimals") << false << "100" << "0.00" << "零流量不用计算";
}

// The table is full after init, so an empty body shows that the clearing came before the input was
// refused. The flow box and the caption keep what they held before the click.
void TestSupply::messagesLeaveAnEmptyTable()
{
    QFETCH(bool, byFixtureUnits);
    QFETCH(QString, fixtureUnits);
    QFETCH(QString, flow);
    QFETCH(QString, message);
    page->CheckBox1->setChecked(byFixtureUnits);
    page->Edj1->setText(fixtureUnits);
    page->Edj2->setText(flow);
    // A refusal by message still returns true; false is what a fault gives, as in
    // negativeFlowKeepsRowsWritten.
    QVERIFY(page->Button1Click());
    QCOMPARE(services->informationTexts(), QStringList{message});
    QVERIFY(tableBodyIsEmpty(page->StringGrid1));
    QCOMPARE(tableRow(page->StringGrid1, 0), Headings);
    QCOMPARE(page->Edj2->text(), flow);
    QCOMPARE(page->Label2->text(), "水力计算表(q=5.00L/s)");
}

// For the hostel category the flow is half the square root of the fixture units, here 0.0005 L/s.
// That is not zero but shows as 0.00 and is refused as zero flow. Unlike the refusals above, the
// flow box has been rewritten by then; the caption has not.
void TestSupply::tinyComputedFlowShowsZero()
{
    page->Edj1->setText("1e-6");
    page->Button1Click();
    QCOMPARE(services->informationTexts(), QStringList{"零流量不用计算"});
    QCOMPARE(page->Edj2->text(), "0.00");
    QCOMPARE(page->Label2->text(), "水力计算表(q=5.00L/s)");
    QVERIFY(tableBodyIsEmpty(page->StringGrid1));
}

void TestSupply::negativeFlowKeepsRowsWritten()
{
    // At -5 L/s the velocity reaches -0.867 m/s at DN100, where the
    // low-velocity factor takes the logarithm of a negative number.
    page->CheckBox1->setChecked(false);
    page->Edj2->setText("-5");
    page->Rbjg->setChecked(true);
    // A real click takes the fault through the button's connection to an error box; a direct call
    // at the end of this test shows the false it returns.
    QTest::mouseClick(page->Button1, Qt::LeftButton);
    QCOMPARE(services->errorTexts(), QStringList{"Invalid floating point operation."});
    QCOMPARE(page->Label2->text(), "水力计算表(q=-5.00L/s)");
    // A negative velocity also counts as below 1.2 m/s, so the factor applies from the first row.
    // The gradient is positive because the steel formula squares the flow.
    QCOMPARE(tableRow(page->StringGrid1, 1), (QStringList{"DN25", "-9.42", "90362.30"}));
    for (int row = 2; row <= 6; ++row) QVERIFY(!form::cellText(page->StringGrid1, 2, row).isEmpty());
    for (int row = 7; row <= 9; ++row) QCOMPARE(tableRow(page->StringGrid1, row), (QStringList{"", "", ""}));

    // Every other material fails on its first row: a non-integer power of a
    // negative flow.
    services->clear();
    page->Rbjgcs->setChecked(true);
    QTest::mouseClick(page->Button1, Qt::LeftButton);
    QCOMPARE(services->errorTexts(), QStringList{"Invalid floating point operation."});
    // The six steel rows of the run before are gone, since the table is cleared before the first
    // row is attempted.
    QVERIFY(tableBodyIsEmpty(page->StringGrid1));
    QVERIFY(!page->Button1Click());
}

// The fixture-unit text would be refused if it were read, so a run without a box shows that it is
// ignored. A typed flow is not rewritten: the box keeps its spaces while the caption shows the
// number.
void TestSupply::typedFlowWithoutFixtureUnits()
{
    QTest::mouseClick(page->CheckBox1, Qt::LeftButton);
    page->Edj1->setText("not used");
    page->Edj2->setText(" 1.34 ");
    page->Button1Click();
    QVERIFY(services->boxes.empty());
    QCOMPARE(page->Edj2->text(), " 1.34 ");
    QCOMPARE(page->Label2->text(), "水力计算表(q=1.34L/s)");
}

// The building category is needed only to compute the flow from the fixture
// units; an index that names no category (a selector with nothing chosen)
// then gets the page's message for bad input, after the table is cleared.
void TestSupply::noCategoryChosen_data()
{
    QTest::addColumn<int>("category");
    // -1 is the index QComboBox gives when nothing is selected.
    QTest::newRow("nothing chosen") << -1;
    QTest::newRow("beyond the list") << 11;
}

// Fixes the order of the checks: letters or zero in the fixture units are looked at without regard
// to the category, and a typed flow needs neither of them.
void TestSupply::noCategoryChosen()
{
    QFETCH(int, category);
    SupplyInput input;
    input.category = category;
    const command::Outcome refused = SupplyCommand(input);
    QCOMPARE(written(refused), clearedBody());
    QVERIFY(refused.stoppedByMessage());
    QCOMPARE(QString::fromStdString(refused.stop->text), "错了吧");

    // Zero fixture units need no category to be refused.
    input.fixtureUnits = "0";
    QCOMPARE(QString::fromStdString(SupplyCommand(input).stop->text), "零当量不用计算");

    // The zero fixture units and the bad category stay in the input; with the typed flow in use
    // neither stops the run.
    input.byFixtureUnits = false;
    const command::Outcome typed = SupplyCommand(input);
    QVERIFY(!typed.stop);
    QCOMPARE(QString::fromStdString(typed.find("Label2")->text), "水力计算表(q=1.34L/s)");
}

// A page built on its own has no category chosen until its start-up
// defaults are set; those set no calculation going.
void TestSupply::pageAloneWithStartupDefaults()
{
    // Declared before the page that refers to it, so it outlives the page.
    ScriptedServices own;
    SupplyPage alone(own);
    QCOMPARE(alone.Cbj1->currentIndex(), -1);
    // The default fixture units are valid, so the message comes from the missing category.
    QVERIFY(alone.Button1Click());
    QCOMPARE(own.informationTexts(), QStringList{"错了吧"});
    QCOMPARE(alone.Edj2->text(), "1.34");
    QVERIFY(tableBodyIsEmpty(alone.StringGrid1));

    own.clear();
    alone.CheckBox1->setChecked(false);
    QVERIFY(alone.Button1Click());
    QVERIFY(own.boxes.empty());
    QCOMPARE(alone.Label2->text(), "水力计算表(q=1.34L/s)");

    ScriptedServices fresh;
    SupplyPage started(fresh);
    // Sets the headings and category 9 but leaves the table body empty and the flow box at 1.34.
    // The click further down then gives the same table as the activated window.
    started.setStartupDefaults();
    QCOMPARE(tableRow(started.StringGrid1, 0), Headings);
    QCOMPARE(started.Cbj1->currentIndex(), 9);
    QCOMPARE(started.Edj2->text(), "1.34");
    QVERIFY(tableBodyIsEmpty(started.StringGrid1));
    QVERIFY(fresh.boxes.empty());
    QVERIFY(started.Button1Click());
    for (int row = 0; row <= 9; ++row) QCOMPARE(tableRow(started.StringGrid1, row), tableRow(page->StringGrid1, row));
    QCOMPARE(started.Edj2->text(), "5.00");
}

// The fixture units and the category follow the check box. The flush-valve box and the flow box
// remain enabled while it is off.
void TestSupply::checkBoxEnablesFixtureInputs()
{
    QVERIFY(page->Edj1->isEnabled() && page->Cbj1->isEnabled());
    QTest::mouseClick(page->CheckBox1, Qt::LeftButton);
    QVERIFY(!page->CheckBox1->isChecked());
    QVERIFY(!page->Edj1->isEnabled() && !page->Cbj1->isEnabled());
    QVERIFY(page->CheckBox2->isEnabled() && page->Edj2->isEnabled());
    QTest::mouseClick(page->CheckBox1, Qt::LeftButton);
    QVERIFY(page->Edj1->isEnabled() && page->Cbj1->isEnabled());
}

void TestSupply::disabledMaterialsCannotBeChosen()
{
    for (QRadioButton* selector : {page->Rbjt, page->Rbjbx, page->Rbjpex, page->Rbjpvcc}) {
        QVERIFY(!selector->isEnabled());
        QTest::mouseClick(selector, Qt::LeftButton);
        QVERIFY(!selector->isChecked());
    }
    // The start-up choice must still stand: radio buttons that exclude one another would have
    // dropped it had one of the clicks been accepted.
    QVERIFY(page->Rbjgcs->isChecked());
}

void TestSupply::commaLocaleReadsItsOwnFlow()
{
    // Set after init has built and activated the page, so the page has to look up the locale when
    // it calculates and not when it is built.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    page->Button1Click();
    QVERIFY(services->boxes.empty());
    // The flow box is also an input, so it is written with the separator it will be read with. The
    // caption and the table keep the point.
    QCOMPARE(page->Edj2->text(), "5,00");
    QCOMPARE(page->Label2->text(), "水力计算表(q=5.00L/s)");
    QCOMPARE(tableRow(page->StringGrid1, 1), (QStringList{"DN25", "11.05", "38050.94"}));

    page->CheckBox1->setChecked(false);
    page->Edj2->setText("1,34");
    page->Button1Click();
    QVERIFY(services->boxes.empty());
    QCOMPARE(page->Label2->text(), "水力计算表(q=1.34L/s)");

    // No regional separator set counts as the point.
    SupplyInput input;
    input.decimalSeparator = "";
    QCOMPARE(SupplyCommand(input).find("Edj2")->text, "5.00");
}

// The closed selector cuts a caption too wide for it short with "…" and
// holds the whole caption in its tooltip; a caption that fits is shown whole.
void TestSupply::longCategoryElidedWhenClosed()
{
    // A failed cast gives null, which the next line turns into a test failure before the selector
    // is used.
    auto* selector = dynamic_cast<ElidedSelector*>(page->Cbj1);
    QVERIFY(selector);
    // The width left for the caption is settled by the layout, so the window has to be on screen
    // before the shown text is read.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    const QString hostel = "集合宿舍、旅馆、招待所、宾馆";
    QCOMPARE(selector->toolTip(), hostel);
    QCOMPARE(selector->shownText(), hostel);

    const QString longest = "普住（沐浴设备、热水供应、大便器、洗涤盆）";
    selector->setCurrentIndex(2);
    QCOMPARE(selector->toolTip(), longest);
    const QString shown = selector->shownText();
    // The last character must be the ellipsis and what precedes it an unchanged beginning of the
    // caption, so a cut in the middle would fail.
    QVERIFY2(shown.endsWith(QChar(0x2026)) && longest.startsWith(shown.chopped(1)), qPrintable(shown));
    // Guards against cutting far too much: an ellipsis alone would meet the check above.
    QVERIFY(shown.size() > 10);

    // The open list shows every item whole.
    selector->showPopup();
    QAbstractItemView* list = selector->view();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    const QFontMetrics metrics(list->font());
    for (int item = 0; item < selector->count(); ++item) {
        const QRect room = list->visualRect(list->model()->index(item, 0));
        // Measures each item in the list's own font against the width the open list gives it.
        QVERIFY2(metrics.horizontalAdvance(selector->itemText(item)) <= room.width(),
                 qPrintable(selector->itemText(item)));
    }
    selector->hidePopup();
}

// Supplies main with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestSupply)
#include "tst_supply.moc"
