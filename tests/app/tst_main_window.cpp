#include "app/Unit1.h"
#include "app/app_texts.h"
#include "ui/handler_runner.h"
#include "ui/form_builder.h"
#include "ui/stale_results.h"
#include "numeric/faults.h"
#include "storm/storm_page.h"
#include "supply/supply_page.h"
#include "tests/support/scripted_services.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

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
    void changedInputGreysItsPage_data();
    void changedInputGreysItsPage();
};

void TestMainWindow::changedInputGreysItsPage_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("results");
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
    QTest::keyClicks(box, QStringLiteral("1"));
    for (const QString& name : results) {
        auto* result = window.findChild<QWidget*>(name);
        QVERIFY2(StaleResults::isStale(result), qPrintable(name));
    }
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
    QCOMPARE(window.PageControl1->size(), QSize(617, 358));
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!window.windowIcon().isNull());
    QCOMPARE(window.windowIcon().pixmap(32, 32).size(), QSize(32, 32));

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QStringList captions{"生活给水系统", "室内污水系统", "消火栓系统", "自动喷洒", "室外雨水管计算"};
    const QStringList names{"TabSheet1", "TabSheet4", "TabSheet2", "TabSheet3", "TabSheet5"};
    QCOMPARE(window.PageControl1->count(), captions.size());
    for (int index = 0; index < captions.size(); ++index) {
        QCOMPARE(window.PageControl1->tabText(index), captions[index]);
        auto* page = window.PageControl1->widget(index)->findChild<QWidget*>(names[index]);
        QVERIFY2(page, qPrintable(names[index]));
        QCOMPARE(page->size(), QSize(609, 327));
        // The whole page shows below the tabs, inside the client area.
        window.PageControl1->setCurrentIndex(index);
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
    // The three items in their order, the calculation book's three, an item
    // for each design table and the project's submenu between 说明 and 退出.
    QList<QAction*> items;
    for (QAction* item : window.N1->actions())
        if (!item->isSeparator()) items << item;
    const qsizetype tables = qsizetype(window.tableActions().size());
    QCOMPARE(items.size(), 7 + tables);
    QCOMPARE(items[0]->text(), "关于");
    QCOMPARE(items[1]->text(), "说明");
    QCOMPARE(items[5]->text(), "给水管段水力计算表…");
    QCOMPARE(items[5 + tables]->text(), "工程");
    QCOMPARE(items[6 + tables]->text(), "退出");
    QCOMPARE(items[0], window.N2);
    QCOMPARE(items[1], window.N4);
    QCOMPARE(items[5 + tables], window.ProjectMenu->menuAction());
    QCOMPARE(items[6 + tables], window.N3);
    for (QAction* item : items) QVERIFY(item->shortcut().isEmpty());
}

void TestMainWindow::aboutText()
{
    ScriptedServices services;
    TForm1 window(&services);
    window.N2->trigger();
    QCOMPARE(services.informationTexts().size(), 1);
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
    QCOMPARE(services.informationTexts(),
             QStringList{"1、生活给水管计算温度10摄氏度，PP-R管指1.25MPa(10度)\r"
                         "2、塑料管管径指外径(De)，钢管指公称直径(DN)\r"
                         "3、消火栓计算采用的为经验公式，计算很大或很小的水柱长度都不合适\r"
                         "4、喷洒系统计算方法详见Readme.doc\r"
                         "5、程序中雨水计算中参数为深圳地区\r"
                         "6、雨水管为钢筋混凝土管，粗糙度n=0.013，充满度h/D为1.0"});
    QCOMPARE(services.informationTexts().first().split('\r').size(), 6);
}

void TestMainWindow::menuBoxesDoNotRecompute()
{
    ScriptedServices services;
    TForm1 window(&services);
    window.FormActivate();
    window.TabSheet1->Edj1->setText("50");
    window.TabSheet1->Cbj1->setCurrentIndex(3);
    window.N2->trigger();
    window.N4->trigger();
    QCOMPARE(window.TabSheet1->Edj2->text(), "5.00");
    QCOMPARE(window.TabSheet1->Cbj1->currentIndex(), 3);
}

void TestMainWindow::activationRunsOnceWhenShown()
{
    ScriptedServices services;
    TForm1 window(&services);
    QCOMPARE(window.TabSheet1->Edj2->text(), "1.34");
    QVERIFY(form::cellText(window.TabSheet1->StringGrid1, 0, 0).isEmpty());
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_COMPARE(window.TabSheet1->Edj2->text(), "5.00");
    QCOMPARE(form::cellText(window.TabSheet1->StringGrid1, 0, 0), "管径(mm)");

    // Activating again (after a box or another program) computes nothing.
    window.TabSheet1->Edj1->setText("50");
    QEvent activation(QEvent::ActivationChange);
    QApplication::sendEvent(&window, &activation);
    QTest::qWait(20);
    QCOMPARE(window.TabSheet1->Edj2->text(), "5.00");
}

void TestMainWindow::generalErrorReport_data()
{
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
    const bool completed = runHandler(services, [&] {
        if (kind < 0) throw numeric::ConversionError("x");
        numeric::raise(static_cast<numeric::FloatFaultKind>(kind));
        finished = true;
    });
    QVERIFY(!completed);
    QVERIFY(!finished);
    QCOMPARE(services.errorTexts(), QStringList{text});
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
    window.findChild<QLineEdit*>(box)->setText(text);
    window.FormActivate();
    QCOMPARE(services.errorTexts(), error.isEmpty() ? QStringList() : QStringList{error});
    const auto shows = [&](const char* name) { return !window.findChild<QLineEdit*>(name)->text().isEmpty(); };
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
    QVERIFY(!window.isVisible());
    QVERIFY(services.boxes.empty() || services.confirmationTexts().isEmpty());
}

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
