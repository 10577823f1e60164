/*
 * Lays out the page's controls, reads them into a SupplyInput, runs SupplyCommand on it and puts
 * the outcome back into the same controls. The constructor leaves the category unchosen and the
 * table headings to setStartupDefaults, which therefore has to run before the first Button1Click.
 * Material buttons are tied to SupplyPipeCatalogue by object name: reading and setting both look a
 * button up by its entry's selector. The last run is kept together with the input it ran on.
 */
#include "supply_page.h"

#include "design_flow.h"
#include "elided_selector.h"
#include "pipe_catalogue.h"
#include "supply_command.h"

#include "ui/box_number.h"
#include "ui/form_builder.h"
#include "ui/outcome_view.h"
#include "ui/stale_results.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <array>
#include <string_view>

using namespace supply;

namespace {

// Row 0 of the table: size, velocity, friction gradient.
constexpr std::array<std::string_view, 3> TableHeadings{"管径(mm)", "流速V(m/s)", "坡降i(pa/m)"};

}  // namespace

// The services are held by reference and used by Button1Click, so they must outlive the page.
SupplyPage::SupplyPage(WindowServices& services, QWidget* parent) : QWidget(parent), services_(services)
{
    setObjectName(QStringLiteral("TabSheet1"));
    buildControls();
}

// The controls start with the texts and states of the command's defaults.
void SupplyPage::buildControls()
{
    const SupplyInput defaults;
    GroupBox1 = form::groupBox(this, "GroupBox1", QString(), {0, 0, 609, 327});
    // The default is checked and Qt widgets start enabled, so Edj1 and Cbj1 need no call to
    // CheckBox1Click here; a default of false would need one.
    CheckBox1 = form::checkBox(GroupBox1, "CheckBox1", QStringLiteral("根据当量数计算流量"), {19, 20, 121, 17},
                               defaults.byFixtureUnits);
    Lbj1 = form::label(GroupBox1, "Lbj1", QStringLiteral("建筑物类别："), {26, 49, 66, 13});
    QStringList categories;
    for (const BuildingCategory& category : BuildingCategories) categories << toQString(category.caption);
    Cbj1 = buildCategorySelector(categories);
    Lbj2 = form::label(GroupBox1, "Lbj2", QStringLiteral("当量数："), {26, 84, 44, 13});
    Edj1 = form::editBox(GroupBox1, "Edj1", toQString(defaults.fixtureUnits), {89, 76, 40, 21});
    CheckBox2 = form::checkBox(GroupBox1, "CheckBox2", QStringLiteral("自闭式大便器冲洗阀"), {152, 80, 129, 17},
                               defaults.flushValve);
    Lbj3 = form::label(GroupBox1, "Lbj3", QStringLiteral("流量(L/s)："), {26, 118, 55, 13});
    Edj2 = form::editBox(GroupBox1, "Edj2", toQString(defaults.flow), {89, 112, 40, 21});
    // Keeps input methods from composing text in the flow box.
    Edj2->setAttribute(Qt::WA_InputMethodEnabled, false);
    Button1 = form::button(GroupBox1, "Button1", QStringLiteral("计            算"), {151, 111, 123, 25});
    Label2 = form::label(GroupBox1, "Label2", QStringLiteral("水力计算表"), {310, 22, 55, 13});
    // Three columns by ten rows: row 0 holds the headings, rows 1 to 9 the sizes.
    StringGrid1 = form::grid(GroupBox1, "StringGrid1", {312, 40, 273, 265}, 3, 10, 88, 25);
    StringGrid1->setFont(form::songtiFont(12));
    // Creates GroupBox8, so it has to come before that box is searched for its radio buttons
    // below.
    buildMaterialSelectors();
    form::raiseLabels(GroupBox1);

    setTabOrder(CheckBox1, Cbj1);
    setTabOrder(Cbj1, Edj1);
    setTabOrder(Edj1, CheckBox2);
    setTabOrder(CheckBox2, Edj2);
    setTabOrder(Edj2, Button1);

    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    QList<QWidget*> inputs{CheckBox1, Cbj1, Edj1, CheckBox2, Edj2};
    for (QRadioButton* material : GroupBox8->findChildren<QRadioButton*>()) inputs << material;
    new StaleResults(Button1, inputs, {Edj2, Label2, StringGrid1}, this);
}

// The longest captions are wider than the closed box: it shows them cut
// short with "…" and whole in its tooltip; the open list shows all eleven
// whole.
QComboBox* SupplyPage::buildCategorySelector(const QStringList& categories)
{
    auto* selector = new ElidedSelector(GroupBox1);
    selector->setObjectName(QStringLiteral("Cbj1"));
    selector->setGeometry(89, 44, 195, 22);
    selector->addItems(categories);
    // Adding items to an empty combo box selects the first, so the choice is cleared again; until
    // one is chosen, a calculation from fixture units is refused.
    selector->setCurrentIndex(-1);
    selector->setMaxVisibleItems(static_cast<int>(categories.size()));
    return selector;
}

void SupplyPage::buildMaterialSelectors()
{
    GroupBox8 = form::groupBox(GroupBox1, "GroupBox8", QStringLiteral("管材"), {24, 156, 265, 148});
    const auto startMaterial = static_cast<std::size_t>(SupplyInput{}.material);
    // Picks the button named by the default entry, so changing SupplyInput's default moves the
    // starting check with it.
    const auto checked = [&](std::string_view selector) {
        return selector == SupplyPipeCatalogue[startMaterial].selector;
    };
    Rbjg = form::radioButton(GroupBox8, "Rbjg", QStringLiteral("水煤气钢管"), {10, 27, 80, 17}, checked("Rbjg"), true);
    Rbjgcs =
        form::radioButton(GroupBox8, "Rbjgcs", QStringLiteral("衬塑钢管"), {10, 49, 89, 17}, checked("Rbjgcs"), true);
    Rbjgts =
        form::radioButton(GroupBox8, "Rbjgts", QStringLiteral("涂塑钢管"), {10, 71, 80, 17}, checked("Rbjgts"), true);
    Rbjt = form::radioButton(GroupBox8, "Rbjt", QStringLiteral("铜管"), {10, 95, 72, 17}, false, false);
    Rbjbx = form::radioButton(GroupBox8, "Rbjbx", QStringLiteral("薄壁不锈钢管"), {10, 117, 80, 17}, false, false);
    Rbjppr =
        form::radioButton(GroupBox8, "Rbjppr", QStringLiteral("PPR给水管"), {109, 25, 80, 18}, checked("Rbjppr"), true);
    Rbjupvc = form::radioButton(GroupBox8, "Rbjupvc", QStringLiteral("UPVC给水管"), {109, 48, 88, 17},
                                checked("Rbjupvc"), true);
    Rbjpap =
        form::radioButton(GroupBox8, "Rbjpap", QStringLiteral("铝塑复合管"), {109, 74, 88, 11}, checked("Rbjpap"), true);
    Rbjpex = form::radioButton(GroupBox8, "Rbjpex", QStringLiteral("交联聚乙烯管（PEX）"), {109, 94, 128, 17}, false, false);
    Rbjpvcc =
        form::radioButton(GroupBox8, "Rbjpvcc", QStringLiteral("氯化聚氯乙烯管（PVC-C）"), {108, 115, 148, 17}, false, false);
}

// Tested in catalogue order; each checked selector replaces the entry taken
// so far, so the last checked one in that order wins.
int SupplyPage::selectedMaterial() const
{
    // Also the answer when no catalogue button is checked, so the command still gets an entry
    // number.
    int selected = SupplyInput{}.material;
    for (std::size_t index = 0; index < SupplyPipeCatalogue.size(); ++index) {
        const auto* selector = GroupBox8->findChild<QRadioButton*>(toQString(SupplyPipeCatalogue[index].selector));
        if (selector && selector->isChecked()) selected = static_cast<int>(index);
    }
    return selected;
}

SupplyInput SupplyPage::input() const
{
    SupplyInput input;
    input.byFixtureUnits = CheckBox1->isChecked();
    input.category = Cbj1->currentIndex();
    input.fixtureUnits = Edj1->text().toStdString();
    input.flushValve = CheckBox2->isChecked();
    input.flow = Edj2->text().toStdString();
    input.material = selectedMaterial();
    input.decimalSeparator = regionalDecimalSeparator().toStdString();
    return input;
}

void SupplyPage::setInput(const SupplyInput& input)
{
    CheckBox1->setChecked(input.byFixtureUnits);
    // setChecked emits no clicked signal, so the enabled states are brought in line by a direct
    // call.
    CheckBox1Click();
    Cbj1->setCurrentIndex(input.category);
    Edj1->setText(toQString(input.fixtureUnits));
    CheckBox2->setChecked(input.flushValve);
    Edj2->setText(toQString(input.flow));
    // A negative entry turns into a huge unsigned number, so the one comparison refuses both ends;
    // the checked button then stays as it was.
    const std::size_t material = static_cast<std::size_t>(input.material);
    if (material < SupplyPipeCatalogue.size()) {
        if (auto* selector = GroupBox8->findChild<QRadioButton*>(toQString(SupplyPipeCatalogue[material].selector)))
            selector->setChecked(true);
    }
}

bool SupplyPage::Button1Click()
{
    // Read before the run, because showing the outcome may overwrite Edj2 with the design flow.
    const SupplyInput typed = input();
    // Stored before the signal, so a slot that asks for lastCalculation gets this run; directly
    // connected slots run before the controls show the outcome.
    lastCalculation_ = Calculation{typed, SupplyCommand(typed)};
    emit calculationRun();
    return showOutcome(*this, lastCalculation_->outcome, services_);
}

void SupplyPage::setStartupDefaults()
{
    for (int column = 0; column < static_cast<int>(TableHeadings.size()); ++column)
        form::setCell(StringGrid1, column, 0, toQString(TableHeadings[static_cast<std::size_t>(column)]));
    // The selector opens at -1; without this the first calculation from fixture units would end in
    // "错了吧".
    Cbj1->setCurrentIndex(SupplyInput{}.category);
}

void SupplyPage::CheckBox1Click()
{
    // CheckBox2 and Edj2 stay enabled either way: the flow typed into Edj2 is used when the box is
    // off and may be overwritten when it is on.
    const bool byFixtureUnits = CheckBox1->isChecked();
    Edj1->setEnabled(byFixtureUnits);
    Cbj1->setEnabled(byFixtureUnits);
}
