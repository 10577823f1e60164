/*
 * Tests the hydrant jet calculation at three levels: the bare function HydrantJetFlow, the command
 * HydrantCommand that takes texts and indexes and returns an Outcome, and the page whose controls
 * feed it. Page tests mostly go through StartedPage, which leaves a known result in Edx2; a test
 * then changes selectors or the dense jet, clicks Button2, and compares Edx2 and the boxes
 * recorded by ScriptedServices. The selector indexes are the common currency of all three levels:
 * {0, 1, 1, 2} means woven, 65mm, 25m, 19mm. Expected figures are written out as literals, so a
 * change in formula, rounding or wording shows up here.
 */
#include "app/Unit1.h"
#include "ui/form_builder.h"
#include "drainage/drainage_page.h"
#include "hydrant/hydrant_command.h"
#include "hydrant/hydrant_page.h"
#include "hydrant/jet_flow.h"
#include "numeric/faults.h"
#include "numeric/number_text.h"
#include "sprinkler/files/gbk_codec.h"
#include "tests/support/platform_fonts.h"
#include "tests/support/scripted_services.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

using namespace hydrant;

namespace {

// The result for the start-up selections and a dense jet of 12. It also serves as a marker:
// StartedPage leaves this text in Edx2, so finding it there after a refused calculation shows that
// the refusal left the box alone.
const QString DefaultResult = QStringLiteral("流量=5.15(L/s)   消火栓口压力=19.69(m)");

// Takes the figures as finished text, so expected values do not depend on the rounding under test.
// Both are put in by one arg call, and the three blanks between the parts belong to the compared
// text.
QString resultText(const char* flow, const char* pressure)
{
    return QStringLiteral("流量=%1(L/s)   消火栓口压力=%2(m)").arg(QLatin1String(flow), QLatin1String(pressure));
}

// The page on its own, with the selections the window makes at start-up
// and the result of the first calculation on it.
struct StartedPage {
    // Must stay declared before page: the page is built with a reference to it, and members are
    // built in this order and destroyed in reverse, so the services outlive the page.
    ScriptedServices services;
    std::unique_ptr<HydrantPage> page = std::make_unique<HydrantPage>(services);

    // Calls the button's handler directly, after the defaults are set. In the other order the
    // calculation would find no selected items and end in a message instead of a result.
    StartedPage()
    {
        page->setStartupDefaults();
        page->Button2Click();
    }
    // Sets the selectors by index and leaves the last result standing; a test has to call compute
    // to get a new one.
    void select(const HoseAndNozzleItems& items)
    {
        page->Cbx1->setCurrentIndex(items.hoseMaterial);
        page->Cbx2->setCurrentIndex(items.hoseDiameter);
        page->Cbx3->setCurrentIndex(items.hoseLength);
        page->Cbx4->setCurrentIndex(items.nozzle);
    }
    // Gives null for a name that is not a combo box. The dense jet field edx1 is a line edit, so
    // it cannot be reached through here.
    QComboBox* selector(const QString& name) const { return page->findChild<QComboBox*>(name); }
    // Types a text into a selector's field and confirms it with Enter.
    void type(const QString& selectorName, const QString& text) const
    {
        // Setting the edit text alone does not press Enter. The key goes to the inner line edit,
        // which is the widget that receives typing in an editable combo box.
        QComboBox* box = selector(selectorName);
        box->setEditText(text);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    }
    // Clears the recorded boxes just before the click, so that a test counts only those raised by
    // this calculation. The click goes through the button's connection, unlike the direct
    // Button2Click call at start-up.
    void compute(const QString& denseJet)
    {
        page->edx1->setText(denseJet);
        services.clear();
        page->Button2->click();
    }
};

// Rounds a jet's full figures to two decimals; a width of 1 adds no leading blanks. The c_str
// pointers stay valid because the temporary strings live until the whole return expression has
// been evaluated.
QString jetText(const HydrantJet& jet)
{
    return resultText(numeric::fixedText(jet.jetFlow, 1, 2).c_str(),
                      numeric::fixedText(jet.outletPressure, 1, 2).c_str());
}

// Leaves decimalSeparator at the input's own default, so callers write the dense jet with a point,
// as in "31.21". Indexes are passed on unchecked, which the tests of items outside the tables rely
// on.
HydrantInput inputOf(const HoseAndNozzleItems& items, const char* denseJet)
{
    HydrantInput input;
    input.hoseMaterial = items.hoseMaterial;
    input.hoseDiameter = items.hoseDiameter;
    input.hoseLength = items.hoseLength;
    input.nozzle = items.nozzle;
    input.denseJetLength = denseJet;
    return input;
}

// The line's length in the Chinese code page, through the program's own GBK
// codec (Qt's converters have no GBK on Windows); -1 when GBK cannot hold a
// character of it (the codec writes such a character as "?").
int gbkBytes(const QString& line)
{
    const std::optional<std::string> bytes = sprinkler::utf8ToGbk(line.toStdString());
    // A question mark already in the line is allowed for by comparing counts: "a?b" has one before
    // and one after and gives 3, while a character GBK lacks adds a "?" and gives -1. The byte for
    // "?" is never the second half of a GBK character, so counting bytes is exact.
    if (!bytes || std::count(bytes->begin(), bytes->end(), '?') != line.count(QLatin1Char('?'))) return -1;
    return static_cast<int>(bytes->size());
}

}  // namespace

// Lets the struct be a column type in the test tables, which hold their values through Qt's type
// system. The macro has to stand at global scope, hence its place after the unnamed namespace.
Q_DECLARE_METATYPE(HoseAndNozzleItems)

class TestHydrant : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs each of these slots as a test, once per row where a slot of the same name
    // ending in _data fills a table. The two names must be changed together, or QFETCH finds no
    // columns.
    void startUpShowsTheDefaultJet();
    void startUpDefaultsAreTheCommandsDefaults();

    void commandWritesTheJetWithItsFigures();
    void commandReadsWithTheRegionalSeparator_data();
    void commandReadsWithTheRegionalSeparator();
    void commandStopsByMessageWritingNothing();
    void commandStopsByErrorWritingNothing();

    void computesTheJet_data();
    void computesTheJet();

    void refusesToCompute_data();
    void refusesToCompute();
    void overflowGoesToTheErrorReport();

    void denseJetLimitOfEachNozzle_data();
    void denseJetLimitOfEachNozzle();
    void longJetNearTheLimitNeedsAHugePressure();
    void itemsOutsideTheTablesAreRejected_data();
    void itemsOutsideTheTablesAreRejected();

    void typedTextNamingAnItemSelectsIt_data();
    void typedTextNamingAnItemSelectsIt();
    void typedTextNamingNoItemIsReported_data();
    void typedTextNamingNoItemIsReported();
    void nothingSelectedYetIsReported();

    void controlsHaveTheirPlaces_data();
    void controlsHaveTheirPlaces();
    void tabOrder();
    void memoHoldsTheCodeExcerpts();
    void resultFitsItsBox();
    void codeMemoIsOnTheWindowColourAsTheFixtureMemo();
};

// Goes through the whole window rather than StartedPage: activating it has to select the defaults
// and calculate, with no click on Button2.
void TestHydrant::startUpShowsTheDefaultJet()
{
    ScriptedServices services;
    TForm1 window(&services);
    window.FormActivate();
    QCOMPARE(window.TabSheet2->Edx2->text(), DefaultResult);
}

// The page's start-up state and the command's default input are the same:
// hydrocalc takes its defaults from the input.
void TestHydrant::startUpDefaultsAreTheCommandsDefaults()
{
    ScriptedServices services;
    HydrantPage page(services);
    page.setStartupDefaults();
    const HydrantInput defaults;
    QCOMPARE(page.Cbx1->currentIndex(), defaults.hoseMaterial);
    QCOMPARE(page.Cbx2->currentIndex(), defaults.hoseDiameter);
    QCOMPARE(page.Cbx3->currentIndex(), defaults.hoseLength);
    QCOMPARE(page.Cbx4->currentIndex(), defaults.nozzle);
    // Ties the index to its meaning: equal indexes alone would still pass if both sides moved to
    // another nozzle or the item list were reordered.
    QCOMPARE(page.Cbx4->currentText(), QStringLiteral("19mm"));
    QCOMPARE(page.edx1->text().toStdString(), defaults.denseJetLength);
    QVERIFY(services.boxes.empty());
    QCOMPARE(page.Edx2->text(), QString());  // selecting computes nothing
}

// One output, the text of Edx2 as the page shows it, with the full figures
// behind its two numbers.
void TestHydrant::commandWritesTheJetWithItsFigures()
{
    const command::Outcome outcome = HydrantCommand(HydrantInput{});
    QVERIFY(!outcome.stop);
    // A failed QCOMPARE returns from the test, so front() below is reached only with exactly one
    // output.
    QCOMPARE(outcome.outputs.size(), std::size_t{1});
    const command::Output& box = outcome.outputs.front();
    QCOMPARE(box.kind, command::Output::Kind::Text);
    QCOMPARE(box.control, std::string("Edx2"));
    QCOMPARE(QString::fromStdString(box.text), DefaultResult);

    // HydrantJetFlow returns a variant; std::get throws if it holds anything but a jet, which
    // fails the test. The arguments repeat the default input as numbers, so the figures can be
    // compared unrounded.
    const HydrantJet jet = std::get<HydrantJet>(HydrantJetFlow(12, {0, 1, 1, 2}));
    QCOMPARE(box.figures.size(), std::size_t{2});
    QCOMPARE(box.figures[0].name, std::string("flow"));
    QCOMPARE(box.figures[0].value, jet.jetFlow);
    QCOMPARE(box.figures[1].name, std::string("outletPressure"));
    QCOMPARE(box.figures[1].value, jet.outletPressure);
    // Links the full figure to the shown text: rounded to two decimals it must give the 19.69 that
    // stands in DefaultResult.
    QCOMPARE(numeric::fixedText(box.figures[1].value, 1, 2), std::string("19.69"));
}

void TestHydrant::commandReadsWithTheRegionalSeparator_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("expected");  // the result, or the message

    // A dense jet of 12.5 lies between the tabled cases 12 and 13, and so does its flow: 5.15,
    // 5.28, 5.42. Reading the text as 12 or as 125 would therefore give another result.
    QTest::newRow("point") << "12.5" << "." << resultText("5.28", "20.71");
    QTest::newRow("comma") << "12,5" << "," << resultText("5.28", "20.71");
    QTest::newRow("point where the comma is the separator") << "12.5" << "," << "错了吧";
    QTest::newRow("comma where the point is the separator") << "12,5" << "." << "错了吧";
}

void TestHydrant::commandReadsWithTheRegionalSeparator()
{
    QFETCH(QString, typed);
    QFETCH(QString, separator);
    QFETCH(QString, expected);

    HydrantInput input;
    input.denseJetLength = typed.toStdString();
    input.decimalSeparator = separator.toStdString();
    const command::Outcome outcome = HydrantCommand(input);
    // The expected text decides which way is right: if a valid row were refused, its message would
    // be compared with a result text and fail, and the reverse holds for a row that should be
    // refused.
    if (outcome.stop) {
        QVERIFY(outcome.stoppedByMessage());
        QCOMPARE(QString::fromStdString(outcome.stop->text), expected);
        QVERIFY(outcome.outputs.empty());
    } else {
        QCOMPARE(QString::fromStdString(outcome.find("Edx2")->text), expected);
    }
}

void TestHydrant::commandStopsByMessageWritingNothing()
{
    HydrantInput input;
    // "0" reads as a number, so it passes the check of the text and is stopped by the check of the
    // value, which has a different message from "错了吧".
    input.denseJetLength = "0";
    const command::Outcome outcome = HydrantCommand(input);
    QVERIFY(outcome.stoppedByMessage());
    QCOMPARE(QString::fromStdString(outcome.stop->text), QStringLiteral("充实水柱不能小于等于零"));
    QVERIFY(outcome.outputs.empty());
}

// For an absurdly long jet the jet coefficient leaves the double range; the
// result is written only at the end, so nothing was written before the fault.
void TestHydrant::commandStopsByErrorWritingNothing()
{
    HydrantInput input;
    input.nozzle = 3;
    // Still within the range of a double, so reading it succeeds and the fault comes from the
    // calculation. A text such as "1e400" is refused earlier, with a message.
    input.denseJetLength = "1e300";
    const command::Outcome outcome = HydrantCommand(input);
    QVERIFY(outcome.stoppedByError());
    QCOMPARE(outcome.stop->text, std::string("Floating point overflow."));
    QVERIFY(outcome.outputs.empty());
}

void TestHydrant::computesTheJet_data()
{
    QTest::addColumn<HoseAndNozzleItems>("items");
    QTest::addColumn<QString>("denseJet");
    QTest::addColumn<QString>("expected");

    // Indexes in the order material, diameter, length, nozzle, counted from 0 in the selectors'
    // item order.
    const HoseAndNozzleItems woven65x25{0, 1, 1, 2};
    // The first four rows change only the nozzle. The flow rises from 2.56 to 6.80, but the
    // pressure falls to 19.17 at 16mm and then rises again, so both figures are needed to tell the
    // nozzles apart.
    QTest::newRow("13mm nozzle, Sk 12") << HoseAndNozzleItems{0, 1, 1, 0} << "12" << resultText("2.56", "19.71");
    QTest::newRow("16mm nozzle, Sk 12") << HoseAndNozzleItems{0, 1, 1, 1} << "12" << resultText("3.74", "19.17");
    QTest::newRow("19mm nozzle, Sk 12") << woven65x25 << "12" << resultText("5.15", "19.69");
    QTest::newRow("22mm nozzle, Sk 12") << HoseAndNozzleItems{0, 1, 1, 3} << "12" << resultText("6.80", "21.25");
    QTest::newRow("Sk 7") << woven65x25 << "7" << resultText("3.78", "10.61");
    QTest::newRow("Sk 10") << woven65x25 << "10" << resultText("4.62", "15.85");
    QTest::newRow("Sk 13") << woven65x25 << "13" << resultText("5.42", "21.76");
    // The lining lowers only the hose loss: the jet flow stays.
    QTest::newRow("rubber-lined, Sk 10") << HoseAndNozzleItems{1, 1, 1, 2} << "10" << resultText("4.62", "14.47");
    // The hose diameter and length select the friction coefficient and L.
    QTest::newRow("woven 50mm 20m, Sk 12") << HoseAndNozzleItems{0, 0, 0, 2} << "12" << resultText("5.15", "24.81");
    // These two rows combine non-default material, diameter, length and nozzle, so that indexes
    // exchanged between tables do not go unnoticed.
    QTest::newRow("rubber-lined 80mm 20m 16mm, Sk 12")
        << HoseAndNozzleItems{1, 2, 0, 1} << "12" << resultText("3.74", "17.87");
    QTest::newRow("rubber-lined 50mm 25m 13mm, Sk 10")
        << HoseAndNozzleItems{1, 0, 1, 0} << "10" << resultText("2.27", "15.79");
    // Just short of the 22 mm nozzle's limit the jet still computes.
    QTest::newRow("22mm nozzle, Sk 40") << HoseAndNozzleItems{0, 1, 1, 3} << "40" << resultText("211.54", "20588.56");
    QTest::newRow("blanks around Sk") << woven65x25 << "  12 " << resultText("5.15", "19.69");
}

void TestHydrant::computesTheJet()
{
    QFETCH(HoseAndNozzleItems, items);
    QFETCH(QString, denseJet);
    QFETCH(QString, expected);

    StartedPage started;
    // Some rows expect exactly the text StartedPage has already put in the box. Overwriting it
    // first makes sure that the calculation writes the result anew.
    started.page->Edx2->setText(QStringLiteral("typed over"));
    started.select(items);
    started.compute(denseJet);
    QVERIFY(started.services.boxes.empty());
    QCOMPARE(started.page->Edx2->text(), expected);
}

void TestHydrant::refusesToCompute_data()
{
    QTest::addColumn<int>("nozzle");
    QTest::addColumn<QString>("denseJet");
    QTest::addColumn<QString>("message");

    QTest::newRow("Sk 0") << 2 << "0" << "充实水柱不能小于等于零";
    QTest::newRow("Sk -5") << 2 << "-5" << "充实水柱不能小于等于零";
    // Negative zero compares equal to zero, so a test for "less than or equal to zero" catches it
    // although its sign differs.
    QTest::newRow("Sk -0") << 2 << "-0" << "充实水柱不能小于等于零";
    QTest::newRow("empty") << 2 << "" << "错了吧";
    QTest::newRow("not a number") << 2 << "12m" << "错了吧";
    // Too large for a double, so it counts as unreadable text. The shorter "1e80" can be read and
    // fails later, in the calculation.
    QTest::newRow("beyond a double") << 2 << "1e400" << "错了吧";
    // The limit depends on the nozzle: the same 40 m is computed for the 22mm nozzle, in
    // computesTheJet.
    QTest::newRow("Sk 40, 19mm nozzle") << 2 << "40" << "充实水柱太大了没有试验数据不能计算";
}

void TestHydrant::refusesToCompute()
{
    QFETCH(int, nozzle);
    QFETCH(QString, denseJet);
    QFETCH(QString, message);

    StartedPage started;
    started.page->Cbx4->setCurrentIndex(nozzle);
    started.compute(denseJet);
    QCOMPARE(started.services.informationTexts(), QStringList{message});
    // informationTexts covers one kind of box; the total of one shows that no error box came with
    // the message.
    QCOMPARE(started.services.boxes.size(), std::size_t{1});
    QCOMPARE(started.page->Edx2->text(), DefaultResult);
}

// For an absurdly long jet the jet coefficient leaves the double range.
void TestHydrant::overflowGoesToTheErrorReport()
{
    StartedPage started;
    // Far beyond the nozzle's limit, yet the outcome is the overflow error and not the "too large"
    // message: the fault arises before that refusal is reached.
    started.compute(QStringLiteral("1e80"));
    QCOMPARE(started.services.errorTexts(), QStringList{QStringLiteral("Floating point overflow.")});
    QCOMPARE(started.services.boxes.size(), std::size_t{1});
    QCOMPARE(started.page->Edx2->text(), DefaultResult);
    // False marks a fault, whereas a refusal by message returns true, as
    // nothingSelectedYetIsReported checks. This call calculates once more and may record another
    // box, so it belongs after the count above.
    QVERIFY(!started.page->Button2Click());  // which ends the start-up calculations
}

void TestHydrant::denseJetLimitOfEachNozzle_data()
{
    QTest::addColumn<int>("nozzle");
    QTest::addColumn<double>("lastComputed");
    QTest::addColumn<double>("firstRefused");

    // Each row encloses the limit within 0.01 m: for the 13mm nozzle 31.2 is computed and 31.21
    // refused. The limits in the row names are rounded and are not used by the test.
    QTest::newRow("13mm, about 31.2 m") << 0 << 31.2 << 31.21;
    QTest::newRow("16mm, about 34.5 m") << 1 << 34.53 << 34.54;
    QTest::newRow("19mm, about 37.4 m") << 2 << 37.44 << 37.45;
    QTest::newRow("22mm, about 40.1 m") << 3 << 40.09 << 40.1;
}

void TestHydrant::denseJetLimitOfEachNozzle()
{
    QFETCH(int, nozzle);
    QFETCH(double, lastComputed);
    QFETCH(double, firstRefused);

    const HoseAndNozzleItems items{0, 1, 1, nozzle};
    // QByteArray::number writes six significant digits by default, enough for limits such as
    // 37.44; a finer limit like 37.44125 would be rounded before the command saw it. It writes a
    // point whatever the locale.
    const command::Outcome computed = HydrantCommand(inputOf(items, QByteArray::number(lastComputed).constData()));
    QVERIFY(!computed.stop);
    QVERIFY(computed.find("Edx2"));
    const command::Outcome beyond = HydrantCommand(inputOf(items, QByteArray::number(firstRefused).constData()));
    QVERIFY(beyond.stoppedByMessage());
    QCOMPARE(QString::fromStdString(beyond.stop->text), QStringLiteral("充实水柱太大了没有试验数据不能计算"));
}

void TestHydrant::longJetNearTheLimitNeedsAHugePressure()
{
    const HydrantJet jet = std::get<HydrantJet>(HydrantJetFlow(40, {0, 1, 1, 3}));
    // The nozzle pressure does not appear in the result text, so it is checked here. The outlet
    // pressure is higher by 20588.56 - 15778.24 = 4810.32 m.
    QCOMPARE(numeric::fixedText(jet.nozzlePressure, 1, 2), std::string("15778.24"));
    QCOMPARE(jetText(jet), resultText("211.54", "20588.56"));
}

void TestHydrant::itemsOutsideTheTablesAreRejected_data()
{
    QTest::addColumn<HoseAndNozzleItems>("items");
    QTest::addColumn<QString>("message");

    // The indexes 2, 3, 2 and 4 are the first ones past tables of two, three, two and four
    // entries; -1 is what a combo box reports with no item selected.
    QTest::newRow("material 2") << HoseAndNozzleItems{2, 1, 1, 2} << "请从下拉列表中选择龙带材质";
    QTest::newRow("diameter 3") << HoseAndNozzleItems{0, 3, 1, 2} << "请从下拉列表中选择龙带直径";
    QTest::newRow("length -1") << HoseAndNozzleItems{0, 1, -1, 2} << "请从下拉列表中选择龙带长度";
    QTest::newRow("nozzle 4") << HoseAndNozzleItems{0, 1, 1, 4} << "请从下拉列表中选择水抢口径";
    // Both the length and the nozzle are wrong here; only the length is reported, as on the page.
    QTest::newRow("length before nozzle") << HoseAndNozzleItems{0, 1, 2, -1} << "请从下拉列表中选择龙带长度";
    QTest::newRow("material before a bad Sk") << HoseAndNozzleItems{-1, 1, 1, 2} << "请从下拉列表中选择龙带材质";
}

// hydrocalc passes indexes as given on its command line: one outside a
// table is refused with the message for a selector naming no item, and the
// calculation itself never reads beyond a table.
void TestHydrant::itemsOutsideTheTablesAreRejected()
{
    QFETCH(HoseAndNozzleItems, items);
    QFETCH(QString, message);

    // "abc" would itself be refused with "错了吧". Getting the item's message instead shows in every
    // row that the indexes are checked before the dense jet is read.
    const command::Outcome outcome = HydrantCommand(inputOf(items, "abc"));
    QVERIFY(outcome.stoppedByMessage());
    QCOMPARE(QString::fromStdString(outcome.stop->text), message);
    QVERIFY(outcome.outputs.empty());
    // Here the dense jet is valid, so the exception can only come from the item. The command has
    // to check first, or the user would meet this exception instead of a message.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, HydrantJetFlow(12, items));
}

void TestHydrant::typedTextNamingAnItemSelectsIt_data()
{
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("denseJet");
    QTest::addColumn<QString>("expected");

    QTest::newRow("16mm nozzle typed") << "Cbx4" << "16mm" << "12" << resultText("3.74", "19.17");
    // Matching ignores letter case and surrounding blanks, so this row must give the same result
    // as the plain "16mm".
    QTest::newRow("blanks and capitals") << "Cbx4" << " 16MM " << "12" << resultText("3.74", "19.17");
    QTest::newRow("rubber-lined typed") << "Cbx1" << "衬胶" << "10" << resultText("4.62", "14.47");
    QTest::newRow("50mm hose typed") << "Cbx2" << "50mm" << "12" << resultText("5.15", "26.80");
    // Five metres less hose than the default lowers the pressure from 19.69 to 19.12 and leaves
    // the flow at 5.15.
    QTest::newRow("20m hose typed") << "Cbx3" << "20m" << "12" << resultText("5.15", "19.12");
}

void TestHydrant::typedTextNamingAnItemSelectsIt()
{
    QFETCH(QString, selector);
    QFETCH(QString, typed);
    QFETCH(QString, denseJet);
    QFETCH(QString, expected);

    StartedPage started;
    started.selector(selector)->setEditText(typed);  // typed, but not confirmed with Enter
    // Clicking by code does not move the focus, so the selector gets no focus change that could
    // settle its text; the calculation has to go by what stands in the field.
    started.compute(denseJet);
    QVERIFY(started.services.boxes.empty());
    QCOMPARE(started.page->Edx2->text(), expected);
}

void TestHydrant::typedTextNamingNoItemIsReported_data()
{
    QTest::addColumn<QStringList>("typing");  // selector, text, selector, text ...
    QTest::addColumn<QString>("message");

    QTest::newRow("hose length") << QStringList{"Cbx3", "30m"} << "请从下拉列表中选择龙带长度";
    QTest::newRow("hose diameter") << QStringList{"Cbx2", "100mm"} << "请从下拉列表中选择龙带直径";
    QTest::newRow("hose material") << QStringList{"Cbx1", "帆布"} << "请从下拉列表中选择龙带材质";
    QTest::newRow("nozzle") << QStringList{"Cbx4", "25mm"} << "请从下拉列表中选择水抢口径";
    // The unit is part of the item's name: "19" alone is not completed to "19mm".
    QTest::newRow("nozzle as a number") << QStringList{"Cbx4", "19"} << "请从下拉列表中选择水抢口径";
    QTest::newRow("nozzle emptied") << QStringList{"Cbx4", ""} << "请从下拉列表中选择水抢口径";
    // The selectors are read before the dense jet, in the order length,
    // diameter, material, nozzle; the first one naming no item is reported.
    QTest::newRow("nozzle and length") << QStringList{"Cbx4", "25mm", "Cbx3", "30m"} << "请从下拉列表中选择龙带长度";
    QTest::newRow("selector before Sk") << QStringList{"Cbx1", "帆布", "edx1", "abc"} << "请从下拉列表中选择龙带材质";
}

void TestHydrant::typedTextNamingNoItemIsReported()
{
    QFETCH(QStringList, typing);
    QFETCH(QString, message);

    StartedPage started;
    // A valid dense jet unless the row gives another, so that the selector is the only thing
    // wrong.
    QString denseJet = QStringLiteral("12");
    // Takes the list in pairs: {"Cbx4", "25mm", "Cbx3", "30m"} is typed at i = 0 and i = 2. The
    // bound i + 1 keeps a list of odd length from being read past its end.
    for (qsizetype i = 0; i + 1 < typing.size(); i += 2) {
        // edx1 is no combo box, so selector() would return null for it. Its text is kept for
        // compute, which would otherwise overwrite it.
        if (typing[i] == QLatin1String("edx1")) {
            denseJet = typing[i + 1];
            continue;
        }
        QComboBox* box = started.selector(typing[i]);
        // An editable combo box by default adds the typed text as a new item on Enter. The text
        // would then name an item and no longer be refused, so the count must stay the same.
        const int items = box->count();
        started.type(typing[i], typing[i + 1]);
        QCOMPARE(box->currentText(), typing[i + 1]);
        QCOMPARE(box->count(), items);  // Enter does not make the text an item
    }
    started.compute(denseJet);
    QCOMPARE(started.services.informationTexts(), QStringList{message});
    QCOMPARE(started.services.boxes.size(), std::size_t{1});
    QCOMPARE(started.page->Edx2->text(), DefaultResult);
}

// Before the window makes its default selections no item is picked at all.
void TestHydrant::nothingSelectedYetIsReported()
{
    ScriptedServices services;
    HydrantPage page(services);
    // True although nothing was computed: a missing selection is a refusal, not a fault. All four
    // selectors are empty, and the length is the one reported because it is read first.
    QVERIFY(page.Button2Click());
    QCOMPARE(services.informationTexts(), QStringList{QStringLiteral("请从下拉列表中选择龙带长度")});
    QCOMPARE(page.Edx2->text(), QString());
}

void TestHydrant::controlsHaveTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");

    // The control's object name doubles as the row name, so a failure names the control. Text left
    // out means an empty title for a group box; for Memo1 it is not compared at all.
    const auto row = [](const char* name, const char* parent, QRect place, const QString& text = QString()) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << place << text;
    };
    // Places are relative to the parent named in the row, not to the page, so moving a group box
    // changes its own row only.
    row("GroupBox3", "TabSheet2", {0, 0, 609, 327});
    row("Label6", "GroupBox3", {9, 15, 55, 13}, QStringLiteral("规范条文："));
    row("Memo1", "GroupBox3", {18, 34, 281, 271});
    row("GroupBox4", "GroupBox3", {328, 28, 225, 145}, QStringLiteral("基本数据"));
    row("Lbx1", "GroupBox4", {25, 22, 55, 13}, QStringLiteral("龙带材质："));
    row("Cbx1", "GroupBox4", {104, 18, 80, 21}, QStringLiteral("麻织,衬胶"));
    row("Lbx2", "GroupBox4", {26, 55, 55, 13}, QStringLiteral("龙带直径："));
    row("Cbx2", "GroupBox4", {104, 50, 80, 21}, QStringLiteral("50mm,65mm,80mm"));
    row("Lbx3", "GroupBox4", {25, 85, 55, 13}, QStringLiteral("龙带长度："));
    row("Cbx3", "GroupBox4", {104, 81, 80, 21}, QStringLiteral("20m,25m"));
    row("Lbx4", "GroupBox4", {25, 116, 55, 13}, QStringLiteral("水抢口径："));
    // The items joined by commas, in index order. That order is what the indexes elsewhere refer
    // to: 19mm stands at 2, the default nozzle.
    row("Cbx4", "GroupBox4", {105, 111, 80, 21}, QStringLiteral("13mm,16mm,19mm,22mm"));
    row("Lbx5", "GroupBox3", {327, 203, 83, 13}, QStringLiteral("充实水柱长度(m):"));
    row("edx1", "GroupBox3", {417, 199, 52, 21}, QStringLiteral("12"));
    row("Button2", "GroupBox3", {486, 197, 65, 25}, QStringLiteral("计   算"));
    row("Lbx6", "GroupBox3", {329, 245, 55, 13}, QStringLiteral("计算结果："));
    row("Edx2", "GroupBox3", {336, 267, 219, 21}, QString());
}

// Labels size themselves to their text from their given corner; every other
// control has its given rectangle.
void TestHydrant::controlsHaveTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, place);
    QFETCH(QString, text);

    ScriptedServices services;
    HydrantPage page(services);
    const auto* control = page.findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        QCOMPARE(control->pos(), place.topLeft());
        QCOMPARE(label->text(), text);
        // The label must be at least as wide as its text needs, which varies with the font; that
        // is why the width and height in its row are not compared.
        QVERIFY(label->width() >= label->sizeHint().width());
        return;
    }
    QCOMPARE(control->geometry(), place);
    if (const auto* selector = qobject_cast<const QComboBox*>(control)) {
        QStringList items;
        for (int i = 0; i < selector->count(); ++i) items << selector->itemText(i);
        QCOMPARE(items.join(QLatin1Char(',')), text);
        QVERIFY(selector->isEditable());
        // No item is selected by the constructor; the defaults come from setStartupDefaults. The
        // selectors' -1 is what leads to the message in nothingSelectedYetIsReported.
        QCOMPARE(selector->currentIndex(), -1);
    } else if (const auto* box = qobject_cast<const QLineEdit*>(control)) {
        QCOMPARE(box->text(), text);
        QVERIFY(!box->isReadOnly());
    } else if (const auto* button = qobject_cast<const QPushButton*>(control)) {
        QCOMPARE(button->text(), text);
    } else if (const auto* group = qobject_cast<const QGroupBox*>(control)) {
        QCOMPARE(group->title(), text);
    }
}

void TestHydrant::tabOrder()
{
    ScriptedServices services;
    HydrantPage page(services);
    page.show();
    page.activateWindow();
    // Activation is left to the window system and takes time. Focus and Tab work only in an active
    // window, so the test waits before setting the focus.
    QVERIFY(QTest::qWaitForWindowActive(&page));
    page.edx1->setFocus();

    QStringList visited{page.edx1->objectName()};
    // Seven Tab presses from edx1 reach the other seven controls. Getting from Memo1 to Edx2 also
    // shows that the memo passes Tab on instead of inserting a tab character.
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        // An editable selector's text field has the focus on its behalf.
        if (auto* selector = qobject_cast<QComboBox*>(focused->parentWidget())) focused = selector;
        visited << focused->objectName();
    }
    // After the result box the selectors follow from Cbx4 back to Cbx1, against their order on the
    // page. The extra parentheses keep the macro from splitting the list at its commas.
    QCOMPARE(visited, (QStringList{"edx1", "Button2", "Memo1", "Edx2", "Cbx4", "Cbx3", "Cbx2", "Cbx1"}));
}

void TestHydrant::memoHoldsTheCodeExcerpts()
{
    ScriptedServices services;
    HydrantPage page(services);
    const QStringList lines = form::memoLines(page.Memo1);
    QCOMPARE(lines.size(), 87);
    QCOMPARE(lines[0], QStringLiteral("《建筑设计防火规范》"));
    QCOMPARE(lines[1], QStringLiteral("第8.6.2条 室内消火栓应符合下列要求："));
    // The empty line separates the two codes, so the heading of the second stands at index 50.
    // Inserting or removing a line before it shifts these indexes and the total of 87.
    QCOMPARE(lines[49], QString());
    QCOMPARE(lines[50], QStringLiteral("《高层民用建筑设计防火规范》"));
    QVERIFY(!page.Memo1->isReadOnly());

    // Every line fits the memo's width: at most 43 bytes in the Chinese
    // code page, and no wider than the text area in the memo's font.
    page.show();
    const QFontMetrics metrics(page.Memo1->font());
    // The document margin lies inside the viewport on both sides, so it is taken off twice to get
    // the width left for text.
    const int textWidth = page.Memo1->viewport()->width() - 2 * int(page.Memo1->document()->documentMargin());
    for (int i = 0; i < lines.size(); ++i) {
        const int bytes = gbkBytes(lines[i]);
        // The lower bound turns the -1 for a character outside GBK into a failure. A Chinese
        // character takes two bytes, so 43 bytes hold at most 21 of them and one ASCII character.
        QVERIFY2(bytes >= 0 && bytes <= 43, qPrintable(QStringLiteral("line %1: %2 bytes").arg(i + 1).arg(bytes)));
        // Without real fonts the measured widths say nothing about the display, so only the byte
        // limit is checked there.
        if (platformHasRealFonts())
            QVERIFY2(metrics.horizontalAdvance(lines[i]) <= textWidth, qPrintable(QStringLiteral("line %1").arg(i + 1)));
    }
}

// The start-up result is seen whole in its box, in the font the window
// gives its pages.
void TestHydrant::resultFitsItsBox()
{
    HC_SKIP_WITHOUT_REAL_FONTS();
    StartedPage started;
    // The page stands alone here and does not inherit the window's font, so it is set by hand. It
    // has to happen before measuring, since the box takes its font from the page.
    started.page->setFont(form::windowFont());
    started.page->show();
    const QLineEdit* box = started.page->Edx2;
    QCOMPARE(box->text(), DefaultResult);
    const QFontMetrics metrics(box->font());
    // An allowance in pixels for the frame and inner margins of the line edit, taken off the
    // contents width so that the text is not clipped at its edges.
    const int frameAndMargins = 8;
    QVERIFY(metrics.horizontalAdvance(box->text()) <= box->contentsRect().width() - frameAndMargins);
}

// Both reference memos, described alike, are drawn on the window's own
// background.
void TestHydrant::codeMemoIsOnTheWindowColourAsTheFixtureMemo()
{
    ScriptedServices services;
    // The whole window is needed because the two memos being compared sit on different pages of
    // it.
    TForm1 window(&services);
    const QPalette code = window.TabSheet2->Memo1->palette();
    QCOMPARE(code.color(QPalette::Base), code.color(QPalette::Window));
    QCOMPARE(code.color(QPalette::Base), window.TabSheet4->Memo3->palette().color(QPalette::Base));
    // Rules out this fixed colour, which could satisfy the comparisons above if the window and
    // both memos were all set to it.
    QVERIFY(code.color(QPalette::Base) != QColor(212, 208, 200));
}

// Supplies main with an application object, which must exist before any widget is created. The moc
// file is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestHydrant)
#include "tst_hydrant.moc"
