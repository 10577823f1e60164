/*
 * Checks the drainage calculation at two levels: by calling the commands directly with an input
 * structure, and by typing, picking and clicking on the page that shows their results. For each
 * test a new main window is built on scripted services, which record message boxes so that a test
 * can read them, and is activated so that the start-up state is in place. Most results are
 * compared as the exact text shown; the figures behind them are used where full precision or a
 * ratio matters. Functions ending in _data supply the rows for the test of the same name, which
 * runs once per row.
 */
#include "drainage/drain_pipes.h"
#include "drainage/drainage_command.h"
#include "drainage/drainage_page.h"

#include "app/Unit1.h"
#include "numeric/number_text.h"
#include "ui/form_builder.h"
#include "tests/support/platform_fonts.h"
#include "tests/support/scripted_services.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

using namespace drainage;

namespace {

const QString StartUpFlow = QStringLiteral("Q=2.38L/s");
const QString StartUpCapacity = QStringLiteral("Q=5.80L/s  V=1.38m/s  h/D=0.5");

// Picks an item the way a user does, with an arrow key on the closed list,
// so the selector reports it as the user's own pick.
void pickItem(QComboBox* selector, int index)
{
    // The selector is first set to a neighbour, and the key then makes the last step: index 3 is
    // reached from 2 with Down, index 0 from 1 with Up. The list therefore needs at least two
    // items. Setting the index from code does not count as a user's pick; the key press does.
    const bool fromBelow = index > 0;
    selector->setCurrentIndex(fromBelow ? index - 1 : index + 1);
    QTest::keyClick(selector, fromBelow ? Qt::Key_Down : Qt::Key_Up);
    // A failed comparison returns from this helper only, and the calling test goes on.
    QCOMPARE(selector->currentIndex(), index);
}

// Where each column of a reference-table line starts, in pixels: the
// positions after every run of blanks inside the line.
QList<qreal> columnStarts(const QString& line, const QFontMetricsF& metrics)
{
    QList<qreal> starts;
    for (qsizetype i = 1; i < line.size(); ++i) {
        // A start is a non-blank after a blank, with some text before it, so an indent does not
        // count and neither do trailing blanks. The first column is not listed: a name followed by
        // 0.15 and 0.45 gives two starts.
        if (line[i - 1] == QLatin1Char(' ') && line[i] != QLatin1Char(' ') && line.left(i).trimmed().size() > 0)
            starts << metrics.horizontalAdvance(line.left(i));
    }
    return starts;
}

double figure(const command::Output& output, std::string_view name)
{
    for (const command::Figure& figure : output.figures) {
        if (figure.name == name) return figure.value;
    }
    // A missing figure becomes NaN, which fails every tolerance test and never equals an expected
    // number, so a lost or renamed figure shows up as a failure.
    return std::nan("");
}

QString twoDecimals(double value)
{
    // Uses the formatter from numeric, so a full-precision figure can be held against the digits
    // in a shown text.
    return QString::fromStdString(numeric::fixedText(value, 1, 2));
}

// What a command wrote, one "control text" line per output.
QStringList written(const command::Outcome& outcome)
{
    QStringList lines;
    // An output with empty text still gives a line, the control name and a blank, so clearing a
    // box is visible in the list.
    for (const command::Output& output : outcome.outputs)
        lines << QString::fromStdString(output.control) + " " + QString::fromStdString(output.text);
    return lines;
}

DrainageInput pipeInput(int material, int size, const char* slope, const char* fullness)
{
    // The fields for the design flow keep their defaults, so every input made here also gives
    // StartUpFlow.
    DrainageInput input;
    input.material = material;
    input.size = size;
    input.slope = slope;
    input.fullness = fullness;
    return input;
}

}  // namespace

class TestDrainage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startUpTexts();
    void commandDefaultsAreTheStartUpState();
    void commandWritesInThePageOrder();
    void commandFaultKeepsEarlierOutputs_data();
    void commandFaultKeepsEarlierOutputs();
    void commandWithoutAPipe_data();
    void commandWithoutAPipe();
    void sizePresets_data();
    void sizePresets();
    void resultWrittenInThreeSteps();
    void presetsAndCapacityOfEveryPipe_data();
    void presetsAndCapacityOfEveryPipe();
    void fullnessAndSlopeOfPlasticDN100_data();
    void fullnessAndSlopeOfPlasticDN100();
    void fullBoreIsTwiceHalfFull();
    void faultsEndTheClick_data();
    void faultsEndTheClick();
    void onlyASizePickPresets();
    void clickBeforeAnyPipeIsChosen();
    void pageAloneWithStartupDefaults();
    void tabOrder();
    void fixtureTableLinesUp();

private:
    // The window is built on a plain pointer to these services, so they are declared first and
    // must outlive it.
    std::unique_ptr<ScriptedServices> services;
    std::unique_ptr<TForm1> window;
    // Belongs to the window and is set anew by init; it must not be used once cleanup has run.
    DrainagePage* page = nullptr;
};

void TestDrainage::initTestCase()
{
    // The C locale writes a decimal point and no grouping, so the machine's own regional settings
    // do not reach code that uses the default locale.
    QLocale::setDefault(QLocale::c());
}

// Runs before every test function and every data row, so no typed text or selection carries over
// from one row to the next.
void TestDrainage::init()
{
    services = std::make_unique<ScriptedServices>();
    window = std::make_unique<TForm1>(services.get());
    window->FormActivate();
    // Drops whatever activation recorded, so the tests count only the boxes they cause themselves.
    services->clear();
    page = window->TabSheet4;
}

void TestDrainage::cleanup()
{
    // The window goes first because it still holds the pointer to the services.
    window.reset();
    services.reset();
}

void TestDrainage::startUpTexts()
{
    // Selecting the default size at start-up presets nothing: the slope and
    // fullness are still the form's own texts.
    QCOMPARE(page->Cbw1->currentText(), "塑料管");
    QCOMPARE(page->Cbw2->currentText(), "DN100");
    QCOMPARE(page->Edw4->text(), "0.020");
    QCOMPARE(page->edw5->text(), "0.5");
    QCOMPARE(page->Edw6->text(), StartUpFlow);
    QCOMPARE(page->Edw7->text(), StartUpCapacity);

    // A second window gets its slope before activation. Start-up must keep the 0.030 and compute
    // with it: capacity grows with the square root of the slope, so 5.80 times the root of 1.5
    // gives 7.10.
    ScriptedServices freshServices;
    TForm1 fresh(&freshServices);
    fresh.TabSheet4->Edw4->setText("0.030");
    fresh.FormActivate();
    QCOMPARE(fresh.TabSheet4->Edw4->text(), "0.030");
    QCOMPARE(fresh.TabSheet4->Edw7->text(), "Q=7.10L/s  V=1.68m/s  h/D=0.5");
}

// hydrocalc takes its defaults from the command's input: run on them, the
// command writes what the window shows right after start-up.
void TestDrainage::commandDefaultsAreTheStartUpState()
{
    const command::Outcome outcome = DrainageCommand(DrainageInput{});
    QVERIFY(!outcome.stop);
    QCOMPARE(QString::fromStdString(outcome.find("Edw6")->text), page->Edw6->text());
    // The command writes Edw7 three times, so this comparison relies on find giving the last of
    // them, the complete text.
    QCOMPARE(QString::fromStdString(outcome.find("Edw7")->text), page->Edw7->text());
    // The defaults stand both in the input structure and in the form's own texts and start-up
    // selection. A change to one has to be made in the other, or these comparisons fail.
    const DrainageInput defaults;
    QCOMPARE(page->edw1->text().toStdString(), defaults.alpha);
    QCOMPARE(page->edw2->text().toStdString(), defaults.fixtureUnits);
    QCOMPARE(page->Edw3->text().toStdString(), defaults.largestDischarge);
    QCOMPARE(page->Cbw1->currentIndex(), defaults.material);
    QCOMPARE(page->Cbw2->currentIndex(), defaults.size);
    QCOMPARE(page->Edw4->text().toStdString(), defaults.slope);
    QCOMPARE(page->edw5->text().toStdString(), defaults.fullness);
}

void TestDrainage::commandWritesInThePageOrder()
{
    const command::Outcome outcome = DrainageCommand(DrainageInput{});
    // The order of the list is part of the check: the flow first, then Edw7 emptied, given the
    // capacity, and given the full result.
    QCOMPARE(written(outcome),
             (QStringList{"Edw6 " + StartUpFlow, "Edw7 ", "Edw7 Q=5.80L/s  ", "Edw7 " + StartUpCapacity}));

    // The figures behind the texts, at full precision, with the slope and
    // the fullness the capacity was computed for.
    const command::Output& flow = outcome.outputs[0];
    QCOMPARE(flow.figures.size(), std::size_t(1));
    // The tolerance is relative and only a few units in the last place of a double, so a figure
    // taken from the rounded text 2.38 would not pass.
    QVERIFY(qAbs(figure(flow, "designFlow") / (std::sqrt(24.0L) * 0.18L + 1.5L) - 1) < 1e-15);
    QVERIFY(outcome.outputs[1].figures.empty());
    QCOMPARE(twoDecimals(figure(outcome.outputs[2], "capacity")), "5.80");
    const command::Output& result = outcome.outputs[3];
    QCOMPARE(result.figures.size(), std::size_t(4));
    // Compared as numbers, not as text: the final output must repeat the very capacity of the step
    // before.
    QCOMPARE(figure(result, "capacity"), figure(outcome.outputs[2], "capacity"));
    QCOMPARE(twoDecimals(figure(result, "velocity")), "1.38");
    QCOMPARE(figure(result, "slope"), 0.02);
    QCOMPARE(figure(result, "fullness"), 0.5);
}

// Nothing is guarded: the general error text ends the command, what it wrote
// before stays.
void TestDrainage::commandFaultKeepsEarlierOutputs_data()
{
    QTest::addColumn<QString>("qmax");
    QTest::addColumn<QString>("fullness");
    QTest::addColumn<QStringList>("writtenFirst");
    QTest::addColumn<QString>("error");
    // The bad text is met before the design flow can be written, so the list stays empty.
    QTest::newRow("qmax of letters: nothing written") << "x" << "0.5" << QStringList{}
                                                      << "'x' is not a valid floating point value.";
    // The list does not even hold the emptying of Edw7, so the fault must come before the first
    // write to that box.
    QTest::newRow("fullness beyond full: the design flow kept")
        << "1.5" << "1.2" << QStringList{"Edw6 " + StartUpFlow} << "Invalid floating point operation.";
}

void TestDrainage::commandFaultKeepsEarlierOutputs()
{
    QFETCH(QString, qmax);
    QFETCH(QString, fullness);
    QFETCH(QStringList, writtenFirst);
    QFETCH(QString, error);
    DrainageInput input;
    input.largestDischarge = qmax.toStdString();
    input.fullness = fullness.toStdString();
    const command::Outcome outcome = DrainageCommand(input);
    QCOMPARE(written(outcome), writtenFirst);
    // An outcome can also stop with a message, so the kind of stop is checked as well as its text.
    QVERIFY(outcome.stoppedByError());
    QCOMPARE(QString::fromStdString(outcome.stop->text), error);
}

// While a selector names no item (the form chooses none), there is no pipe:
// the design flow alone is written, and the slope and fullness are not read.
void TestDrainage::commandWithoutAPipe_data()
{
    QTest::addColumn<int>("material");
    QTest::addColumn<int>("size");
    // Valid materials are 0 and 1 and valid sizes 0 to 5. The rows take -1, the index of a
    // selector with nothing chosen, and the first index past each list.
    QTest::newRow("no material") << -1 << 2;
    QTest::newRow("no size") << 0 << -1;
    QTest::newRow("material beyond the list") << 2 << 0;
    QTest::newRow("size beyond the list") << 1 << 6;
}

void TestDrainage::commandWithoutAPipe()
{
    QFETCH(int, material);
    QFETCH(int, size);
    // "not read" is no number, so reading either text would stop the command with an error; an
    // outcome without a stop shows that they were left alone.
    const command::Outcome outcome = DrainageCommand(pipeInput(material, size, "not read", "not read"));
    QVERIFY(!outcome.stop);
    QCOMPARE(written(outcome), QStringList{"Edw6 " + StartUpFlow});
}

void TestDrainage::sizePresets_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("presets");
    QTest::addColumn<double>("slope");
    QTest::addColumn<double>("fullness");
    QTest::newRow("DN50") << 0 << QStringList{"Edw4 0.035", "edw5 0.5"} << 0.035 << 0.5;
    QTest::newRow("DN125") << 3 << QStringList{"Edw4 0.015", "edw5 0.5"} << 0.015 << 0.5;
    QTest::newRow("DN150") << 4 << QStringList{"Edw4 0.010", "edw5 0.6"} << 0.010 << 0.6;
    QTest::newRow("DN200") << 5 << QStringList{"Edw4 0.008", "edw5 0.6"} << 0.008 << 0.6;
    // The zeros only fill the columns: with no presets expected the test returns before it
    // compares figures.
    QTest::newRow("nothing chosen") << -1 << QStringList{} << 0.0 << 0.0;
    QTest::newRow("beyond the list") << 6 << QStringList{} << 0.0 << 0.0;
}

void TestDrainage::sizePresets()
{
    QFETCH(int, size);
    QFETCH(QStringList, presets);
    QFETCH(double, slope);
    QFETCH(double, fullness);
    const command::Outcome outcome = DrainageSizePreset(size);
    QVERIFY(!outcome.stop);
    QCOMPARE(written(outcome), presets);
    // With nothing written there are no outputs to index below.
    if (presets.isEmpty()) return;
    QCOMPARE(figure(outcome.outputs[0], "slope"), slope);
    QCOMPARE(figure(outcome.outputs[1], "fullness"), fullness);
}

void TestDrainage::resultWrittenInThreeSteps()
{
    // Typed with an extra zero so that the last step shows the fullness as typed, not reformatted.
    page->edw5->setText("0.50");
    // The signal comes only when the text really changes. The box already holds the start-up
    // result, so emptying it first makes each of the three writes count.
    QSignalSpy writes(page->Edw7, &QLineEdit::textChanged);
    page->Button4->click();
    QVERIFY(services->boxes.empty());
    QCOMPARE(writes.size(), 3);
    QCOMPARE(writes[0][0].toString(), "");
    QCOMPARE(writes[1][0].toString(), "Q=5.80L/s  ");
    QCOMPARE(writes[2][0].toString(), "Q=5.80L/s  V=1.38m/s  h/D=0.50");
}

void TestDrainage::presetsAndCapacityOfEveryPipe_data()
{
    QTest::addColumn<int>("material");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("slope");
    QTest::addColumn<QString>("fullness");
    QTest::addColumn<QString>("result");

    // These lists are indexed by size and the results by material and then size. Slope and
    // fullness depend on the size alone, so both materials share them.
    const QStringList sizes{"DN50", "DN75", "DN100", "DN125", "DN150", "DN200"};
    const QStringList slopes{"0.035", "0.025", "0.020", "0.015", "0.010", "0.008"};
    const QStringList fullness{"0.5", "0.5", "0.5", "0.5", "0.6", "0.6"};
    const QStringList results[2] = {
        {"Q=0.88L/s  V=1.06", "Q=2.31L/s  V=1.19", "Q=5.80L/s  V=1.38", "Q=7.20L/s  V=1.30", "Q=15.31L/s  V=1.35",
         "Q=24.83L/s  V=1.40"},
        {"Q=0.80L/s  V=0.79", "Q=1.90L/s  V=0.86", "Q=3.65L/s  V=0.93", "Q=5.74L/s  V=0.93", "Q=10.23L/s  V=0.92",
         "Q=19.71L/s  V=1.00"}};
    const QStringList materials{"plastic", "cast iron"};
    for (int material = 0; material < 2; ++material) {
        for (int size = 0; size < 6; ++size) {
            QTest::addRow("%s %s", qPrintable(materials[material]), qPrintable(sizes[size]))
                << material << size << slopes[size] << fullness[size]
                << results[material][size] + "m/s  h/D=" + fullness[size];
        }
    }
}

void TestDrainage::presetsAndCapacityOfEveryPipe()
{
    QFETCH(int, material);
    QFETCH(int, size);
    QFETCH(QString, slope);
    QFETCH(QString, fullness);
    QFETCH(QString, result);

    // Filler that is not a number: if a pick failed to replace it, the comparisons below would
    // show it.
    page->Edw4->setText("typed");
    page->edw5->setText("typed");
    pickItem(page->Cbw1, material);
    pickItem(page->Cbw2, size);
    QCOMPARE(page->Edw4->text(), slope);
    QCOMPARE(page->edw5->text(), fullness);
    // Both picks are done and the old result still stands, so picking alone computes nothing.
    QCOMPARE(page->Edw7->text(), StartUpCapacity);

    QTest::mouseClick(page->Button4, Qt::LeftButton);
    QVERIFY(services->boxes.empty());
    QCOMPARE(page->Edw6->text(), StartUpFlow);
    QCOMPARE(page->Edw7->text(), result);
}

void TestDrainage::fullnessAndSlopeOfPlasticDN100_data()
{
    QTest::addColumn<QString>("slope");
    QTest::addColumn<QString>("fullness");
    QTest::addColumn<QString>("result");
    QTest::newRow("h/D 0.3") << "0.020" << "0.3" << "Q=2.27L/s  V=1.07m/s  h/D=0.3";
    QTest::newRow("h/D 0.75, above half full") << "0.020" << "0.75" << "Q=10.57L/s  V=1.56m/s  h/D=0.75";
    // Full bore has the velocity of the half-full pipe, 1.38, and twice its capacity, 11.60
    // against 5.80.
    QTest::newRow("h/D 1, full bore") << "0.020" << "1" << "Q=11.60L/s  V=1.38m/s  h/D=1";
    QTest::newRow("fullness echoed as typed") << "0.020" << "0.50" << "Q=5.80L/s  V=1.38m/s  h/D=0.50";
    // The blanks are accepted when the number is read and come back unchanged in the result.
    QTest::newRow("blanks and exponent echoed") << "0.020" << " 5e-1 " << "Q=5.80L/s  V=1.38m/s  h/D= 5e-1 ";
    // A slope of zero is a valid input with a zero result; a negative one is an error, as
    // faultsEndTheClick has it.
    QTest::newRow("level pipe carries nothing") << "0" << "0.5" << "Q=0.00L/s  V=0.00m/s  h/D=0.5";
}

void TestDrainage::fullnessAndSlopeOfPlasticDN100()
{
    QFETCH(QString, slope);
    QFETCH(QString, fullness);
    QFETCH(QString, result);
    page->Edw4->setText(slope);
    page->edw5->setText(fullness);
    page->Button4->click();
    QVERIFY(services->boxes.empty());
    QCOMPARE(page->Edw7->text(), result);
}

// Full and half full share the hydraulic radius D/4, so the velocity is the
// same and the capacity doubles: the two segment branches must meet there.
void TestDrainage::fullBoreIsTwiceHalfFull()
{
    for (int material = 0; material < DrainMaterials; ++material) {
        for (int size = 0; size < DrainSizes; ++size) {
            const command::Outcome half = DrainageCommand(pipeInput(material, size, "0.01", "0.5"));
            const command::Outcome full = DrainageCommand(pipeInput(material, size, "0.01", "1"));
            // Both outcomes must be complete before the results are looked up, because the
            // pointers from find are dereferenced at once.
            QVERIFY(!half.stop && !full.stop);
            const command::Output& halfResult = *half.find("Edw7");
            const command::Output& fullResult = *full.find("Edw7");
            // Names the failing pipe by its indices, such as 1/4, since one test function covers
            // all the pairs.
            const QByteArray where = QByteArray::number(material) + "/" + QByteArray::number(size);
            QVERIFY2(qAbs(figure(fullResult, "velocity") / figure(halfResult, "velocity") - 1) < 1e-14, where);
            QVERIFY2(qAbs(figure(fullResult, "capacity") / figure(halfResult, "capacity") - 2) < 1e-14, where);
        }
    }
}

void TestDrainage::faultsEndTheClick_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("flowShown");

    // The last column of each row tells how far the click got: false for inputs of the design
    // flow, true for the slope and fullness, which are read after the flow has been shown.
    const QString invalid = "Invalid floating point operation.";
    QTest::newRow("qmax not a number") << "Edw3" << "abc" << "'abc' is not a valid floating point value." << false;
    QTest::newRow("empty alpha") << "edw1" << "" << "'' is not a valid floating point value." << false;
    QTest::newRow("negative fixture units") << "edw2" << "-1" << invalid << false;
    // The typed number itself still fits a double, whose limit is about 1.8e308; the design flow
    // made from it does not.
    QTest::newRow("design flow beyond a double") << "edw1" << "1.7e308" << "Floating point overflow." << false;
    QTest::newRow("slope with a comma") << "Edw4" << "0,02" << "'0,02' is not a valid floating point value." << true;
    QTest::newRow("negative slope") << "Edw4" << "-0.02" << invalid << true;
    QTest::newRow("empty fullness") << "edw5" << "" << "'' is not a valid floating point value." << true;
    QTest::newRow("h/D 0") << "edw5" << "0" << invalid << true;
    QTest::newRow("h/D 1.2") << "edw5" << "1.2" << invalid << true;
    QTest::newRow("h/D -0.1") << "edw5" << "-0.1" << invalid << true;
}

void TestDrainage::faultsEndTheClick()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, error);
    QFETCH(bool, flowShown);

    page->edw2->setText("100");  // a design flow of 3.30 L/s, so a new one shows
    // Set after the 100 above, so the row that puts -1 into edw2 is not overwritten. The box is
    // found by object name, which the row must spell exactly.
    page->findChild<QLineEdit*>(box)->setText(text);
    page->Button4->click();
    QCOMPARE(services->errorTexts(), QStringList{error});
    QCOMPARE(services->boxes.size(), std::size_t(1));
    // A new flow of 3.30, from 0.18 times 10 plus 1.5, appears only when the fault lies in the
    // pipe's inputs. The old capacity stays in either case, as the box is not emptied before a
    // fault.
    QCOMPARE(page->Edw6->text(), flowShown ? "Q=3.30L/s" : StartUpFlow);
    QCOMPARE(page->Edw7->text(), StartUpCapacity);
}

void TestDrainage::onlyASizePickPresets()
{
    page->Edw4->setText("0.1");
    page->edw5->setText("0.7");
    // A pick by the user, but of the material, which must leave slope and fullness alone.
    pickItem(page->Cbw1, 1);
    QCOMPARE(page->Edw4->text(), "0.1");
    QCOMPARE(page->edw5->text(), "0.7");

    // The size now changes from code, not by a user's pick, and must preset nothing either.
    page->Cbw2->setCurrentIndex(4);
    QCOMPARE(page->Edw4->text(), "0.1");
    QCOMPARE(page->edw5->text(), "0.7");

    pickItem(page->Cbw2, 3);
    QCOMPARE(page->Edw4->text(), "0.015");
    QCOMPARE(page->edw5->text(), "0.5");
    pickItem(page->Cbw2, 4);
    QCOMPARE(page->Edw4->text(), "0.010");
    QCOMPARE(page->edw5->text(), "0.6");

    // Nothing is recomputed until the button is pressed.
    QCOMPARE(page->Edw6->text(), StartUpFlow);
    QCOMPARE(page->Edw7->text(), StartUpCapacity);
    QVERIFY(services->boxes.empty());
}

// The form selects no material or size; a click before the main window has
// chosen them shows the design flow and leaves the pipe result alone.
void TestDrainage::clickBeforeAnyPipeIsChosen()
{
    ScriptedServices own;
    DrainagePage alone(own);
    QCOMPARE(alone.Cbw1->currentIndex(), -1);
    QCOMPARE(alone.Cbw2->currentIndex(), -1);
    alone.Button4->click();
    // Called directly with no size chosen: it must neither raise a box nor alter the slope and
    // fullness.
    alone.Cbw2Change();
    QVERIFY(own.boxes.empty());
    QCOMPARE(alone.Edw6->text(), StartUpFlow);
    QCOMPARE(alone.Edw7->text(), "");
    QCOMPARE(alone.Edw4->text(), "0.020");
    QCOMPARE(alone.edw5->text(), "0.5");
}

// The page's start-up defaults choose the pipe without presetting its slope
// and fullness, and set no calculation going.
void TestDrainage::pageAloneWithStartupDefaults()
{
    ScriptedServices own;
    DrainagePage alone(own);
    alone.Edw4->setText("0.030");
    alone.setStartupDefaults();
    QCOMPARE(alone.Cbw1->currentText(), "塑料管");
    QCOMPARE(alone.Cbw2->currentText(), "DN100");
    QCOMPARE(alone.Edw4->text(), "0.030");
    QCOMPARE(alone.edw5->text(), "0.5");
    QCOMPARE(alone.Edw6->text(), "");
    // The handler returns true when it ran to its end and false when an error box ended it, as the
    // call with a fullness of 0 shows.
    QVERIFY(alone.Button4Click());
    QVERIFY(own.boxes.empty());
    QCOMPARE(alone.Edw7->text(), "Q=7.10L/s  V=1.68m/s  h/D=0.5");

    alone.edw5->setText("0");
    QVERIFY(!alone.Button4Click());
    QCOMPARE(own.errorTexts(), QStringList{"Invalid floating point operation."});
    // Called directly, the handler presets for the size already chosen, so DN100 replaces the
    // typed 0.030 with 0.020.
    QVERIFY(alone.Cbw2Change());
    QCOMPARE(alone.Edw4->text(), "0.020");
}

void TestDrainage::tabOrder()
{
    QStringList order;
    QWidget* widget = page->Button4;
    do {
        // The focus chain runs through the whole window, so widgets outside this page and those
        // Tab does not stop at are left out.
        if (widget->focusPolicy() & Qt::TabFocus && page->isAncestorOf(widget)) order << widget->objectName();
        // The chain is a ring, so starting from Button4 the walk comes back to it and ends.
        widget = widget->nextInFocusChain();
    } while (widget != page->Button4);
    QCOMPARE(order, (QStringList{"Button4", "edw1", "edw2", "Edw3", "Cbw2", "Edw4", "edw5", "Cbw1", "Edw6", "Edw7",
                                 "Memo3"}));
}

void TestDrainage::fixtureTableLinesUp()
{
    // The comparisons below are in pixels and mean something only with the real typeface.
    HC_SKIP_WITHOUT_REAL_FONTS();
    const QStringList lines = form::memoLines(page->Memo3);
    QCOMPARE(lines.size(), 27);
    QCOMPARE(lines[0], "卫生器具排水的流量、当量");
    QCOMPARE(lines[1], "");
    QCOMPARE(lines[9], "淋浴器               0.15     0.45 ");
    QCOMPARE(lines[15], "小便器  ");
    QCOMPARE(lines[26], "  ");
    QVERIFY(page->Memo3->isReadOnly());

    // In the memo's face a Chinese character takes two ASCII widths, so the
    // heading's unit column and every row's figures start at the same pixel.
    const QFontMetricsF metrics(page->Memo3->font());
    const QList<qreal> heading = columnStarts(lines[2], metrics);
    // Two starts, one for the flow column and one for the unit column; the name column at the left
    // edge is not counted.
    QCOMPARE(heading.size(), 2);
    qreal widest = 0;
    for (int line = 3; line < 26; ++line) {
        // Measured before group headings are skipped, so that their width counts too.
        widest = qMax(widest, metrics.horizontalAdvance(lines[line]));
        const QList<qreal> starts = columnStarts(lines[line], metrics);
        if (starts.isEmpty()) continue;  // a group heading such as 大便器
        QCOMPARE(starts.size(), 2);
        QCOMPARE(starts[1], heading[1]);
        // The first figure column is held against the first row, not the heading, so that row must
        // itself contain figures.
        QCOMPARE(starts[0], columnStarts(lines[3], metrics)[0]);
    }
    QVERIFY(widest > 0);
    // The viewport has its final width once the window has been laid out.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The document keeps its margin on both sides of the text, hence twice.
    QVERIFY2(widest + 2 * page->Memo3->document()->documentMargin() <= page->Memo3->viewport()->width(),
             "a line runs beyond the memo");
}

// Supplies a main with a Qt application object, which the widgets need. The class is declared in
// this source file, so its moc output has to be included here as well.
QTEST_MAIN(TestDrainage)
#include "tst_drainage.moc"
