/*
 * Tests the storm page at two levels: through the window's boxes, buttons, memo and grid, and
 * through StormRainfallCommand and StormSewerCommand called directly with text inputs. Both levels
 * compare against the same expected texts, so a changed figure shows up in the page tests and in
 * the command tests. Each window test starts from a freshly built and activated form whose memo
 * and table are already filled, then types into boxes, presses a button and reads back the
 * controls and the message boxes recorded by the scripted services. Rejected input must leave the
 * start-up contents in place and raise exactly one box.
 */
#include "storm/storm_command.h"
#include "storm/storm_page.h"

#include "app/Unit1.h"
#include "ui/form_builder.h"
#include "numeric/number_text.h"
#include "tests/support/platform_fonts.h"
#include "tests/support/scripted_services.h"

#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using BoxTexts = QMap<QString, QString>;

namespace {

// The memo for the default inputs, used as the start-up state, as the result of a default
// calculation and as the text that must survive a rejected one. The first four values are padded
// to five characters, hence the blank in "= 1.00"; intensity and flow carry no padding.
const QStringList StartUpLines{
    "计算结果:",
    " 设计降雨历时t=10.00分钟",
    " 设计降雨重现期P= 1.00年",
    " 设计汇水面积F= 1.00(ha)",
    " 设计径流系数ψ= 0.50",
    " 设计降雨强度q=352.36(L/s.ha)",
    " 设计雨水流量Q=176.18(L/s)",
};

// One entry per pipe size, from 300 mm at index 0 to 1000 mm at index 7, for a slope of 3. Grid
// column c therefore matches index c - 1, because column 0 holds the row headings.
const QStringList Slope3Capacities{"52.97", "114.07", "206.82", "336.31", "507.30", "724.28", "991.55", "1313.21"};
const QStringList Slope3Velocities{"0.75", "0.91", "1.05", "1.19", "1.32", "1.44", "1.56", "1.67"};

// The values are inserted as given, so callers must pass t, P, F and psi already padded to five
// characters, such as " 2.00"; without the leading blank the comparison with the memo fails.
QStringList resultLines(const QString& t, const QString& P, const QString& F, const QString& psi, const QString& q,
                        const QString& Q)
{
    return {"计算结果:",
            " 设计降雨历时t=" + t + "分钟",
            " 设计降雨重现期P=" + P + "年",
            " 设计汇水面积F=" + F + "(ha)",
            " 设计径流系数ψ=" + psi,
            " 设计降雨强度q=" + q + "(L/s.ha)",
            " 设计雨水流量Q=" + Q + "(L/s)"};
}

// Reads the eight pipe columns and leaves out the heading column 0. The cell helper takes the
// column before the row, the reverse of QTableWidget's own order.
QStringList gridRow(const QTableWidget* grid, int row)
{
    QStringList cells;
    for (int column = 1; column <= 8; ++column) cells << form::cellText(grid, column, row);
    return cells;
}

// The commands hand out UTF-8 in std::string, while the expected texts are QString. Converting
// here lets QCOMPARE compare, and print, the Chinese texts as characters.
QString shown(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

QStringList shownLines(const command::Output& memo)
{
    QStringList lines;
    for (const std::string& line : memo.lines) lines << shown(line);
    return lines;
}

QStringList figureNames(const command::Output& output)
{
    QStringList names;
    for (const command::Figure& figure : output.figures) names << shown(figure.name);
    return names;
}

}  // namespace

// Qt Test finds the private slots by name and feeds each test from the slot of the same name
// ending in _data. It runs init and cleanup around every data row, so one row's typed texts cannot
// leak into the next.
class TestStorm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startUpFillsMemoAndTable();
    void startUpDefaultsAreTheCommandsDefaults();
    void controlsAtTheirPlaces_data();
    void controlsAtTheirPlaces();
    void tabOrder();
    void gridTakesTheFocusByTabInItsPlace();
    void memoScrollsToItsLastLine();

    void designFlow_data();
    void designFlow();
    void rejectedInputsKeepTheMemo_data();
    void rejectedInputsKeepTheMemo();
    void faultsReachTheGeneralErrorReport_data();
    void faultsReachTheGeneralErrorReport();
    void rainfallFaultKinds_data();
    void rainfallFaultKinds();
    void secondPressReplacesTheLines();

    void rainfallCommandWritesTheMemoWithItsFigures();
    void commandsReadWithTheRegionalSeparator();
    void rainfallCommandStopsByMessageWritingNothing();
    void rainfallCommandStopsByErrorWritingNothing();
    void sewerCommandWritesEachColumnWithItsFigures();
    void sewerCommandStopsByMessageWritingNothing();

    void sewerTable_data();
    void sewerTable();
    void rejectedSlopesKeepTheTable_data();
    void rejectedSlopesKeepTheTable();

private:
    void setBoxes(const BoxTexts& texts);

    // The window is built on a raw pointer to the services, so the services must be created first
    // and destroyed last. Declaring them first gives that order on implicit destruction too. The
    // page pointer is borrowed from the window and is valid only between init and cleanup.
    std::unique_ptr<ScriptedServices> services;
    std::unique_ptr<TForm1> window;
    StormPage* page = nullptr;
};

// The figures below are typed with "." as the decimal separator.
void TestStorm::initTestCase()
{
    // Set once before any window exists, so that the regional settings of the machine running the
    // tests do not decide how texts such as "5.838" are read. The row that expects "0,5" to be
    // refused counts on this as well.
    QLocale::setDefault(QLocale::c());
}

void TestStorm::init()
{
    // After these steps the memo and table show the results for the default inputs, which the
    // rejection tests rely on as their starting contents. Clearing the services afterwards lets
    // each test count only the boxes raised by its own actions.
    services = std::make_unique<ScriptedServices>();
    window = std::make_unique<TForm1>(services.get());
    window->FormActivate();
    services->clear();
    page = window->TabSheet5;
}

void TestStorm::cleanup()
{
    // The window goes first because it was given a pointer to the services.
    window.reset();
    services.reset();
}

// Keys are object names of line edits on the page, and boxes not named keep their start-up texts.
// A wrong name is reported with the name itself; the failed check returns from this helper only,
// not from the calling test.
void TestStorm::setBoxes(const BoxTexts& texts)
{
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        auto* box = page->findChild<QLineEdit*>(it.key());
        QVERIFY2(box, qPrintable(it.key()));
        box->setText(it.value());
    }
}

void TestStorm::startUpFillsMemoAndTable()
{
    QCOMPARE(form::memoLines(page->Memo2), StartUpLines);
    QCOMPARE(form::cellText(page->StringGrid2, 0, 0), "管径(mm)");
    QCOMPARE(form::cellText(page->StringGrid2, 8, 0), "1000");
    QCOMPARE(gridRow(page->StringGrid2, 1), Slope3Capacities);
    QCOMPARE(gridRow(page->StringGrid2, 2), Slope3Velocities);
}

// The boxes start with the texts the commands take by default, and the
// page writes its own grid headings: hydrocalc and the window agree.
void TestStorm::startUpDefaultsAreTheCommandsDefaults()
{
    // A page built without the main window shows which contents the page supplies itself. The
    // services are declared before the page that refers to them, so they outlive it.
    ScriptedServices pageServices;
    StormPage alone(pageServices);
    // The heading is still empty after construction, which proves that the headings seen below
    // come from setStartupDefaults.
    QCOMPARE(form::cellText(alone.StringGrid2, 0, 0), QString());
    alone.setStartupDefaults();
    QCOMPARE(form::cellText(alone.StringGrid2, 0, 0), "管径(mm)");
    QCOMPARE(form::cellText(alone.StringGrid2, 0, 1), "流量(l/s)");
    QCOMPARE(form::cellText(alone.StringGrid2, 0, 2), "流速(m/s)");
    QCOMPARE(gridRow(alone.StringGrid2, 0), (QStringList{"300", "400", "500", "600", "700", "800", "900", "1000"}));
    // Setting the defaults writes headings and input texts but runs no calculation, so both the
    // capacity row and the memo stay empty and no box is raised.
    QCOMPARE(gridRow(alone.StringGrid2, 1), QStringList(8, QString()));  // nothing computed
    QVERIFY(form::memoLines(alone.Memo2).isEmpty());
    QVERIFY(pageServices.boxes.empty());

    const storm::StormRainfallInput rainfall;
    const QStringList typed{shown(rainfall.A1), shown(rainfall.C), shown(rainfall.b), shown(rainfall.n),
                            shown(rainfall.t),  shown(rainfall.P), shown(rainfall.F), shown(rainfall.psi)};
    QCOMPARE(typed, (QStringList{alone.Edy1->text(), alone.Edy2->text(), alone.Edy3->text(), alone.Edy4->text(),
                                 alone.Edy5->text(), alone.Edy6->text(), alone.Edy7->text(), alone.Edy8->text()}));
    // Compares the texts, not their numbers: the area must read "1.0" and the return period "1".
    // Together with the check above, this catches a default changed in the page, in the command or
    // in both.
    QCOMPARE(typed, (QStringList{"5.838", "0.745", "0", "0.442", "10", "1", "1.0", "0.5"}));
    QCOMPARE(alone.Edy9->text(), shown(storm::StormSewerInput{}.slope));
    QCOMPARE(alone.Edy9->text(), "3");
}

void TestStorm::controlsAtTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");

    // Each rectangle is x, y, width and height relative to the control's own parent, which is why
    // the positions start again near zero for the controls of the lower group. For labels only x
    // and y are compared; their sizes here have no effect.
    const QList<std::pair<const char*, QRect>> controls{
        {"GroupBox2", {0, 0, 609, 189}},   {"GroupBox7", {0, 189, 609, 138}}, {"Lby1", {36, 28, 16, 13}},
        {"Edy1", {64, 24, 50, 21}},        {"Lby2", {36, 57, 10, 13}},        {"Edy2", {64, 53, 50, 21}},
        {"Lby3", {36, 87, 9, 13}},         {"Edy3", {64, 83, 50, 21}},        {"Lby4", {36, 117, 9, 13}},
        {"Edy4", {64, 113, 50, 21}},       {"Lby5", {144, 28, 80, 13}},       {"Edy5", {229, 24, 50, 21}},
        {"Lby6", {144, 57, 60, 13}},       {"Edy6", {229, 53, 50, 21}},       {"Lby7", {144, 87, 73, 13}},
        {"Edy7", {229, 83, 50, 21}},       {"Lby8", {144, 117, 77, 13}},      {"Edy8", {229, 113, 50, 21}},
        {"Button3", {40, 150, 241, 25}},   {"Label16", {304, 16, 55, 13}},    {"Lby9", {24, 22, 83, 13}},
        {"Edy9", {112, 17, 57, 21}},       {"Button5", {200, 16, 129, 25}},   {"StringGrid2", {26, 56, 552, 66}},
    };
    for (const auto& [name, geometry] : controls) QTest::newRow(name) << QString(name) << geometry;
}

// Labels grow to their text from their given corner; the other controls
// keep their given rectangles.
void TestStorm::controlsAtTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    const auto* control = page->findChild<QWidget*>(name);
    QVERIFY(control);
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        QCOMPARE(label->pos(), geometry.topLeft());
        // A label's width depends on the font in use, so the test asks only that the text fits and
        // does not demand an exact width.
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
    } else {
        QCOMPARE(control->geometry(), geometry);
    }
}

// The grid has its place between the slope box and its button.
void TestStorm::tabOrder()
{
    const QList<QWidget*> expected{page->Memo2, page->Edy5, page->Edy6, page->Button3,     page->Edy1,
                                   page->Edy2,  page->Edy3, page->Edy4, page->Edy7,        page->Edy8,
                                   page->Edy9,  page->StringGrid2,       page->Button5};
    QList<QWidget*> chain;
    QWidget* widget = page->Memo2;
    // The focus chain is a ring through the whole window, so the walk ends when it returns to the
    // memo. The test stands at the end because the starting widget is also the stopping one.
    // Widgets outside the page, and those that Tab skips, are passed over without being recorded.
    do {
        if (page->isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus)) chain << widget;
        widget = widget->nextInFocusChain();
    } while (widget != page->Memo2);
    QCOMPARE(chain, expected);
}

// Tab reaches the grid from the slope box, shows the focus on its current
// cell, and leaves it for the button rather than walking its cells; the
// keyboard edits no cell.
void TestStorm::gridTakesTheFocusByTabInItsPlace()
{
    // Keyboard focus requires a visible, active window with the storm tab in front, so the test
    // waits for activation before it sends any key. The picture of the grid is taken before focus
    // moves there, as the reference for the visible focus mark.
    window->show();
    window->PageControl1->setCurrentIndex(4);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTableWidget* grid = page->StringGrid2;
    const QImage unfocused = grid->grab().toImage();

    page->Edy9->setFocus();
    QTest::keyClick(page->Edy9, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), grid);
    QVERIFY(grid->currentIndex().isValid());
    QVERIFY(grid->grab().toImage() != unfocused);

    // The digit, F2 and Delete are the usual ways to start editing or to empty a cell. The text is
    // noted first so that it can be compared afterwards, and focus must remain on the grid because
    // an opened editor would take it.
    const QString cell = form::cellText(grid, grid->currentColumn(), grid->currentRow());
    QTest::keyClick(grid, Qt::Key_5);
    QTest::keyClick(grid, Qt::Key_F2);
    QTest::keyClick(grid, Qt::Key_Delete);
    QVERIFY(!grid->isPersistentEditorOpen(grid->currentItem()));
    QCOMPARE(QApplication::focusWidget(), grid);
    QCOMPARE(form::cellText(grid, grid->currentColumn(), grid->currentRow()), cell);

    QTest::keyClick(grid, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), page->Button5);
    QTest::keyClick(page->Button5, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), grid);
}

// The seven lines in the 14-pixel face are taller than the memo: it shows
// a scroll bar that reaches the last line, and every line is seen whole.
void TestStorm::memoScrollsToItsLastLine()
{
    HC_SKIP_WITHOUT_REAL_FONTS();
    QCOMPARE(page->Memo2->geometry(), QRect(320, 36, 273, 136));
    QCOMPARE(QFontInfo(page->Memo2->font()).pixelSize(), 14);
    QVERIFY(page->Memo2->isReadOnly());

    window->show();
    window->PageControl1->setCurrentIndex(4);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // All seven lines, the storm flow included, show without scrolling.
    QCOMPARE(page->Memo2->verticalScrollBar()->maximum(), 0);
    QCOMPARE(page->Memo2->horizontalScrollBar()->maximum(), 0);
    // cursorRect gives its rectangle in viewport coordinates, so a cursor placed at the end of the
    // document lies wholly inside the viewport rectangle only if the last line is in full view.
    QTextCursor end(page->Memo2->document());
    end.movePosition(QTextCursor::End);
    QVERIFY(page->Memo2->viewport()->rect().contains(page->Memo2->cursorRect(end)));
}

void TestStorm::designFlow_data()
{
    QTest::addColumn<BoxTexts>("boxes");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("defaults") << BoxTexts{} << StartUpLines;
    QTest::newRow("P = 2") << BoxTexts{{"Edy6", "2"}}
                           << resultLines("10.00", " 2.00", " 1.00", " 0.50", "431.38", "215.69");
    QTest::newRow("P = 5") << BoxTexts{{"Edy6", "5"}}
                           << resultLines("10.00", " 5.00", " 1.00", " 0.50", "535.84", "267.92");
    QTest::newRow("P = 0.5") << BoxTexts{{"Edy6", "0.5"}}
                             << resultLines("10.00", " 0.50", " 1.00", " 0.50", "273.33", "136.67");
    QTest::newRow("t = 5") << BoxTexts{{"Edy5", "5"}}
                           << resultLines(" 5.00", " 1.00", " 1.00", " 0.50", "478.67", "239.33");
    // Only the sum t + b enters the intensity: -5 + 10 gives 5, so the result equals that of the
    // row with t = 5. A negative duration is accepted as long as the sum is positive.
    QTest::newRow("t = -5, b = 10") << BoxTexts{{"Edy5", "-5"}, {"Edy3", "10"}}
                                    << resultLines("-5.00", " 1.00", " 1.00", " 0.50", "478.67", "239.33");
    QTest::newRow("b = 5") << BoxTexts{{"Edy3", "5"}}
                           << resultLines("10.00", " 1.00", " 1.00", " 0.50", "294.54", "147.27");
    // With the base-10 logarithm of P the factor is 1 + 0.745 * (-2) = -0.49, and 352.36 * -0.49
    // gives -172.65. A negative intensity is displayed like any other result, with no message.
    QTest::newRow("P = 0.01, negative intensity")
        << BoxTexts{{"Edy6", "0.01"}} << resultLines("10.00", " 0.01", " 1.00", " 0.50", "-172.65", "-86.33");
    // The flow is intensity times area times runoff, taken from the unrounded intensity: the
    // displayed 352.36 * 2.5 * 0.9 would give 792.81, while the expected text is 792.80.
    QTest::newRow("F = 2.5, psi = 0.9") << BoxTexts{{"Edy7", "2.5"}, {"Edy8", "0.9"}}
                                        << resultLines("10.00", " 1.00", " 2.50", " 0.90", "352.36", "792.80");
    // C is refused only at zero and n likewise, so negative values calculate. With P = 10 the
    // factor becomes 1 - 0.745 = 0.255, and the negative exponent makes the duration term multiply
    // where it otherwise divides.
    QTest::newRow("negative C and n pass") << BoxTexts{{"Edy2", "-0.745"}, {"Edy4", "-0.442"}, {"Edy6", "10"}}
                                           << resultLines("10.00", "10.00", " 1.00", " 0.50", "687.89", "343.95");
    QTest::newRow("blanks around the numbers") << BoxTexts{{"Edy1", " 5.838 "}, {"Edy5", "1e1"}} << StartUpLines;
    // The duration term is 1e10 to the power 40, or 1e400, which no double can hold; the row
    // expects zeros and no error. It also shows that a value wider than its five places is printed
    // in full.
    QTest::newRow("an intensity too small for a double shows as zero")
        << BoxTexts{{"Edy5", "1e10"}, {"Edy4", "40"}}
        << resultLines("10000000000.00", " 1.00", " 1.00", " 0.50", "0.00", "0.00");
}

void TestStorm::designFlow()
{
    QFETCH(BoxTexts, boxes);
    QFETCH(QStringList, lines);
    // Emptying the memo first makes sure the lines come from this press. Otherwise the rows that
    // expect the start-up lines would pass even if the button did nothing.
    page->Memo2->clear();
    setBoxes(boxes);
    page->Button3->click();
    QCOMPARE(services->boxes.size(), 0u);
    QCOMPARE(form::memoLines(page->Memo2), lines);
}

void TestStorm::rejectedInputsKeepTheMemo_data()
{
    QTest::addColumn<BoxTexts>("boxes");
    QTest::addColumn<QString>("message");

    QTest::newRow("A1 = 0") << BoxTexts{{"Edy1", "0"}} << "A1不能小于等于0";
    // Rows with two bad values fix the order of the checks, since only the first failure is
    // reported: A1 before C, n before t, t before P, and F before psi.
    QTest::newRow("A1 = 0 and C = 0: the A1 check comes first") << BoxTexts{{"Edy1", "0"}, {"Edy2", "0"}}
                                                                << "A1不能小于等于0";
    QTest::newRow("A1 < 0") << BoxTexts{{"Edy1", "-5.838"}} << "A1不能小于等于0";
    QTest::newRow("C = 0") << BoxTexts{{"Edy2", "0"}} << "C不能等于0";
    QTest::newRow("n = 0 before t = 0") << BoxTexts{{"Edy4", "0"}, {"Edy5", "0"}} << "n不能等于0";
    QTest::newRow("t = 0 before P = 0") << BoxTexts{{"Edy5", "0"}, {"Edy6", "0"}} << "降雨历时不能等于0";
    // Negative zero compares equal to zero, so it is refused, although a duration of -5 passes
    // this check.
    QTest::newRow("t = -0") << BoxTexts{{"Edy5", "-0"}} << "降雨历时不能等于0";
    QTest::newRow("P = -1") << BoxTexts{{"Edy6", "-1"}} << "重现期不能小于等于0";
    QTest::newRow("P = 0") << BoxTexts{{"Edy6", "0"}} << "重现期不能小于等于0";
    QTest::newRow("F = 0 before psi = 0") << BoxTexts{{"Edy7", "0"}, {"Edy8", "0"}} << "流域面积小能小于等于0";
    QTest::newRow("psi = -0.5") << BoxTexts{{"Edy8", "-0.5"}} << "径流系数小能小于等于0";
    // All boxes are read before any value is checked: an unreadable b wins over A1 = 0, even
    // though A1 is the earlier box.
    QTest::newRow("bad b is read before the A1 check") << BoxTexts{{"Edy1", "0"}, {"Edy3", "abc"}} << "错了吧";
    QTest::newRow("empty A1") << BoxTexts{{"Edy1", ""}} << "错了吧";
    QTest::newRow("comma in psi") << BoxTexts{{"Edy8", "0,5"}} << "错了吧";
    // The largest double is about 1.8e308, so 1e309 is treated as unreadable text and gets the
    // same message as a word or an empty box.
    QTest::newRow("F beyond the double range") << BoxTexts{{"Edy7", "1e309"}} << "错了吧";
}

void TestStorm::rejectedInputsKeepTheMemo()
{
    QFETCH(BoxTexts, boxes);
    QFETCH(QString, message);
    setBoxes(boxes);
    page->Button3->click();
    QCOMPARE(services->informationTexts(), QStringList{message});
    QCOMPARE(services->boxes.size(), 1u);
    QCOMPARE(form::memoLines(page->Memo2), StartUpLines);
}

void TestStorm::faultsReachTheGeneralErrorReport_data()
{
    QTest::addColumn<BoxTexts>("boxes");
    QTest::addColumn<QString>("error");

    // Both values pass their own checks; the fault arises only in the sum. Here 10 + (-10) = 0
    // ends in a division by zero, while in the next row -5 raised to 0.442 has no real result.
    QTest::newRow("t + b = 0") << BoxTexts{{"Edy5", "10"}, {"Edy3", "-10"}} << "Floating point division by zero.";
    QTest::newRow("t + b < 0") << BoxTexts{{"Edy5", "-5"}, {"Edy3", "0"}} << "Invalid floating point operation.";
}

void TestStorm::faultsReachTheGeneralErrorReport()
{
    QFETCH(BoxTexts, boxes);
    QFETCH(QString, error);
    setBoxes(boxes);
    page->Button3->click();
    // Calculation faults are looked up among the error texts and input refusals among the
    // information texts. The count of one box ensures that a fault is not reported a second time
    // as a refusal.
    QCOMPARE(services->errorTexts(), QStringList{error});
    QCOMPARE(services->boxes.size(), 1u);
    QCOMPARE(form::memoLines(page->Memo2), StartUpLines);
}

void TestStorm::rainfallFaultKinds_data()
{
    QTest::addColumn<BoxTexts>("boxes");
    QTest::addColumn<QString>("error");

    const QString invalid = "Invalid floating point operation.";
    const QString division = "Floating point division by zero.";
    const QString overflow = "Floating point overflow.";
    QTest::newRow("t + b = 0") << BoxTexts{{"b", "-10"}} << division;
    QTest::newRow("b < -t") << BoxTexts{{"b", "-20"}} << invalid;
    // A whole exponent would give a finite result, (-5) to the power 1, yet a negative base is
    // still expected to be reported as an invalid operation.
    QTest::newRow("negative t, b = 0, whole n") << BoxTexts{{"t", "-5"}, {"n", "1"}} << invalid;
    // 1e-300 to the power 20 underflows to zero and then stands in the divisor. With the exponent
    // -20 in the next row, the same base grows beyond the double range, which is reported as an
    // overflow.
    QTest::newRow("duration term vanishes") << BoxTexts{{"t", "1e-300"}, {"n", "20"}} << division;
    QTest::newRow("duration term beyond range") << BoxTexts{{"t", "1e-300"}, {"n", "-20"}} << overflow;
    QTest::newRow("q beyond double") << BoxTexts{{"A1", "1e307"}} << overflow;
    QTest::newRow("Q beyond double") << BoxTexts{{"F", "1e307"}} << overflow;
}

// Each fault of the calculation stops the command with its general error
// text; the memo is written only at the end, so nothing was written before.
void TestStorm::rainfallFaultKinds()
{
    QFETCH(BoxTexts, boxes);
    QFETCH(QString, error);
    storm::StormRainfallInput input;
    // Maps the row's keys to the input's own strings. A row that uses another key, such as "P",
    // needs an entry here first, because a missing key yields a null pointer that the loop below
    // dereferences.
    const QMap<QString, std::string*> fields{{"A1", &input.A1}, {"b", &input.b}, {"n", &input.n},
                                             {"t", &input.t},   {"F", &input.F}};
    for (auto it = boxes.begin(); it != boxes.end(); ++it) *fields.value(it.key()) = it.value().toStdString();
    const command::Outcome outcome = storm::StormRainfallCommand(input);
    QVERIFY(outcome.stoppedByError());
    QCOMPARE(shown(outcome.stop->text), error);
    QVERIFY(outcome.outputs.empty());
}

// The memo already holds seven lines from start-up; after two more presses it must still hold
// seven, so each run replaces the text and does not append to it.
void TestStorm::secondPressReplacesTheLines()
{
    page->Button3->click();
    page->Button3->click();
    QCOMPARE(form::memoLines(page->Memo2), StartUpLines);
}

void TestStorm::rainfallCommandWritesTheMemoWithItsFigures()
{
    const command::Outcome outcome = storm::StormRainfallCommand(storm::StormRainfallInput{});
    QVERIFY(!outcome.stop);
    QCOMPARE(outcome.outputs.size(), std::size_t{1});
    const command::Output& memo = outcome.outputs.front();
    QCOMPARE(memo.kind, command::Output::Kind::Lines);
    QCOMPARE(memo.control, std::string("Memo2"));
    QCOMPARE(shownLines(memo), StartUpLines);
    QCOMPARE(figureNames(memo), (QStringList{"duration", "returnPeriod", "area", "runoff", "intensity", "flow"}));
    QCOMPARE(memo.figures[0].value, 10.0);
    QCOMPARE(memo.figures[1].value, 1.0);
    QCOMPARE(memo.figures[2].value, 1.0);
    QCOMPARE(memo.figures[3].value, 0.5);
    // Each figure is the value its line shows: the line holds its text.
    for (std::size_t i = 0; i < memo.figures.size(); ++i) {
        const int width = i < 4 ? 5 : 1;
        const QString text = shown(numeric::fixedText(memo.figures[i].value, width, 2));
        QVERIFY2(StartUpLines[qsizetype(i) + 1].contains("=" + text), qPrintable(text));
    }
}

void TestStorm::commandsReadWithTheRegionalSeparator()
{
    storm::StormRainfallInput rainfall;
    // Each default that contains a point has to be retyped with a comma; b, t and P are whole
    // numbers and read the same either way. Putting a single point back is then enough to have the
    // whole input refused.
    rainfall.decimalSeparator = ",";
    rainfall.A1 = "5,838";
    rainfall.C = "0,745";
    rainfall.n = "0,442";
    rainfall.F = "1,0";
    rainfall.psi = "0,5";
    QCOMPARE(shownLines(*storm::StormRainfallCommand(rainfall).find("Memo2")), StartUpLines);
    rainfall.psi = "0.5";
    const command::Outcome refused = storm::StormRainfallCommand(rainfall);
    QVERIFY(refused.stoppedByMessage());
    QCOMPARE(shown(refused.stop->text), "错了吧");

    storm::StormSewerInput sewer;
    sewer.decimalSeparator = ",";
    sewer.slope = "3,0";
    QCOMPARE(shown(storm::StormSewerCommand(sewer).find("StringGrid2", 8, 1)->text), "1313.21");
    sewer.slope = "3.0";
    QCOMPARE(shown(storm::StormSewerCommand(sewer).stop->text), "错了吧");
}

// A bad box or a failed check stops before anything is written.
void TestStorm::rainfallCommandStopsByMessageWritingNothing()
{
    storm::StormRainfallInput input;
    input.P = "-1";
    const command::Outcome outcome = storm::StormRainfallCommand(input);
    QVERIFY(outcome.stoppedByMessage());
    QCOMPARE(shown(outcome.stop->text), "重现期不能小于等于0");
    QVERIFY(outcome.outputs.empty());
}

void TestStorm::rainfallCommandStopsByErrorWritingNothing()
{
    storm::StormRainfallInput input;
    input.t = "10";
    input.b = "-10";
    const command::Outcome outcome = storm::StormRainfallCommand(input);
    QVERIFY(outcome.stoppedByError());
    QCOMPARE(shown(outcome.stop->text), "Floating point division by zero.");
    QVERIFY(outcome.outputs.empty());
}

// Column by column from 300 mm: the capacity in row 1, then the velocity in
// row 2, each with its diameter.
void TestStorm::sewerCommandWritesEachColumnWithItsFigures()
{
    const command::Outcome outcome = storm::StormSewerCommand(storm::StormSewerInput{});
    QVERIFY(!outcome.stop);
    QCOMPARE(outcome.outputs.size(), std::size_t{16});
    for (int column = 1; column <= 8; ++column) {
        // The outputs alternate between capacity and velocity, so column c takes indexes 2(c - 1)
        // and the one after it. Column 3, for example, uses 4 and 5, and its diameter is 200 + 100
        // * 3 = 500 mm.
        const command::Output& capacity = outcome.outputs[std::size_t(2 * (column - 1))];
        const command::Output& velocity = outcome.outputs[std::size_t(2 * (column - 1) + 1)];
        for (const command::Output* cell : {&capacity, &velocity}) {
            QCOMPARE(cell->kind, command::Output::Kind::Cell);
            QCOMPARE(cell->control, std::string("StringGrid2"));
            QCOMPARE(cell->column, column);
            QCOMPARE(cell->figures.size(), std::size_t{2});
            QCOMPARE(cell->figures[0].name, std::string("diameter"));
            QCOMPARE(cell->figures[0].value, 200.0 + 100.0 * column);
        }
        QCOMPARE(capacity.row, 1);
        QCOMPARE(shown(capacity.text), Slope3Capacities[column - 1]);
        QCOMPARE(capacity.figures[1].name, std::string("flow"));
        // Formatting the figure again must reproduce the cell's text, so the number handed out
        // beside the text is the very value shown.
        QCOMPARE(numeric::fixedText(capacity.figures[1].value, 1, 2), capacity.text);
        QCOMPARE(velocity.row, 2);
        QCOMPARE(shown(velocity.text), Slope3Velocities[column - 1]);
        QCOMPARE(velocity.figures[1].name, std::string("velocity"));
        QCOMPARE(numeric::fixedText(velocity.figures[1].value, 1, 2), velocity.text);
    }
}

void TestStorm::sewerCommandStopsByMessageWritingNothing()
{
    storm::StormSewerInput input;
    input.slope = "0";
    const command::Outcome outcome = storm::StormSewerCommand(input);
    QVERIFY(outcome.stoppedByMessage());
    QCOMPARE(shown(outcome.stop->text), "坡度不能小于等于0");
    QVERIFY(outcome.outputs.empty());
}

void TestStorm::sewerTable_data()
{
    QTest::addColumn<QString>("slope");
    QTest::addColumn<QStringList>("capacities");
    QTest::addColumn<QStringList>("velocities");

    QTest::newRow("3") << "3" << Slope3Capacities << Slope3Velocities;
    QTest::newRow("3 between blanks") << "  3 " << Slope3Capacities << Slope3Velocities;
    QTest::newRow("3e0") << "3e0" << Slope3Capacities << Slope3Velocities;
    // Capacity and velocity grow with the square root of the slope. From 3 to 10 the factor is
    // about 1.8257, which takes the 1000 mm capacity from 1313.21 to 2397.58; for a slope of 1,
    // dividing by about 1.732 gives 758.18.
    QTest::newRow("10") << "10"
                        << QStringList{"96.70", "208.26", "377.60", "614.01", "926.19", "1322.35", "1810.31", "2397.58"}
                        << QStringList{"1.37", "1.66", "1.92", "2.17", "2.41", "2.63", "2.85", "3.05"};
    QTest::newRow("1") << "1"
                       << QStringList{"30.58", "65.86", "119.41", "194.17", "292.89", "418.16", "572.47", "758.18"}
                       << QStringList{"0.43", "0.52", "0.61", "0.69", "0.76", "0.83", "0.90", "0.97"};
    // The slope is tiny but still above zero, so it is accepted, and every result rounds to 0.00
    // without a message.
    QTest::newRow("a slope that underflows") << "1e-320" << QStringList(8, "0.00") << QStringList(8, "0.00");
}

void TestStorm::sewerTable()
{
    QFETCH(QString, slope);
    QFETCH(QStringList, capacities);
    QFETCH(QStringList, velocities);
    // The table already shows the figures for slope 3 from start-up. Blanking both result rows
    // first proves that the button rewrites them, even in the rows that expect those same figures.
    for (int column = 1; column <= 8; ++column) {
        form::setCell(page->StringGrid2, column, 1, QString());
        form::setCell(page->StringGrid2, column, 2, QString());
    }
    page->Edy9->setText(slope);
    page->Button5->click();
    QCOMPARE(services->boxes.size(), 0u);
    QCOMPARE(gridRow(page->StringGrid2, 1), capacities);
    QCOMPARE(gridRow(page->StringGrid2, 2), velocities);
    QCOMPARE(form::cellText(page->StringGrid2, 0, 1), "流量(l/s)");
    QCOMPARE(form::cellText(page->StringGrid2, 1, 0), "300");
}

void TestStorm::rejectedSlopesKeepTheTable_data()
{
    QTest::addColumn<QString>("slope");
    QTest::addColumn<QString>("message");

    QTest::newRow("0") << "0" << "坡度不能小于等于0";
    QTest::newRow("-3") << "-3" << "坡度不能小于等于0";
    // The box takes a bare number; a unit sign after it makes the text unreadable and gives the
    // general input message, not the one about the slope's range.
    QTest::newRow("per-mille sign") << "3‰" << "错了吧";
    QTest::newRow("a word") << "slope" << "错了吧";
    QTest::newRow("empty") << "" << "错了吧";
}

void TestStorm::rejectedSlopesKeepTheTable()
{
    QFETCH(QString, slope);
    QFETCH(QString, message);
    page->Edy9->setText(slope);
    page->Button5->click();
    QCOMPARE(services->informationTexts(), QStringList{message});
    QCOMPARE(services->boxes.size(), 1u);
    // Both result rows must still hold the start-up figures, so a refused slope neither clears the
    // table nor fills it in part.
    QCOMPARE(gridRow(page->StringGrid2, 1), Slope3Capacities);
    QCOMPARE(gridRow(page->StringGrid2, 2), Slope3Velocities);
}

// Supplies main with the application object that the widgets need. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestStorm)
#include "tst_storm.moc"
