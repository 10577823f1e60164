/*
 * Drives real main windows whose boxes and file dialogs are scripted, then reads the controls and
 * the recorded boxes to see what start-up, the menu and the pages did. A window is created with
 * initial texts; its activation routine then computes the pages in a fixed order, and a fault ends
 * the routine where it occurs. Tests reach that routine by calling FormActivate on a window not
 * shown, or by showing the window and letting the event loop bring the activation. A window built
 * with its first page alone has null pointers for the other pages until something needs them or
 * the event loop builds them.
 */
#include "app/Unit1.h"
#include "app/app_texts.h"
#include "app/start_up.h"
#include "ui/handler_runner.h"
#include "ui/form_builder.h"
#include "ui/examples_folder.h"
#include "ui/report_view.h"
#include "ui/stale_results.h"
#include "numeric/faults.h"
#include "sprinkler/gui/sprinkler_page.h"
#include "storm/storm_page.h"
#include "supply/supply_page.h"
#include "tests/support/scripted_services.h"
#include "tests/support/until_activated.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

// QtTest runs each private slot as a test and calls the slot of the same name ending in _data
// first to fill its table, so such a pair must be renamed together. Windows and services are
// locals of the tests, so no window's state passes from one test to the next.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void windowAndPages();
    void menu();
    void aboutText();
    void instructionsText();
    void menuBoxesDoNotRecompute();
    void activationRunsOnceWhenShown();
    void generalErrorReport_data();
    void generalErrorReport();
    void faultDuringActivationEndsIt();
    void activationOrder_data();
    void activationOrder();
    void exitClosesTheWindow();
    void opensTheExamples();
    void changedInputGreysItsPage_data();
    void changedInputGreysItsPage();
    void firstPageFirstEndsAsAllAtOnce_data();
    void firstPageFirstEndsAsAllAtOnce();
    void firstPageFirstPaintsItsResults();
    void startUpFontAndPluginFoldersAreSetOnlyWhileBuilding();
    void printBookShowsThePreview();
};

namespace {

// What every named control of the window shows: texts, chosen items, check
// states and cells, one line each.
QStringList shownState(const TForm1& window)
{
    QStringList state;
    // The search goes through all descendants, so pages not built yet are simply absent from the
    // result; two windows compare fairly only once both are complete.
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        const QString name = control->objectName();
        // Without a name a line could not be matched to its control in the other window.
        if (name.isEmpty()) continue;
        if (const auto* box = qobject_cast<const QLineEdit*>(control)) state << name + "=" + box->text();
        if (const auto* label = qobject_cast<const QLabel*>(control)) state << name + "=" + label->text();
        if (const auto* selector = qobject_cast<const QComboBox*>(control))
            state << name + "=" + QString::number(selector->currentIndex());
        if (const auto* button = qobject_cast<const QAbstractButton*>(control))
            state << name + "=" + (button->isChecked() ? "checked" : "unchecked");
        if (const auto* memo = qobject_cast<const QPlainTextEdit*>(control)) state << name + "=" + memo->toPlainText();
        if (const auto* memo = qobject_cast<const QTextEdit*>(control)) state << name + "=" + memo->toPlainText();
        if (const auto* grid = qobject_cast<const QTableWidget*>(control)) {
            for (int row = 0; row < grid->rowCount(); ++row) {
                // cellText takes the column before the row, and the line is written in the same
                // order: column 1 of row 2 in StringGrid1 reads StringGrid1[1,2]=text.
                for (int column = 0; column < grid->columnCount(); ++column)
                    state << QStringLiteral("%1[%2,%3]=%4").arg(name).arg(column).arg(row).arg(form::cellText(grid, column, row));
            }
        }
    }
    // findChildren follows the order of creation, which differs when pages are built later;
    // sorting leaves only differences in content.
    state.sort();
    return state;
}

}  // namespace

// Started with its first page alone, the window ends its start-up exactly as
// one built with every page whose activation routine ran at once: the same
// texts, items and cells on every page and the same boxes, whatever needed
// the other pages first.
void TestMainWindow::firstPageFirstEndsAsAllAtOnce_data()
{
    QTest::addColumn<QString>("fixtureUnits");
    // The event that calls for the other pages early: empty for none, "tab before" ahead of
    // showing the window, "tab" and "book" between its activation and the end of its start-up.
    QTest::addColumn<QString>("need");
    QTest::newRow("after the first paint") << "100" << "";
    // With -1 the first calculation fails and ends the activation routine, so the later pages must
    // keep their creation texts even though they are built afterwards.
    QTest::newRow("fault on the first page") << "-1" << "";
    QTest::newRow("tab chosen before activation") << "100" << "tab before";
    QTest::newRow("tab chosen before the first paint") << "100" << "tab";
    QTest::newRow("book before the first paint") << "100" << "book";
}

// Builds two windows with the same input, one whole and activated directly, the other in stages
// through the event loop, and compares them only after the second has finished its start-up.
void TestMainWindow::firstPageFirstEndsAsAllAtOnce()
{
    QFETCH(QString, fixtureUnits);
    QFETCH(QString, need);
    ScriptedServices expectedServices;
    TForm1 expected(&expectedServices);
    expected.TabSheet1->Edj1->setText(fixtureUnits);
    expected.FormActivate();

    ScriptedServices services;
    TForm1 window(&services, nullptr, TForm1::PageBuilding::FirstPageFirst);
    QVERIFY(window.TabSheet1);
    // This has to hold before anything else is done: were the pages already there, the rows below
    // would compare two windows built alike.
    QVERIFY(!window.TabSheet2 && !window.TabSheet3 && !window.TabSheet4 && !window.TabSheet5);
    QVERIFY(!window.findChild<QLineEdit*>("edx1"));
    window.TabSheet1->Edj1->setText(fixtureUnits);
    if (need == "tab before") {
        // Choosing a tab builds the remaining pages at once but does not run the activation
        // routine, so start-up can be finished while activation is still to come.
        window.PageControl1->setCurrentIndex(2);
        QVERIFY(window.hasFinishedStartUp());
        QVERIFY(!window.hasActivated());
        window.PageControl1->setCurrentIndex(0);
    }
    window.show();
    untilActivated(window);
    QVERIFY(window.hasActivated());
    if (need == "tab") {
        // Activation alone must leave the pages unbuilt. Otherwise the check after the tab change
        // would pass without the tab having caused anything.
        QVERIFY(!window.hasFinishedStartUp());
        window.PageControl1->setCurrentIndex(4);
        QVERIFY(window.hasFinishedStartUp());
    } else if (need == "book") {
        QVERIFY(!window.hasFinishedStartUp());
        // Asking for the book needs the calculations of pages not built yet; equal counts show
        // that the call completed them first and did not return the first page's alone.
        QCOMPARE(window.book().calculations.size(), expected.book().calculations.size());
    }
    // In the rows without a need nothing forces the other pages, so this wait runs the event loop
    // until they are built; after a tab change it passes at once.
    QTRY_VERIFY(window.hasFinishedStartUp());
    QCOMPARE(shownState(window), shownState(expected));
    QCOMPARE(services.errorTexts(), expectedServices.errorTexts());
    QCOMPARE(services.informationTexts(), expectedServices.informationTexts());
    QVERIFY(window.TabSheet2 && window.TabSheet3 && window.TabSheet4 && window.TabSheet5);
}

// The first page is painted once its results are in: it waits for the
// activation routine, or a moment at most when the window is not made
// active.
void TestMainWindow::firstPageFirstPaintsItsResults()
{
    ScriptedServices services;
    TForm1 window(&services, nullptr, TForm1::PageBuilding::FirstPageFirst);
    QWidget* firstPage = window.PageControl1->widget(0);
    // Updates are off from construction, so showing the window cannot paint the creation texts
    // before the results replace them.
    QVERIFY(!firstPage->updatesEnabled());
    window.show();
    untilActivated(window);
    QVERIFY(firstPage->updatesEnabled());
    // The box is created with 1.34, so 5.00 proves that the calculation had run by the time
    // painting was allowed.
    QCOMPARE(window.TabSheet1->Edj2->text(), "5.00");

    // A window that never hears of its activation.
    struct NoActivation : QObject {
        // Returning true stops the event before the window sees it; every other event passes, so
        // the window is shown and exposed normally.
        bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ActivationChange; }
    } noActivation;
    TForm1 inactive(&services, nullptr, TForm1::PageBuilding::FirstPageFirst);
    // The filter goes on before show, since the activation may arrive as soon as the window
    // appears.
    inactive.installEventFilter(&noActivation);
    inactive.show();
    QVERIFY(QTest::qWaitForWindowExposed(&inactive));
    // Exposure by itself does not release the page. The wait that follows covers the fallback, and
    // the last check shows that it released the page without running the activation routine.
    QVERIFY(!inactive.PageControl1->widget(0)->updatesEnabled());
    QTRY_VERIFY(inactive.PageControl1->widget(0)->updatesEnabled());
    QVERIFY(!inactive.hasActivated());
}

void TestMainWindow::changedInputGreysItsPage_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("results");
    // The number is the position in the tab bar, not the one in the page's name: tab 1 holds
    // TabSheet4. The two storm rows share tab 4 but expect different results to be greyed, one for
    // each of its calculations.
    QTest::newRow("supply") << 0 << "Edj1" << QStringList{"Edj2", "Label2", "StringGrid1"};
    QTest::newRow("drainage") << 1 << "edw2" << QStringList{"Edw6", "Edw7"};
    QTest::newRow("hydrant") << 2 << "edx1" << QStringList{"Edx2"};
    QTest::newRow("storm rainfall") << 4 << "Edy7" << QStringList{"Memo2"};
    QTest::newRow("storm sewer") << 4 << "Edy9" << QStringList{"StringGrid2"};
}

// After start-up every page shows its results; typing into one of its boxes
// greys them (their texts as they were) and Enter there computes them anew.
void TestMainWindow::changedInputGreysItsPage()
{
    QFETCH(int, tab);
    QFETCH(QString, input);
    QFETCH(QStringList, results);
    ScriptedServices services;
    TForm1 window(&services);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.PageControl1->setCurrentIndex(tab);
    auto* box = window.findChild<QLineEdit*>(input);
    QVERIFY(box);
    // Key clicks pass through the box's own event handling as typing does, which setText would
    // bypass.
    QTest::keyClicks(box, QStringLiteral("1"));
    for (const QString& name : results) {
        auto* result = window.findChild<QWidget*>(name);
        QVERIFY2(StaleResults::isStale(result), qPrintable(name));
    }
    // Return must reach the same box that was edited; the loop after it then expects every result
    // greyed above to be current again.
    QTest::keyClick(box, Qt::Key_Return);
    for (const QString& name : results)
        QVERIFY2(!StaleResults::isStale(window.findChild<QWidget*>(name)), qPrintable(name));
}

void TestMainWindow::windowAndPages()
{
    ScriptedServices services;
    TForm1 window(&services);
    QCOMPARE(window.objectName(), "Form1");
    QCOMPARE(window.windowTitle(), "水管计算程序");
    QCOMPARE(window.PageControl1->objectName(), "PageControl1");
    // The tab widget exceeds the 609 by 327 page by 8 across and 31 down, which is the room for
    // its frame and the tab bar; the containment check in the loop depends on this margin.
    QCOMPARE(window.PageControl1->size(), QSize(617, 358));
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!window.windowIcon().isNull());
    QCOMPARE(window.windowIcon().pixmap(32, 32).size(), QSize(32, 32));

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QStringList captions{"生活给水系统", "室内污水系统", "消火栓系统", "自动喷洒", "室外雨水管计算"};
    // Runs parallel to the captions in tab order, which is not the numeric order: the second tab
    // is TabSheet4 and the third TabSheet2.
    const QStringList names{"TabSheet1", "TabSheet4", "TabSheet2", "TabSheet3", "TabSheet5"};
    QCOMPARE(window.PageControl1->count(), captions.size());
    for (int index = 0; index < captions.size(); ++index) {
        QCOMPARE(window.PageControl1->tabText(index), captions[index]);
        // The named page is a descendant of the tab's widget, not that widget itself, so it has to
        // be looked up inside it.
        auto* page = window.PageControl1->widget(index)->findChild<QWidget*>(names[index]);
        QVERIFY2(page, qPrintable(names[index]));
        QCOMPARE(page->size(), QSize(609, 327));
        // The whole page shows below the tabs, inside the client area.
        window.PageControl1->setCurrentIndex(index);
        // mapTo gives the page's corner in the tab widget's coordinates, the same ones rect uses,
        // so the two rectangles can be compared directly.
        const QRect shown(page->mapTo(window.PageControl1, QPoint(0, 0)), page->size());
        QVERIFY2(window.PageControl1->rect().contains(shown), qPrintable(names[index]));
    }
    window.PageControl1->setCurrentIndex(0);
    QCOMPARE(window.PageControl1->currentIndex(), 0);
}

void TestMainWindow::menu()
{
    ScriptedServices services;
    TForm1 window(&services);
    QCOMPARE(window.N1->title(), "菜单");
    QCOMPARE(window.menuBar()->actions().size(), 1);
    // The three items in their order; the examples, the calculation book's
    // three, an item for each design table and the project's submenu between
    // 说明 and 退出.
    QList<QAction*> items;
    // Separators are actions too; leaving them out keeps the positions below independent of how
    // the menu is divided.
    for (QAction* item : window.N1->actions())
        if (!item->isSeparator()) items << item;
    // The positions follow from this count: 0 to 2 are the first three items, 3 to 5 the book's,
    // the tables start at 6, then come the project's submenu at 6 + tables and the exit at 7 +
    // tables, which makes 8 + tables in all.
    const qsizetype tables = qsizetype(window.tableActions().size());
    QCOMPARE(items.size(), 8 + tables);
    QCOMPARE(items[0]->text(), "关于");
    QCOMPARE(items[1]->text(), "说明");
    QCOMPARE(items[2]->text(), "打开示例…");
    QCOMPARE(items[6]->text(), "给水管段水力计算表…");
    QCOMPARE(items[6 + tables]->text(), "工程");
    QCOMPARE(items[7 + tables]->text(), "退出");
    QCOMPARE(items[0], window.N2);
    QCOMPARE(items[1], window.N4);
    QCOMPARE(items[2], window.OpenExample);
    // A submenu appears among its parent's actions as its menuAction, so that is what is compared.
    QCOMPARE(items[6 + tables], window.ProjectMenu->menuAction());
    QCOMPARE(items[7 + tables], window.N3);
    for (QAction* item : items) QVERIFY(item->shortcut().isEmpty());
}

void TestMainWindow::aboutText()
{
    ScriptedServices services;
    TForm1 window(&services);
    // Triggering the action runs its handler as choosing the item would; the scripted services
    // record the text and return at once, so nothing blocks.
    window.N2->trigger();
    QCOMPARE(services.informationTexts().size(), 1);
    // Boxes start a new line at a carriage return, so the text is split there: a sentence, an
    // empty line and a date indented by twenty spaces.
    const QStringList lines = services.informationTexts().first().split('\r');
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].startsWith("水管计算程序("));
    QVERIFY(lines[0].endsWith("。"));
    QCOMPARE(lines[1], "");
    QCOMPARE(lines[2], QString(20, ' ') + "2026年12月");
}

void TestMainWindow::instructionsText()
{
    ScriptedServices services;
    TForm1 window(&services);
    window.N4->trigger();
    // Comparing the whole list also requires that exactly one box was shown.
    QCOMPARE(services.informationTexts(),
             QStringList{"1、生活给水管计算温度10摄氏度，PP-R管指1.25MPa(10度)\r"
                         "2、塑料管管径指外径(De)，钢管指公称直径(DN)\r"
                         "3、消火栓计算采用的为经验公式，计算很大或很小的水柱长度都不合适\r"
                         "4、喷洒系统数据文件格式见管网编辑窗口的帮助菜单，示例见菜单“打开示例…”\r"
                         "5、程序中雨水计算中参数为深圳地区\r"
                         "6、雨水管为钢筋混凝土管，粗糙度n=0.013，充满度h/D为1.0"});
    QCOMPARE(services.informationTexts().first().split('\r').size(), 6);
}

// Showing a box can take the activation from the window and give it back, so the menu's boxes must
// not set off the start-up calculations again over what the user has entered.
void TestMainWindow::menuBoxesDoNotRecompute()
{
    ScriptedServices services;
    TForm1 window(&services);
    window.FormActivate();
    window.TabSheet1->Edj1->setText("50");
    window.TabSheet1->Cbj1->setCurrentIndex(3);
    window.N2->trigger();
    window.N4->trigger();
    // 5.00 is the flow from start-up, before the units became 50; a fresh calculation would show
    // here, and a return to the start-up choices in the selector below.
    QCOMPARE(window.TabSheet1->Edj2->text(), "5.00");
    QCOMPARE(window.TabSheet1->Cbj1->currentIndex(), 3);
}

void TestMainWindow::activationRunsOnceWhenShown()
{
    ScriptedServices services;
    TForm1 window(&services);
    // The creation text differs from the computed 5.00, and the grid is still empty, so the later
    // checks cannot pass unless the routine has run.
    QCOMPARE(window.TabSheet1->Edj2->text(), "1.34");
    QVERIFY(form::cellText(window.TabSheet1->StringGrid1, 0, 0).isEmpty());
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The wait allows for results that come only some turns of the event loop after the window
    // becomes active.
    QTRY_COMPARE(window.TabSheet1->Edj2->text(), "5.00");
    QCOMPARE(form::cellText(window.TabSheet1->StringGrid1, 0, 0), "管径(mm)");

    // Activating again (after a box or another program) computes nothing.
    window.TabSheet1->Edj1->setText("50");
    // The event is sent by hand because the window is already active and the platform would send
    // no further one.
    QEvent activation(QEvent::ActivationChange);
    QApplication::sendEvent(&window, &activation);
    // Gives anything the event may have posted or put on a timer the chance to run; without it a
    // late recalculation would go unnoticed.
    QTest::qWait(20);
    QCOMPARE(window.TabSheet1->Edj2->text(), "5.00");
}

void TestMainWindow::generalErrorReport_data()
{
    // Fault kinds are held as plain integers, and -1, which the test reads as no kind at all,
    // selects the conversion error. Its text quotes the rejected input, here x.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("invalid") << int(numeric::FloatFaultKind::InvalidOperation) << "Invalid floating point operation.";
    QTest::newRow("division") << int(numeric::FloatFaultKind::DivisionByZero) << "Floating point division by zero.";
    QTest::newRow("overflow") << int(numeric::FloatFaultKind::Overflow) << "Floating point overflow.";
    QTest::newRow("conversion") << -1 << "'x' is not a valid floating point value.";
}

void TestMainWindow::generalErrorReport()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    ScriptedServices services;
    bool finished = false;
    // runHandler returns true when the handler completes; when one of these exceptions leaves it,
    // the fault is reported in an error box and the result is false.
    const bool completed = runHandler(services, [&] {
        if (kind < 0) throw numeric::ConversionError("x");
        numeric::raise(static_cast<numeric::FloatFaultKind>(kind));
        // Reached only if raise returned, so the flag staying false shows that the fault left the
        // handler at once.
        finished = true;
    });
    QVERIFY(!completed);
    QVERIFY(!finished);
    QCOMPARE(services.errorTexts(), QStringList{text});
    // A handler that does nothing completes, so false above meant the fault and not merely a
    // handler that had been called.
    QVERIFY(runHandler(services, [] {}));
}

void TestMainWindow::faultDuringActivationEndsIt()
{
    // A negative number of fixture units fails in the first calculation; the
    // later pages keep the texts they were created with.
    ScriptedServices services;
    TForm1 window(&services);
    window.TabSheet1->Edj1->setText("-1");
    window.FormActivate();
    QCOMPARE(services.errorTexts(), QStringList{"Invalid floating point operation."});
    QCOMPARE(window.TabSheet1->Edj2->text(), "1.34");
    // The sewer grid is filled by the last calculation of the routine, so an empty cell here shows
    // that the routine did not resume after the fault.
    QCOMPARE(form::cellText(window.TabSheet5->StringGrid2, 1, 1), "");
}

// A fault in one calculation of the activation routine shows which ran
// before it: those pages show results, the later ones their creation texts.
void TestMainWindow::activationOrder_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("ran");
    // Each failing row spoils the input of one calculation, and its list names those expected
    // before it, so the lists grow by one: supply, hydrant, storm rainfall, drainage. The sewer
    // comes last and is seen to run only in the row where nothing fails.
    QTest::newRow("hydrant second") << "edx1" << "1e80" << "Floating point overflow." << QStringList{"supply"};
    QTest::newRow("storm rainfall third") << "Edy5" << "-5" << "Invalid floating point operation."
                                          << QStringList{"supply", "hydrant"};
    QTest::newRow("drainage fourth") << "edw5" << "0" << "Invalid floating point operation."
                                     << QStringList{"supply", "hydrant", "storm"};
    QTest::newRow("nothing fails") << "Edy9" << "3" << "" << QStringList{"supply", "hydrant", "storm", "drainage", "sewer"};
}

void TestMainWindow::activationOrder()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, error);
    QFETCH(QStringList, ran);
    ScriptedServices services;
    TForm1 window(&services);
    // The boxes lie on different pages and are found by name, which works because this window is
    // built with all its pages.
    window.findChild<QLineEdit*>(box)->setText(text);
    window.FormActivate();
    // One error at most: a routine that carried on after a fault could report more.
    QCOMPARE(services.errorTexts(), error.isEmpty() ? QStringList() : QStringList{error});
    const auto shows = [&](const char* name) { return !window.findChild<QLineEdit*>(name)->text().isEmpty(); };
    // Each comparison works both ways: a page in the list must show its result and one outside it
    // must not. This label is never empty, so its creation text stands for not computed, where the
    // other pages are judged by an empty box, memo or cell.
    QCOMPARE(window.TabSheet1->Label2->text() != "水力计算表", ran.contains("supply"));
    QCOMPARE(shows("Edx2"), ran.contains("hydrant"));
    QCOMPARE(!window.findChild<QTextEdit*>("Memo2")->toPlainText().isEmpty(), ran.contains("storm"));
    QCOMPARE(shows("Edw7"), ran.contains("drainage"));
    QCOMPARE(!form::cellText(window.TabSheet5->StringGrid2, 1, 1).isEmpty(), ran.contains("sewer"));
}

void TestMainWindow::exitClosesTheWindow()
{
    ScriptedServices services;
    TForm1 window(&services);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.N3->trigger();
    // Checked without waiting, so the exit item has to close the window before trigger returns.
    QVERIFY(!window.isVisible());
    QVERIFY(services.boxes.empty() || services.confirmationTexts().isEmpty());
}

// 打开示例… opens in the examples beside the program (the build copies them
// there, as the package installs them under its prefix): a data file goes
// to the sprinkler page, a project to the project window.
void TestMainWindow::opensTheExamples()
{
    const QString folder = examplesFolder();
    // Fails here, with a clear cause, if the examples were not copied beside the program, instead
    // of later on an empty page.
    QVERIFY(QFile::exists(folder + "/worked_example.txt"));
    ScriptedServices services;
    TForm1 window(&services);
    // The answers are used in order, one for each dialog: the first trigger receives the data file
    // and the second the project.
    services.openAnswers = {folder + "/worked_example.txt", folder + "/building.hcproj"};
    window.OpenExample->trigger();
    QCOMPARE(services.openDialogs.size(), 1u);
    QCOMPARE(services.openDialogs[0].title, "打开示例");
    QCOMPARE(services.openDialogs[0].folder, folder);
    // The tab widget holds the page's parent, so that is what is compared with the current tab.
    QCOMPARE(window.PageControl1->currentWidget(), window.TabSheet3->parentWidget());
    QCOMPARE(window.TabSheet3->DataFileName, folder + "/worked_example.txt");
    QVERIFY(window.TabSheet3->Memo4->lines().join('\n').startsWith("10 160"));

    // The same menu item is used again; only the chosen file decides whether the sprinkler page or
    // the project window receives it.
    window.OpenExample->trigger();
    QCOMPARE(window.projectWindow()->fileName(), folder + "/building.hcproj");
    QVERIFY(window.projectWindow()->isVisible());
    QVERIFY(!window.projectWindow()->project().calculations.empty());
    // File dialogs are recorded apart from boxes, so this holds although two dialogs were
    // answered: neither file brought up a message.
    QVERIFY(services.boxes.empty());
}

// The window is built in the window's font, whatever the application's
// font, which every window and box made later keeps; and with Qt's plugin
// folders set aside, which are back once it is built: the window's platform
// parts, the print dialogs and the image formats need their plugins.
void TestMainWindow::startUpFontAndPluginFoldersAreSetOnlyWhileBuilding()
{
    // Taken before the build, since the checks afterwards compare against the state the program
    // had at that point.
    const QStringList libraryPaths = QCoreApplication::libraryPaths();
    const QFont platformFont = QApplication::font();
    // A font the platform gives one kind of control only.
    QFont kindFont = platformFont;
    kindFont.setPointSize(platformFont.pointSize() + 3);
    // A font for one class is stored separately from the application's own, so restoring the
    // latter is not enough; both are checked after the build. The class name is one used nowhere
    // else here, so no real control changes its look.
    QApplication::setFont(kindFont, "HcOneKindOfControl");
    ScriptedServices services;
    const std::unique_ptr<TForm1> window = buildMainWindow(&services);
    QCOMPARE(QCoreApplication::libraryPaths(), libraryPaths);
    QCOMPARE(QApplication::font(), platformFont);
    QCOMPARE(QApplication::font("HcOneKindOfControl"), kindFont);
    // The menus' popups hear of the application's font as the event loop starts.
    QCoreApplication::sendPostedEvents();
    // The reference for the fonts, built without the special start-up. The first page is enough,
    // because the controls compared belong to that page, the menus or the tab widget.
    const TForm1 builtPlainly(&services, nullptr, TForm1::PageBuilding::FirstPageFirst);
    for (const char* name : {"Edj1", "N1", "ProjectMenu", "PageControl1"}) {
        const auto* control = window->findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY2(control, name);
        QCOMPARE(control->font(), builtPlainly.findChild<QWidget*>(QString::fromLatin1(name))->font());
    }
    // A widget without a parent takes the application's font, so it shows what windows made from
    // now on will get.
    QWidget later;
    QCOMPARE(later.font(), platformFont);
}

// 打印计算书 loads the print preview's module, beside the program as it is
// installed, and shows the book's pages in Qt's print preview at the width
// of the page.
void TestMainWindow::printBookShowsThePreview()
{
    ScriptedServices services;
    TForm1 window(&services);
    // The book is made from calculations that have run, so without this there would be none from
    // the pages to print.
    window.FormActivate();
    QString title;
    int pages = 0;
    bool fitsWidth = false;
    // The trigger below does not return while the preview is open, so the preview has to be
    // examined from a timer that fires inside its modal event loop.
    QTimer whileShown;
    const QDeadlineTimer deadline(10000);
    connect(&whileShown, &QTimer::timeout, this, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        // Keeps polling every 10 ms until the preview is the active modal window or ten seconds
        // have passed. After the deadline the timer stops and the variables keep their initial
        // values, so the checks at the end fail.
        if (!preview && !deadline.hasExpired()) return;
        whileShown.stop();
        if (!preview) return;
        // Everything needed is copied out before the preview is closed, as it may no longer exist
        // when trigger returns.
        title = preview->windowTitle();
        const auto* view = preview->findChild<QPrintPreviewWidget*>();
        pages = view ? view->pageCount() : 0;
        fitsWidth = view && view->zoomMode() == QPrintPreviewWidget::FitToWidth;
        // Closing the preview ends its modal loop and lets the trigger below return; without it
        // the test would hang.
        preview->reject();
    });
    whileShown.start(10);
    window.PrintBook->trigger();
    QCOMPARE(services.informationTexts(), QStringList());
    QCOMPARE(title, "打印计算书");
    QVERIFY(pages > 0);
    QVERIFY(fitsWidth);
}

// Supplies a main that creates the application object the widgets need and runs the slots. The moc
// file is included after it because the Q_OBJECT class is defined in this source and not in a
// header.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
