#include "storm_page.h"

#include "rainfall_intensity.h"
#include "rainfall_report.h"
#include "sewer_table.h"

#include "ui/handler_runner.h"
#include "ui/window_services.h"
#include "ui/box_number.h"
#include "ui/form_builder.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <array>
#include <string_view>

namespace {



}  // namespace

StormPage::StormPage(WindowServices& services, QWidget* parent) : QWidget(parent), services_(services)
{
    setObjectName(QStringLiteral("TabSheet5"));
    buildRainfallGroup();
    buildSewerGroup();
    setTabOrders();
    connectButtons();
}

void StormPage::buildRainfallGroup()
{
    GroupBox2 = form::groupBox(this, "GroupBox2", QStringLiteral("雨水量计算"), {0, 0, 609, 189});
    Lby1 = form::label(GroupBox2, "Lby1", QStringLiteral("A1:"), {36, 28, 16, 13});
    Edy1 = form::editBox(GroupBox2, "Edy1", QStringLiteral("5.838"), {64, 24, 50, 21});
    Lby2 = form::label(GroupBox2, "Lby2", QStringLiteral("C:"), {36, 57, 10, 13});
    Edy2 = form::editBox(GroupBox2, "Edy2", QStringLiteral("0.745"), {64, 53, 50, 21});
    Lby3 = form::label(GroupBox2, "Lby3", QStringLiteral("b:"), {36, 87, 9, 13});
    Edy3 = form::editBox(GroupBox2, "Edy3", QStringLiteral("0"), {64, 83, 50, 21});
    Lby4 = form::label(GroupBox2, "Lby4", QStringLiteral("n:"), {36, 117, 9, 13});
    Edy4 = form::editBox(GroupBox2, "Edy4", QStringLiteral("0.442"), {64, 113, 50, 21});
    Lby5 = form::label(GroupBox2, "Lby5", QStringLiteral("降雨历时t(min)："), {144, 28, 80, 13});
    Edy5 = form::editBox(GroupBox2, "Edy5", QStringLiteral("10"), {229, 24, 50, 21});
    Lby6 = form::label(GroupBox2, "Lby6", QStringLiteral("重现期P(年):"), {144, 57, 60, 13});
    Edy6 = form::editBox(GroupBox2, "Edy6", QStringLiteral("1"), {229, 53, 50, 21});
    Lby7 = form::label(GroupBox2, "Lby7", QStringLiteral("流域面积(ha)："), {144, 87, 73, 13});
    Edy7 = form::editBox(GroupBox2, "Edy7", QStringLiteral("1.0"), {229, 83, 50, 21});
    Lby8 = form::label(GroupBox2, "Lby8", QStringLiteral("综合径流系数："), {144, 117, 77, 13});
    Edy8 = form::editBox(GroupBox2, "Edy8", QStringLiteral("0.5"), {229, 113, 50, 21});
    Button3 = form::button(GroupBox2, "Button3", QStringLiteral("计        算"), {40, 150, 241, 25});
    Label16 = form::label(GroupBox2, "Label16", QStringLiteral("计算结果："), {304, 16, 55, 13});
    // The seven result lines need about 155 pixels in the 14-pixel "宋体"
    // substitute, more than the memo's 136, and the group box ends just below
    // it: the memo keeps its size and scrolls to its last line.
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
    Lby9->adjustSize();
    Edy9 = form::editBox(GroupBox7, "Edy9", QStringLiteral("3"), {112, 17, 57, 21});
    Button5 = form::button(GroupBox7, "Button5", QStringLiteral("杳看雨水管排水能力"), {200, 16, 129, 25});
    StringGrid2 = form::grid(GroupBox7, "StringGrid2", {26, 56, 552, 66}, 9, 3, 60, 20);
    form::raiseLabels(GroupBox7);
}

// The grid takes no focus, so its place in the order is passed over.
void StormPage::setTabOrders()
{
    const std::array<QWidget*, 13> order{Memo2, Edy5, Edy6, Button3, Edy1, Edy2, Edy3,
                                         Edy4,  Edy7, Edy8, Edy9,    StringGrid2, Button5};
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void StormPage::connectButtons()
{
    connect(Button3, &QPushButton::clicked, this, [this] { runHandler(services_, [this] { Button3Click(); }); });
    connect(Button5, &QPushButton::clicked, this, [this] { runHandler(services_, [this] { Button5Click(); }); });
}

// The boxes are read in the order A1, C, b, n, t, P, F, psi; the first that
// is not a number ends the reading, and the boxes after it are not read.
std::optional<storm::RainfallInputs> StormPage::readRainfallInputs() const
{
    const std::array<const QLineEdit*, 8> boxes{Edy1, Edy2, Edy3, Edy4, Edy5, Edy6, Edy7, Edy8};
    std::array<double, 8> values{};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const std::optional<double> value = guardedBoxNumber(boxes[i]->text());
        if (!value) return std::nullopt;
        values[i] = *value;
    }
    const auto [A1, C, b, n, t, P, F, psi] = values;
    return storm::RainfallInputs{A1, C, b, n, t, P, F, psi};
}

// The memo is replaced only once the calculation has succeeded: a rejected
// input or a fault leaves the previous result standing.
void StormPage::Button3Click()
{
    const std::optional<storm::RainfallInputs> inputs = readRainfallInputs();
    if (!inputs) {
        services_.information(QStringLiteral("错了吧"));
        return;
    }
    const storm::RainfallOutcome outcome = storm::StormDesignFlow(*inputs);
    if (const auto* failure = std::get_if<storm::CheckFailure>(&outcome)) {
        services_.information(toQString(failure->message));
        return;
    }
    QStringList lines;
    for (const std::string& line : storm::RainfallReportLines(*inputs, std::get<storm::StormFlow>(outcome)))
        lines << QString::fromStdString(line);
    form::setMemoLines(Memo2, lines);
}

// Both tests run before any cell is written, so a rejected slope leaves the
// whole previous table standing. The heading row names the diameters from
// 300 mm in column 1 on.
void StormPage::Button5Click()
{
    const std::optional<double> slope = guardedBoxNumber(Edy9->text());
    if (!slope) {
        services_.information(QStringLiteral("错了吧"));
        return;
    }
    const storm::SewerTableOutcome outcome = storm::StormSewerTable(*slope);
    if (const auto* failure = std::get_if<storm::CheckFailure>(&outcome)) {
        services_.information(toQString(failure->message));
        return;
    }
    const storm::SewerTable& table = std::get<storm::SewerTable>(outcome);
    for (const storm::SewerCapacity& sewer : table) {
        const int column = sewer.diameter / 100 - 2;
        form::setCell(StringGrid2, column, 1, fixedQText(sewer.capacity, 1, 2));
        form::setCell(StringGrid2, column, 2, fixedQText(sewer.velocity, 1, 2));
    }
}
