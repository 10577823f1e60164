/*
 * Builds the drainage page and connects its controls to the commands. A click on the button
 * gathers the boxes through input(), runs DrainageCommand, keeps input and outcome together in
 * lastCalculation_, emits calculationRun and shows the outcome. A size picked by the user goes
 * through DrainageSizePreset and the same showOutcome, but is not kept as a calculation. The edit
 * boxes get their default texts when they are built, while the selectors get their indexes from
 * setStartupDefaults.
 */
#include "drainage_page.h"

#include "drainage_command.h"
#include "fixture_reference.h"

#include "ui/box_number.h"
#include "ui/form_builder.h"
#include "ui/outcome_view.h"
#include "ui/stale_results.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <string_view>

using namespace drainage;

DrainagePage::DrainagePage(WindowServices& services, QWidget* parent) : QWidget(parent), services_(services)
{
    setObjectName(QStringLiteral("TabSheet4"));
    buildControls();
}

// The order matters: GroupBox10 comes first as the parent of the rest, and the tab order, the
// connections and StaleResults come last because they use the finished controls.
void DrainagePage::buildControls()
{
    GroupBox10 = form::groupBox(this, "GroupBox10", QString(), {0, 0, 609, 327});
    Lbw1 = form::label(GroupBox10, "Lbw1", QStringLiteral("提示："), {15, 17, 33, 13});
    buildFixtureReference();
    buildFlowInputs();
    buildPipeInputs();
    buildResults();
    Button4 = form::button(GroupBox10, "Button4", QStringLiteral("计                      算"), {268, 279, 321, 22});
    form::raiseLabels(GroupBox10);
    setTabOrders();

    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    // Only the user's own pick presets slope and fullness; selecting the
    // default size at start-up leaves the form's texts alone.
    connect(Cbw2, &QComboBox::activated, this, [this] { Cbw2Change(); });
    new StaleResults(Button4, {edw1, edw2, Edw3, Cbw1, Cbw2, Edw4, edw5}, {Edw6, Edw7}, this);
}

void DrainagePage::buildFixtureReference()
{
    Memo3 = form::memo(GroupBox10, "Memo3", {14, 34, 243, 265}, form::songtiFont(12), true);
    Memo3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the table take the focus by click and by Tab; setTabOrders puts it at the end of the
    // chain.
    Memo3->setFocusPolicy(Qt::StrongFocus);
    // Flat: a plain one-pixel border on the window's own background.
    Memo3->setFrameStyle(QFrame::Box | QFrame::Plain);
    // Works on a copy, since the widget's palette can only be changed by setting a whole one.
    QPalette palette = Memo3->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    Memo3->setPalette(palette);
    QStringList lines;
    for (std::string_view line : FixtureReferenceLines) lines << toQString(line);
    form::setMemoLines(Memo3, lines);
}

// The boxes start with the texts of the command's defaults.
void DrainagePage::buildFlowInputs()
{
    const DrainageInput defaults;
    GroupBox12 = form::groupBox(GroupBox10, "GroupBox12", QStringLiteral("流量计算"), {267, 25, 156, 126});
    Lbw2 = form::label(GroupBox12, "Lbw2", QStringLiteral("系数a："), {19, 29, 39, 13});
    edw1 = form::editBox(GroupBox12, "edw1", toQString(defaults.alpha), {92, 24, 41, 21});
    Lbw3 = form::label(GroupBox12, "Lbw3", QStringLiteral("总当量数Np："), {17, 60, 69, 13});
    edw2 = form::editBox(GroupBox12, "edw2", toQString(defaults.fixtureUnits), {92, 54, 40, 21});
    Lbw4 = form::label(GroupBox12, "Lbw4", QStringLiteral("qmax(L/s):"), {16, 88, 50, 13});
    Edw3 = form::editBox(GroupBox12, "Edw3", toQString(defaults.largestDischarge), {91, 88, 41, 21});
}

// Fills both selectors without choosing an item; the slope and fullness texts already match the
// default size DN100, which setStartupDefaults selects.
void DrainagePage::buildPipeInputs()
{
    const DrainageInput defaults;
    GroupBox13 = form::groupBox(GroupBox10, "GroupBox13", QStringLiteral("水力计算要素"), {432, 25, 158, 126});
    Lbw5 = form::label(GroupBox13, "Lbw5", QStringLiteral("管材:"), {24, 21, 25, 13});
    // The item order gives the index that is later used in the pipe tables, so it must match them.
    Cbw1 = form::pickList(GroupBox13, "Cbw1", form::itemList(DrainMaterialItems), {72, 16, 80, 22});
    Lbw6 = form::label(GroupBox13, "Lbw6", QStringLiteral("管径："), {24, 46, 33, 13});
    Cbw2 = form::pickList(GroupBox13, "Cbw2", form::itemList(DrainSizeItems), {73, 43, 80, 22});
    Lbw7 = form::label(GroupBox13, "Lbw7", QStringLiteral("管坡："), {24, 77, 33, 13});
    Edw4 = form::editBox(GroupBox13, "Edw4", toQString(defaults.slope), {73, 71, 77, 21});
    Lbw8 = form::label(GroupBox13, "Lbw8", QStringLiteral("h/D:"), {24, 104, 22, 13});
    edw5 = form::editBox(GroupBox13, "edw5", toQString(defaults.fullness), {74, 99, 77, 21});
}

void DrainagePage::buildResults()
{
    GroupBox14 = form::groupBox(GroupBox10, "GroupBox14", QStringLiteral("结果"), {268, 175, 322, 94});
    Lbw9 = form::label(GroupBox14, "Lbw9", QStringLiteral("计算流量："), {17, 28, 55, 13});
    Edw6 = form::editBox(GroupBox14, "Edw6", QString(), {91, 24, 227, 21}, true);
    Lbw10 = form::label(GroupBox14, "Lbw10", QStringLiteral("管道排水量："), {17, 57, 66, 13});
    Edw7 = form::editBox(GroupBox14, "Edw7", QString(), {90, 56, 228, 21}, true);
}

// Tab order follows the form: the button, the flow inputs, the pipe inputs
// (size before material), the results, then the reference table.
void DrainagePage::setTabOrders()
{
    QWidget* const chain[] = {Button4, edw1, edw2, Edw3, Cbw2, Edw4, edw5, Cbw1, Edw6, Edw7, Memo3};
    // Each call links a control to the one before it, so the pairs have to be set from front to
    // back.
    for (std::size_t i = 1; i < std::size(chain); ++i) setTabOrder(chain[i - 1], chain[i]);
}

// Takes the texts unparsed, so that a bad number is met inside DrainageCommand and becomes part of
// its outcome. A selector with nothing chosen gives -1, for which the command finds no pipe and
// writes only the design flow.
DrainageInput DrainagePage::input() const
{
    DrainageInput input;
    input.alpha = edw1->text().toStdString();
    input.fixtureUnits = edw2->text().toStdString();
    input.largestDischarge = Edw3->text().toStdString();
    input.material = Cbw1->currentIndex();
    input.size = Cbw2->currentIndex();
    input.slope = Edw4->text().toStdString();
    input.fullness = edw5->text().toStdString();
    // Read at each call, so a calculation uses the separator in force when it is run.
    input.decimalSeparator = regionalDecimalSeparator().toStdString();
    return input;
}

// Setting an index from code does not emit activated, so no preset overwrites the given texts:
// DN150 with a slope of "0.020" keeps it, where a user's pick would write "0.010". The decimal
// separator has no control and is not applied.
void DrainagePage::setInput(const DrainageInput& input)
{
    edw1->setText(QString::fromStdString(input.alpha));
    edw2->setText(QString::fromStdString(input.fixtureUnits));
    Edw3->setText(QString::fromStdString(input.largestDischarge));
    Cbw1->setCurrentIndex(input.material);
    Cbw2->setCurrentIndex(input.size);
    Edw4->setText(QString::fromStdString(input.slope));
    edw5->setText(QString::fromStdString(input.fullness));
}

// Reads the boxes once, so the stored input is exactly the one calculated. The result is stored
// before the signal, so that directly connected receivers already find the new calculation; one
// that stopped is stored too.
bool DrainagePage::Button4Click()
{
    const DrainageInput typed = input();
    lastCalculation_ = Calculation{typed, DrainageCommand(typed)};
    emit calculationRun();
    return showOutcome(*this, lastCalculation_->outcome, services_);
}

// Picking DN150, index 4, writes "0.010" as slope and "0.6" as fullness, replacing what was typed
// there.
bool DrainagePage::Cbw2Change()
{
    return showOutcome(*this, DrainageSizePreset(Cbw2->currentIndex()), services_);
}

// Needs the selectors already built and filled. It chooses material 0 and size 2, and the size
// preset does not run.
void DrainagePage::setStartupDefaults()
{
    const DrainageInput defaults;
    Cbw1->setCurrentIndex(defaults.material);
    Cbw2->setCurrentIndex(defaults.size);
}
