#include "supply_page.h"

#include "design_flow.h"
#include "hydraulic_table.h"
#include "pipe_catalogue.h"

#include "ui/handler_runner.h"
#include "ui/window_services.h"
#include "ui/box_number.h"
#include "ui/form_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using namespace supply;

namespace {


// The flow box is an input box too, so the flow is written in the user's
// regional notation and reads back as exactly the flow shown.
QString regionalFixedText(double value)
{
    QString text = fixedQText(value, 1, 2);
    return text.replace(QLatin1Char('.'), regionalDecimalSeparator());
}

}  // namespace

SupplyPage::SupplyPage(WindowServices& services, QWidget* parent) : QWidget(parent), services_(services)
{
    setObjectName(QStringLiteral("TabSheet1"));
    buildControls();
}

void SupplyPage::buildControls()
{
    GroupBox1 = form::groupBox(this, "GroupBox1", QString(), {0, 0, 609, 327});
    CheckBox1 = form::checkBox(GroupBox1, "CheckBox1", QStringLiteral("根据当量数计算流量"), {19, 20, 121, 17}, true);
    Lbj1 = form::label(GroupBox1, "Lbj1", QStringLiteral("建筑物类别："), {26, 49, 66, 13});
    QStringList categories;
    for (const BuildingCategory& category : BuildingCategories) categories << toQString(category.caption);
    Cbj1 = form::pickList(GroupBox1, "Cbj1", categories, {89, 44, 195, 22});
    Cbj1->setMaxVisibleItems(static_cast<int>(BuildingCategories.size()));
    Lbj2 = form::label(GroupBox1, "Lbj2", QStringLiteral("当量数："), {26, 84, 44, 13});
    Edj1 = form::editBox(GroupBox1, "Edj1", QStringLiteral("100"), {89, 76, 40, 21});
    CheckBox2 = form::checkBox(GroupBox1, "CheckBox2", QStringLiteral("自闭式大便器冲洗阀"), {152, 80, 129, 17}, false);
    Lbj3 = form::label(GroupBox1, "Lbj3", QStringLiteral("流量(L/s)："), {26, 118, 55, 13});
    Edj2 = form::editBox(GroupBox1, "Edj2", QStringLiteral("1.34"), {89, 112, 40, 21});
    Edj2->setAttribute(Qt::WA_InputMethodEnabled, false);
    Button1 = form::button(GroupBox1, "Button1", QStringLiteral("计            算"), {151, 111, 123, 25});
    Label2 = form::label(GroupBox1, "Label2", QStringLiteral("水力计算表"), {310, 22, 55, 13});
    StringGrid1 = form::grid(GroupBox1, "StringGrid1", {312, 40, 273, 265}, 3, 10, 88, 25);
    StringGrid1->setFont(form::songtiFont(12));
    buildMaterialSelectors();
    form::raiseLabels(GroupBox1);

    setTabOrder(CheckBox1, Cbj1);
    setTabOrder(Cbj1, Edj1);
    setTabOrder(Edj1, CheckBox2);
    setTabOrder(CheckBox2, Edj2);
    setTabOrder(Edj2, Button1);

    connect(CheckBox1, &QCheckBox::clicked, this, [this] { runHandler(services_, [this] { CheckBox1Click(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { runHandler(services_, [this] { Button1Click(); }); });
}

void SupplyPage::buildMaterialSelectors()
{
    GroupBox8 = form::groupBox(GroupBox1, "GroupBox8", QStringLiteral("管材"), {24, 156, 265, 148});
    Rbjg = form::radioButton(GroupBox8, "Rbjg", QStringLiteral("水煤气钢管"), {10, 27, 80, 17}, false, true);
    Rbjgcs = form::radioButton(GroupBox8, "Rbjgcs", QStringLiteral("衬塑钢管"), {10, 49, 89, 17}, true, true);
    Rbjgts = form::radioButton(GroupBox8, "Rbjgts", QStringLiteral("涂塑钢管"), {10, 71, 80, 17}, false, true);
    Rbjt = form::radioButton(GroupBox8, "Rbjt", QStringLiteral("铜管"), {10, 95, 72, 17}, false, false);
    Rbjbx = form::radioButton(GroupBox8, "Rbjbx", QStringLiteral("薄壁不锈钢管"), {10, 117, 80, 17}, false, false);
    Rbjppr = form::radioButton(GroupBox8, "Rbjppr", QStringLiteral("PPR给水管"), {109, 25, 80, 18}, false, true);
    Rbjupvc = form::radioButton(GroupBox8, "Rbjupvc", QStringLiteral("UPVC给水管"), {109, 48, 88, 17}, false, true);
    Rbjpap = form::radioButton(GroupBox8, "Rbjpap", QStringLiteral("铝塑复合管"), {109, 74, 88, 11}, false, true);
    Rbjpex = form::radioButton(GroupBox8, "Rbjpex", QStringLiteral("交联聚乙烯管（PEX）"), {109, 94, 128, 17}, false, false);
    Rbjpvcc =
        form::radioButton(GroupBox8, "Rbjpvcc", QStringLiteral("氯化聚氯乙烯管（PVC-C）"), {108, 115, 148, 17}, false, false);
}

const SupplyPipeMaterial& SupplyPage::selectedMaterial() const
{
    // Tested in catalogue order; each checked selector replaces the entry
    // taken so far.
    const SupplyPipeMaterial* selected = &SupplyPipeCatalogue[PlasticLinedSteel];
    for (const SupplyPipeMaterial& material : SupplyPipeCatalogue) {
        const auto* selector = GroupBox8->findChild<QRadioButton*>(toQString(material.selector));
        if (selector && selector->isChecked()) selected = &material;
    }
    return *selected;
}

void SupplyPage::clearTableBody()
{
    for (int row = 1; row <= SizesPerMaterial; ++row) form::clearGridRow(StringGrid1, row);
}

void SupplyPage::Button1Click()
{
    const SupplyPipeMaterial& material = selectedMaterial();
    clearTableBody();
    const BuildingCategory& category = BuildingCategories[static_cast<std::size_t>(Cbj1->currentIndex())];

    if (CheckBox1->isChecked()) {
        const std::optional<double> fixtureUnits = guardedBoxNumber(Edj1->text());
        if (!fixtureUnits) {
            services_.information(QStringLiteral("错了吧"));
            return;
        }
        if (*fixtureUnits == 0) {
            services_.information(QStringLiteral("零当量不用计算"));
            return;
        }
        const double flow = SupplyDesignFlow(*fixtureUnits, category, CheckBox2->isChecked());
        Edj2->setText(regionalFixedText(flow));
    }

    const std::optional<double> flow = guardedBoxNumber(Edj2->text());
    if (!flow) {
        services_.information(QStringLiteral("错了吧"));
        return;
    }
    if (*flow == 0) {
        services_.information(QStringLiteral("零流量不用计算"));
        return;
    }
    Label2->setText(QStringLiteral("水力计算表(q=") + fixedQText(*flow, 1, 2) + QStringLiteral("L/s)"));
    Label2->adjustSize();
    fillTable(*flow, material);
}

// Each row is written before the next is computed, so a fault on a later row
// leaves the rows before it on the page.
void SupplyPage::fillTable(double flow, const SupplyPipeMaterial& material)
{
    for (int size = 0; size < SizesPerMaterial; ++size) {
        const SupplyHydraulicRow row = SupplyHydraulicTableRow(flow, material, size);
        form::setCell(StringGrid1, 0, size + 1, toQString(row.sizeLabel));
        form::setCell(StringGrid1, 1, size + 1, fixedQText(row.velocity, 1, 2));
        form::setCell(StringGrid1, 2, size + 1, fixedQText(row.gradient, 1, 2));
    }
}

void SupplyPage::CheckBox1Click()
{
    const bool byFixtureUnits = CheckBox1->isChecked();
    Edj1->setEnabled(byFixtureUnits);
    Cbj1->setEnabled(byFixtureUnits);
}
