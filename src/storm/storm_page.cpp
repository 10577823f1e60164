/*
 * Builds the storm page's two groups of boxes and runs a command for each. A button click collects
 * the box texts into an input struct, runs the command, keeps input and outcome together as the
 * last run, emits calculationRun and then shows the outcome. The boxes are not checked here: their
 * texts go to the command unparsed, and refusals come back inside the outcome. The two groups
 * share no results, so each can be run without the other.
 */
#include "storm_page.h"

#include "storm_command.h"

#include "ui/box_number.h"
#include "ui/form_builder.h"
#include "ui/outcome_view.h"
#include "ui/stale_results.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <array>
#include <string>

namespace {

// QString::fromStdString reads the bytes as UTF-8, so the argument must be UTF-8.
QString qText(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

}  // namespace

StormPage::StormPage(WindowServices& services, QWidget* parent) : QWidget(parent), services_(services)
{
    setObjectName(QStringLiteral("TabSheet5"));
    // Both groups must be built before the last two calls, because the widget pointers have no
    // value until then and the tab order and connections use widgets of both groups.
    buildRainfallGroup();
    buildSewerGroup();
    setTabOrders();
    connectButtons();
}

void StormPage::buildRainfallGroup()
{
    // The boxes start from the defaults of the command's own input struct, so the page and the
    // command cannot drift apart in their starting values.
    const storm::StormRainfallInput defaults;
    GroupBox2 = form::groupBox(this, "GroupBox2", QStringLiteral("雨水量计算"), {0, 0, 609, 189});
    Lby1 = form::label(GroupBox2, "Lby1", QStringLiteral("A1:"), {36, 28, 16, 13});
    Edy1 = form::editBox(GroupBox2, "Edy1", qText(defaults.A1), {64, 24, 50, 21});
    Lby2 = form::label(GroupBox2, "Lby2", QStringLiteral("C:"), {36, 57, 10, 13});
    Edy2 = form::editBox(GroupBox2, "Edy2", qText(defaults.C), {64, 53, 50, 21});
    Lby3 = form::label(GroupBox2, "Lby3", QStringLiteral("b:"), {36, 87, 9, 13});
    Edy3 = form::editBox(GroupBox2, "Edy3", qText(defaults.b), {64, 83, 50, 21});
    Lby4 = form::label(GroupBox2, "Lby4", QStringLiteral("n:"), {36, 117, 9, 13});
    Edy4 = form::editBox(GroupBox2, "Edy4", qText(defaults.n), {64, 113, 50, 21});
    Lby5 = form::label(GroupBox2, "Lby5", QStringLiteral("降雨历时t(min)："), {144, 28, 80, 13});
    Edy5 = form::editBox(GroupBox2, "Edy5", qText(defaults.t), {229, 24, 50, 21});
    Lby6 = form::label(GroupBox2, "Lby6", QStringLiteral("重现期P(年):"), {144, 57, 60, 13});
    Edy6 = form::editBox(GroupBox2, "Edy6", qText(defaults.P), {229, 53, 50, 21});
    Lby7 = form::label(GroupBox2, "Lby7", QStringLiteral("流域面积(ha)："), {144, 87, 73, 13});
    Edy7 = form::editBox(GroupBox2, "Edy7", qText(defaults.F), {229, 83, 50, 21});
    Lby8 = form::label(GroupBox2, "Lby8", QStringLiteral("综合径流系数："), {144, 117, 77, 13});
    Edy8 = form::editBox(GroupBox2, "Edy8", qText(defaults.psi), {229, 113, 50, 21});
    Button3 = form::button(GroupBox2, "Button3", QStringLiteral("计        算"), {40, 150, 241, 25});
    Label16 = form::label(GroupBox2, "Label16", QStringLiteral("计算结果："), {304, 16, 55, 13});
    // Seven lines of the 14-pixel face fill the memo's height only at a line
    // pitch of 18 pixels; the face's own spacing would hide the storm flow.
    Memo2 = form::compactMemo(GroupBox2, "Memo2", {320, 36, 273, 136}, form::songtiFont(14), 18);
    form::raiseLabels(GroupBox2);
}

void StormPage::buildSewerGroup()
{
    GroupBox7 = form::groupBox(this, "GroupBox7", QStringLiteral("雨水管计算"), {0, 189, 609, 138});
    Lby9 = form::label(GroupBox7, "Lby9", QStringLiteral("坡度(千分之一)："), {24, 22, 83, 13});
    Lby9->setFont(form::windowFont());
    // Sized again after the font is set, because the width the text needs depends on the font.
    Lby9->adjustSize();
    Edy9 = form::editBox(GroupBox7, "Edy9", qText(storm::StormSewerInput{}.slope), {112, 17, 57, 21});
    Button5 = form::button(GroupBox7, "Button5", QStringLiteral("杳看雨水管排水能力"), {200, 16, 129, 25});
    // Nine columns and three rows: the headings take column 0 and row 0, which leaves columns 1 to
    // 8 for the eight pipes and rows 1 and 2 for capacity and velocity.
    StringGrid2 = form::grid(GroupBox7, "StringGrid2", {26, 56, 552, 66}, 9, 3, 60, 20);
    // The grid has its place in the tab order: it takes the focus from the
    // keyboard and shows it on its current cell, the user still cannot edit
    // a cell, and Tab leaves it for the next control instead of walking its
    // cells.
    StringGrid2->setFocusPolicy(Qt::StrongFocus);
    StringGrid2->setTabKeyNavigation(false);
    form::raiseLabels(GroupBox7);
}

void StormPage::setTabOrders()
{
    // The order runs across both groups and differs from the order of creation, so a new box has
    // to be entered here as well.
    const std::array<QWidget*, 13> order{Memo2, Edy5, Edy6, Button3, Edy1, Edy2, Edy3,
                                         Edy4,  Edy7, Edy8, Edy9,    StringGrid2, Button5};
    // Each call places one widget after its predecessor, so the pairs must be linked from front to
    // back; 13 widgets take 12 calls.
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void StormPage::connectButtons()
{
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    // Each button is tied to its own boxes and its own result widget, so the slope box belongs
    // with the grid and not with the memo.
    new StaleResults(Button3, {Edy1, Edy2, Edy3, Edy4, Edy5, Edy6, Edy7, Edy8}, {Memo2}, this);
    new StaleResults(Button5, {Edy9}, {StringGrid2}, this);
}

// What the window's start-up writes before the first calculation: the
// headings of the sewer grid, the quantities down column 0 and the
// diameters along row 0, which name the pipes the calculation fills.
void StormPage::setStartupDefaults()
{
    for (std::size_t row = 0; row < storm::SewerRowHeadings.size(); ++row)
        form::setCell(StringGrid2, 0, static_cast<int>(row), toQString(storm::SewerRowHeadings[row]));
    // Shifted by one because column 0 holds the row headings: "300" at index 0 goes to column 1,
    // where computeSewerTable puts the 300 mm pipe (300 / 100 - 2 = 1).
    for (std::size_t column = 0; column < storm::SewerDiameters.size(); ++column)
        form::setCell(StringGrid2, static_cast<int>(column) + 1, 0, toQString(storm::SewerDiameters[column]));
}

storm::StormRainfallInput StormPage::rainfallInput() const
{
    storm::StormRainfallInput input;
    input.A1 = Edy1->text().toStdString();
    input.C = Edy2->text().toStdString();
    input.b = Edy3->text().toStdString();
    input.n = Edy4->text().toStdString();
    input.t = Edy5->text().toStdString();
    input.P = Edy6->text().toStdString();
    input.F = Edy7->text().toStdString();
    input.psi = Edy8->text().toStdString();
    // The separator is taken at the time of reading and travels with the texts, so a later parse
    // of this input reads them as the command did.
    input.decimalSeparator = regionalDecimalSeparator().toStdString();
    return input;
}

void StormPage::setInputs(const storm::StormRainfallInput& rainfall, const storm::StormSewerInput& sewer)
{
    // Only the texts are replaced. Nothing is calculated until Button3Click or Button5Click is
    // called, and the separators held in the two structs are not used.
    Edy1->setText(qText(rainfall.A1));
    Edy2->setText(qText(rainfall.C));
    Edy3->setText(qText(rainfall.b));
    Edy4->setText(qText(rainfall.n));
    Edy5->setText(qText(rainfall.t));
    Edy6->setText(qText(rainfall.P));
    Edy7->setText(qText(rainfall.F));
    Edy8->setText(qText(rainfall.psi));
    Edy9->setText(qText(sewer.slope));
}

storm::StormSewerInput StormPage::sewerInput() const
{
    storm::StormSewerInput input;
    input.slope = Edy9->text().toStdString();
    input.decimalSeparator = regionalDecimalSeparator().toStdString();
    return input;
}

bool StormPage::Button3Click()
{
    // Read once, so that the stored input is exactly the one the command ran on, even if the boxes
    // change afterwards.
    const storm::StormRainfallInput typed = rainfallInput();
    lastRainfall_ = RainfallCalculation{typed, storm::StormRainfallCommand(typed)};
    // Emitted after lastRainfall_ is set, so a directly connected slot already finds this run
    // there, and before the outcome is shown. A refused run is stored and announced too.
    emit calculationRun();
    return showOutcome(*this, lastRainfall_->outcome, services_);
}

bool StormPage::Button5Click()
{
    // Same order as in Button3Click: store the run, announce it, then show it.
    const storm::StormSewerInput typed = sewerInput();
    lastSewer_ = SewerCalculation{typed, storm::StormSewerCommand(typed)};
    emit calculationRun();
    return showOutcome(*this, lastSewer_->outcome, services_);
}
