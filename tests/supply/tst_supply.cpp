#include "supply/design_flow.h"
#include "supply/hydraulic_table.h"
#include "supply/pipe_catalogue.h"
#include "supply/supply_page.h"

#include "app/Unit1.h"
#include "ui/box_number.h"
#include "ui/form_builder.h"
#include "tests/support/scripted_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

using namespace supply;

namespace {

QStringList tableRow(const QTableWidget* grid, int row)
{
    return {form::cellText(grid, 0, row), form::cellText(grid, 1, row), form::cellText(grid, 2, row)};
}

bool tableBodyIsEmpty(const QTableWidget* grid)
{
    for (int row = 1; row <= 9; ++row) {
        if (tableRow(grid, row) != QStringList{"", "", ""}) return false;
    }
    return true;
}

}  // namespace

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
    void waterAndGasSteelLowVelocityRows();
    void compositePipeMultipliers();
    void messagesLeaveAnEmptyTable_data();
    void messagesLeaveAnEmptyTable();
    void tinyComputedFlowShowsZero();
    void negativeFlowKeepsRowsWritten();
    void typedFlowWithoutFixtureUnits();
    void checkBoxEnablesFixtureInputs();
    void disabledMaterialsCannotBeChosen();
    void commaLocaleReadsItsOwnFlow();

private:
    std::unique_ptr<ScriptedServices> services;
    std::unique_ptr<TForm1> window;
    SupplyPage* page = nullptr;
};

void TestSupply::init()
{
    services = std::make_unique<ScriptedServices>();
    window = std::make_unique<TForm1>(services.get());
    window->FormActivate();
    services->clear();
    page = window->TabSheet1;
}

void TestSupply::cleanup()
{
    window.reset();
    services.reset();
    QLocale::setDefault(QLocale::c());
}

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

void TestSupply::designFlow()
{
    QFETCH(int, category);
    QFETCH(bool, flushValve);
    QFETCH(QString, flow);
    QCOMPARE(fixedQText(std::get<double>(SupplyDesignFlow(100, category, flushValve)), 1, 2), flow);

    page->Cbj1->setCurrentIndex(category);
    page->CheckBox2->setChecked(flushValve);
    page->Button1Click();
    QCOMPARE(page->Edj2->text(), flow);
    QCOMPARE(page->Label2->text(), "水力计算表(q=" + flow + "L/s)");
}

void TestSupply::startUpTable()
{
    const QTableWidget* grid = page->StringGrid1;
    QCOMPARE(page->Edj2->text(), "5.00");
    QCOMPARE(page->Label2->text(), "水力计算表(q=5.00L/s)");
    QCOMPARE(page->Cbj1->currentText(), "集合宿舍、旅馆、招待所、宾馆");
    const QList<QStringList> expected{
        {"管径(mm)", "流速V(m/s)", "坡降i(pa/m)"}, {"DN25", "11.05", "38050.94"}, {"DN32", "5.92", "8564.70"},
        {"DN40", "4.41", "4242.35"},               {"DN50", "2.55", "1144.49"},   {"DN70", "1.51", "327.07"},
        {"DN80", "1.09", "150.28"},                {"DN100", "0.61", "38.06"},    {"DN125", "0.39", "12.87"},
        {"DN150", "0.28", "5.85"}};
    for (int row = 0; row < expected.size(); ++row) QCOMPARE(tableRow(grid, row), expected[row]);
    QVERIFY(services->boxes.empty());
}

void TestSupply::waterAndGasSteelLowVelocityRows()
{
    page->CheckBox1->setChecked(false);
    page->Edj2->setText("1.34");
    page->Rbjg->setChecked(true);
    page->Button1Click();
    QCOMPARE(tableRow(page->StringGrid1, 2), (QStringList{"DN32", "1.41", "1685.38"}));
    QCOMPARE(tableRow(page->StringGrid1, 3), (QStringList{"DN40", "1.07", "814.34"}));
    // Every row from DN40 on carries its own low-velocity factor.
    for (int size = 2; size < SizesPerMaterial; ++size) {
        const SupplyHydraulicRow row = SupplyHydraulicTableRow(1.34, SupplyPipeCatalogue[0], size);
        SupplyPipeMaterial rough = SupplyPipeCatalogue[0];
        rough.LowVelocityCorrection = false;
        const SupplyHydraulicRow plain = SupplyHydraulicTableRow(1.34, rough, size);
        const double factor = 0.852 * std::pow(1 + 0.867 / row.velocity, 0.3);
        QVERIFY(factor > 1.0);
        QVERIFY(qAbs(row.gradient / plain.gradient - factor) < 1e-12);
    }
}

void TestSupply::compositePipeMultipliers()
{
    page->CheckBox1->setChecked(false);
    page->Edj2->setText("1.34");
    page->Rbjpap->setChecked(true);
    page->Button1Click();
    QCOMPARE(form::cellText(page->StringGrid1, 0, 1), "de12");
    QCOMPARE(form::cellText(page->StringGrid1, 1, 1), "24.77");

    const SupplyPipeMaterial& composite = SupplyPipeCatalogue[2];
    SupplyPipeMaterial unscaled = composite;
    unscaled.Multipliers = NoMultipliers;
    const double multipliers[] = {1.3, 1.2, 1.08, 1.07, 0.9, 0.65, 1.0, 1.0, 1.0};
    for (int size = 0; size < SizesPerMaterial; ++size) {
        const double ratio = SupplyHydraulicTableRow(1.34, composite, size).gradient /
                             SupplyHydraulicTableRow(1.34, unscaled, size).gradient;
        QVERIFY2(qAbs(ratio - multipliers[size]) < 1e-12, qPrintable(QString::number(size)));
        QCOMPARE(form::cellText(page->StringGrid1, 2, size + 1),
                 fixedQText(SupplyHydraulicTableRow(1.34, composite, size).gradient, 1, 2));
    }
}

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
    QTest::newRow("zero flow with decimals") << false << "100" << "0.00" << "零流量不用计算";
}

void TestSupply::messagesLeaveAnEmptyTable()
{
    QFETCH(bool, byFixtureUnits);
    QFETCH(QString, fixtureUnits);
    QFETCH(QString, flow);
    QFETCH(QString, message);
    page->CheckBox1->setChecked(byFixtureUnits);
    page->Edj1->setText(fixtureUnits);
    page->Edj2->setText(flow);
    page->Button1Click();
    QCOMPARE(services->informationTexts(), QStringList{message});
    QVERIFY(tableBodyIsEmpty(page->StringGrid1));
    QCOMPARE(tableRow(page->StringGrid1, 0), (QStringList{"管径(mm)", "流速V(m/s)", "坡降i(pa/m)"}));
    QCOMPARE(page->Edj2->text(), flow);
    QCOMPARE(page->Label2->text(), "水力计算表(q=5.00L/s)");
}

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
    TForm1& form = *window;
    page->CheckBox1->setChecked(false);
    page->Edj2->setText("-5");
    page->Rbjg->setChecked(true);
    QTest::mouseClick(page->Button1, Qt::LeftButton);
    QCOMPARE(services->errorTexts(), QStringList{"Invalid floating point operation."});
    QCOMPARE(page->Label2->text(), "水力计算表(q=-5.00L/s)");
    QCOMPARE(tableRow(page->StringGrid1, 1), (QStringList{"DN25", "-9.42", "90362.30"}));
    for (int row = 2; row <= 6; ++row) QVERIFY(!form::cellText(page->StringGrid1, 2, row).isEmpty());
    for (int row = 7; row <= 9; ++row) QCOMPARE(tableRow(page->StringGrid1, row), (QStringList{"", "", ""}));

    // Every other material fails on its first row: a non-integer power of a
    // negative flow.
    services->clear();
    page->Rbjgcs->setChecked(true);
    QTest::mouseClick(page->Button1, Qt::LeftButton);
    QCOMPARE(services->errorTexts(), QStringList{"Invalid floating point operation."});
    QVERIFY(tableBodyIsEmpty(page->StringGrid1));
    Q_UNUSED(form);
}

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
    QVERIFY(page->Rbjgcs->isChecked());
}

void TestSupply::commaLocaleReadsItsOwnFlow()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    page->Button1Click();
    QVERIFY(services->boxes.empty());
    QCOMPARE(page->Edj2->text(), "5,00");
    QCOMPARE(page->Label2->text(), "水力计算表(q=5.00L/s)");
    QCOMPARE(tableRow(page->StringGrid1, 1), (QStringList{"DN25", "11.05", "38050.94"}));

    page->CheckBox1->setChecked(false);
    page->Edj2->setText("1,34");
    page->Button1Click();
    QVERIFY(services->boxes.empty());
    QCOMPARE(page->Label2->text(), "水力计算表(q=1.34L/s)");
}

QTEST_MAIN(TestSupply)
#include "tst_supply.moc"
