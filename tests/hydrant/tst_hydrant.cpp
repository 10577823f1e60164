#include "app/Unit1.h"
#include "ui/handler_runner.h"
#include "ui/form_builder.h"
#include "hydrant/hydrant_page.h"
#include "hydrant/jet_flow.h"
#include "numeric/faults.h"
#include "numeric/number_text.h"
#include "tests/support/scripted_services.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace hydrant;

namespace {

const QString DefaultResult = QStringLiteral("流量=5.15(L/s)   消火栓口压力=19.69(m)");

QString resultText(const char* flow, const char* pressure)
{
    return QStringLiteral("流量=%1(L/s)   消火栓口压力=%2(m)").arg(QLatin1String(flow), QLatin1String(pressure));
}

// The page on its own, with the selections the window makes at start-up
// and the result of the first calculation on it.
struct StartedPage {
    ScriptedServices services;
    std::unique_ptr<HydrantPage> page = std::make_unique<HydrantPage>(services);

    StartedPage()
    {
        select({0, 1, 1, 2});
        page->Button2Click();
    }
    void select(const HoseAndNozzleItems& items)
    {
        page->Cbx1->setCurrentIndex(items.hoseMaterial);
        page->Cbx2->setCurrentIndex(items.hoseDiameter);
        page->Cbx3->setCurrentIndex(items.hoseLength);
        page->Cbx4->setCurrentIndex(items.nozzle);
    }
    QComboBox* selector(const QString& name) const { return page->findChild<QComboBox*>(name); }
    // Types a text into a selector's field and confirms it with Enter.
    void type(const QString& selectorName, const QString& text) const
    {
        QComboBox* box = selector(selectorName);
        box->setEditText(text);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    }
    void compute(const QString& denseJet)
    {
        page->edx1->setText(denseJet);
        services.clear();
        page->Button2->click();
    }
};

QString jetText(const HydrantJet& jet)
{
    return resultText(numeric::fixedText(jet.jetFlow, 1, 2).c_str(),
                      numeric::fixedText(jet.outletPressure, 1, 2).c_str());
}

int gbkBytes(const QString& line)
{
    QStringEncoder gbk("GBK");
    const QByteArray bytes = gbk.encode(line);
    return gbk.hasError() ? -1 : static_cast<int>(bytes.size());
}

}  // namespace

Q_DECLARE_METATYPE(HoseAndNozzleItems)

class TestHydrant : public QObject {
    Q_OBJECT
private slots:
    void startUpShowsTheDefaultJet();

    void computesTheJet_data();
    void computesTheJet();

    void refusesToCompute_data();
    void refusesToCompute();
    void overflowGoesToTheErrorReport();

    void denseJetLimitOfEachNozzle_data();
    void denseJetLimitOfEachNozzle();
    void longJetNearTheLimitNeedsAHugePressure();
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
};

void TestHydrant::startUpShowsTheDefaultJet()
{
    ScriptedServices services;
    TForm1 window(&services);
    window.FormActivate();
    QCOMPARE(window.TabSheet2->Edx2->text(), DefaultResult);
}

void TestHydrant::computesTheJet_data()
{
    QTest::addColumn<HoseAndNozzleItems>("items");
    QTest::addColumn<QString>("denseJet");
    QTest::addColumn<QString>("expected");

    const HoseAndNozzleItems woven65x25{0, 1, 1, 2};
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
    QTest::newRow("Sk -0") << 2 << "-0" << "充实水柱不能小于等于零";
    QTest::newRow("empty") << 2 << "" << "错了吧";
    QTest::newRow("not a number") << 2 << "12m" << "错了吧";
    QTest::newRow("beyond a double") << 2 << "1e400" << "错了吧";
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
    QCOMPARE(started.services.boxes.size(), std::size_t{1});
    QCOMPARE(started.page->Edx2->text(), DefaultResult);
}

// For an absurdly long jet the jet coefficient leaves the double range.
void TestHydrant::overflowGoesToTheErrorReport()
{
    StartedPage started;
    started.compute(QStringLiteral("1e80"));
    QCOMPARE(started.services.errorTexts(), QStringList{QStringLiteral("Floating point overflow.")});
    QCOMPARE(started.services.boxes.size(), std::size_t{1});
    QCOMPARE(started.page->Edx2->text(), DefaultResult);

    QVERIFY_THROWS_EXCEPTION(numeric::FloatFault, HydrantJetFlow(1e300, {0, 1, 1, 3}));
}

void TestHydrant::denseJetLimitOfEachNozzle_data()
{
    QTest::addColumn<int>("nozzle");
    QTest::addColumn<double>("lastComputed");
    QTest::addColumn<double>("firstRefused");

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
    QVERIFY(std::holds_alternative<HydrantJet>(HydrantJetFlow(lastComputed, items)));
    const HydrantOutcome beyond = HydrantJetFlow(firstRefused, items);
    QVERIFY(std::holds_alternative<HydrantRefusal>(beyond));
    QCOMPARE(std::get<HydrantRefusal>(beyond), HydrantRefusal::DenseJetTooLong);
}

void TestHydrant::longJetNearTheLimitNeedsAHugePressure()
{
    const HydrantJet jet = std::get<HydrantJet>(HydrantJetFlow(40, {0, 1, 1, 3}));
    QCOMPARE(numeric::fixedText(jet.nozzlePressure, 1, 2), std::string("15778.24"));
    QCOMPARE(jetText(jet), resultText("211.54", "20588.56"));
}

// The page never passes such items; a tool reusing the calculation learns
// of its mistake instead of reading beyond a table.
void TestHydrant::itemsOutsideTheTablesAreRejected()
{
    QVERIFY(!withinTables({2, 0, 0, 0}));
    QVERIFY(!withinTables({0, 3, 0, 0}));
    QVERIFY(!withinTables({0, 0, -1, 0}));
    QVERIFY(!withinTables({0, 0, 0, 4}));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, HydrantJetFlow(12, {0, 1, 1, 4}));
}

void TestHydrant::typedTextNamingAnItemSelectsIt_data()
{
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("denseJet");
    QTest::addColumn<QString>("expected");

    QTest::newRow("16mm nozzle typed") << "Cbx4" << "16mm" << "12" << resultText("3.74", "19.17");
    QTest::newRow("blanks and capitals") << "Cbx4" << " 16MM " << "12" << resultText("3.74", "19.17");
    QTest::newRow("rubber-lined typed") << "Cbx1" << "衬胶" << "10" << resultText("4.62", "14.47");
    QTest::newRow("50mm hose typed") << "Cbx2" << "50mm" << "12" << resultText("5.15", "26.80");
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
    QString denseJet = QStringLiteral("12");
    for (qsizetype i = 0; i + 1 < typing.size(); i += 2) {
        if (typing[i] == QLatin1String("edx1")) {
            denseJet = typing[i + 1];
            continue;
        }
        QComboBox* box = started.selector(typing[i]);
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
    QVERIFY(runHandler(services, [&] { page.Button2Click(); }));
    QCOMPARE(services.informationTexts(), QStringList{QStringLiteral("请从下拉列表中选择龙带长度")});
    QCOMPARE(page.Edx2->text(), QString());
}

void TestHydrant::controlsHaveTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");

    const auto row = [](const char* name, const char* parent, QRect place, const QString& text = QString()) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << place << text;
    };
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
        QVERIFY(label->width() >= label->sizeHint().width());
        return;
    }
    QCOMPARE(control->geometry(), place);
    if (const auto* selector = qobject_cast<const QComboBox*>(control)) {
        QStringList items;
        for (int i = 0; i < selector->count(); ++i) items << selector->itemText(i);
        QCOMPARE(items.join(QLatin1Char(',')), text);
        QVERIFY(selector->isEditable());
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
    QVERIFY(QTest::qWaitForWindowActive(&page));
    page.edx1->setFocus();

    QStringList visited{page.edx1->objectName()};
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        // An editable selector's text field has the focus on its behalf.
        if (auto* selector = qobject_cast<QComboBox*>(focused->parentWidget())) focused = selector;
        visited << focused->objectName();
    }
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
    QCOMPARE(lines[49], QString());
    QCOMPARE(lines[50], QStringLiteral("《高层民用建筑设计防火规范》"));
    QVERIFY(!page.Memo1->isReadOnly());

    // Every line fits the memo's width: at most 43 bytes in the Chinese
    // code page, and no wider than the text area in the memo's font.
    QVERIFY(QStringEncoder("GBK").isValid());
    page.show();
    const QFontMetrics metrics(page.Memo1->font());
    const int textWidth = page.Memo1->viewport()->width() - 2 * int(page.Memo1->document()->documentMargin());
    for (int i = 0; i < lines.size(); ++i) {
        const int bytes = gbkBytes(lines[i]);
        QVERIFY2(bytes >= 0 && bytes <= 43, qPrintable(QStringLiteral("line %1: %2 bytes").arg(i + 1).arg(bytes)));
        QVERIFY2(metrics.horizontalAdvance(lines[i]) <= textWidth, qPrintable(QStringLiteral("line %1").arg(i + 1)));
    }
}

// The start-up result is seen whole in its box, in the font the window
// gives its pages.
void TestHydrant::resultFitsItsBox()
{
    StartedPage started;
    started.page->setFont(form::windowFont());
    started.page->show();
    const QLineEdit* box = started.page->Edx2;
    QCOMPARE(box->text(), DefaultResult);
    const QFontMetrics metrics(box->font());
    const int frameAndMargins = 8;
    QVERIFY(metrics.horizontalAdvance(box->text()) <= box->contentsRect().width() - frameAndMargins);
}

QTEST_MAIN(TestHydrant)
#include "tst_hydrant.moc"
