#include "hydrant_page.h"

#include "fire_code_excerpts.h"
#include "jet_flow.h"
#include "typed_item.h"

#include "ui/handler_runner.h"
#include "ui/window_services.h"
#include "ui/box_number.h"
#include "ui/form_builder.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace hydrant;

namespace {


// The memo's background, the colour of an active window's border.
const QColor ActiveBorderColour(212, 208, 200);

QComboBox* editableList(QWidget* parent, const char* name, const QStringList& items, form::Rect r)
{
    QComboBox* selector = form::pickList(parent, name, items, r);
    selector->setEditable(true);
    // A typed text stays a text: it never becomes an item of its own, so the
    // items keep matching the tables they index.
    selector->setInsertPolicy(QComboBox::NoInsert);
    return selector;
}

QStringList excerptLines()
{
    QStringList lines;
    for (std::string_view line : FireCodeExcerpts) lines << toQString(line);
    return lines;
}

}  // namespace

HydrantPage::HydrantPage(WindowServices& services, QWidget* parent) : QWidget(parent), services_(services)
{
    setObjectName(QStringLiteral("TabSheet2"));
    buildControls();
}

void HydrantPage::buildControls()
{
    GroupBox3 = form::groupBox(this, "GroupBox3", QString(), {0, 0, 609, 327});
    Label6 = form::label(GroupBox3, "Label6", QStringLiteral("规范条文："), {9, 15, 55, 13});
    buildCodeExcerpts();
    buildHoseAndNozzleSelectors();
    Lbx5 = form::label(GroupBox3, "Lbx5", QStringLiteral("充实水柱长度(m):"), {327, 203, 83, 13});
    edx1 = form::editBox(GroupBox3, "edx1", QStringLiteral("12"), {417, 199, 52, 21});
    Button2 = form::button(GroupBox3, "Button2", QStringLiteral("计   算"), {486, 197, 65, 25});
    Lbx6 = form::label(GroupBox3, "Lbx6", QStringLiteral("计算结果："), {329, 245, 55, 13});
    Edx2 = form::editBox(GroupBox3, "Edx2", QString(), {336, 267, 219, 21});
    form::raiseLabels(GroupBox3);
    setTabOrders();

    connect(Button2, &QPushButton::clicked, this, [this] { runHandler(services_, [this] { Button2Click(); }); });
}

// Flat, on the border colour, in "宋体" 12 pixels high; the user may edit
// the text, and nothing reads it back.
void HydrantPage::buildCodeExcerpts()
{
    Memo1 = form::memo(GroupBox3, "Memo1", {18, 34, 281, 271}, form::songtiFont(12), false);
    Memo1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Memo1->setLineWidth(1);
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Base, ActiveBorderColour);
    Memo1->setPalette(palette);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The excerpts are hard-wrapped to fit; a line the user makes longer
    // wraps at the memo's edge instead of hiding under it.
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setTabChangesFocus(true);
    form::setMemoLines(Memo1, excerptLines());
}

void HydrantPage::buildHoseAndNozzleSelectors()
{
    GroupBox4 = form::groupBox(GroupBox3, "GroupBox4", QStringLiteral("基本数据"), {328, 28, 225, 145});
    Lbx1 = form::label(GroupBox4, "Lbx1", QStringLiteral("龙带材质："), {25, 22, 55, 13});
    Cbx1 = editableList(GroupBox4, "Cbx1", {QStringLiteral("麻织"), QStringLiteral("衬胶")}, {104, 18, 80, 21});
    Lbx2 = form::label(GroupBox4, "Lbx2", QStringLiteral("龙带直径："), {26, 55, 55, 13});
    Cbx2 = editableList(GroupBox4, "Cbx2", {QStringLiteral("50mm"), QStringLiteral("65mm"), QStringLiteral("80mm")},
                        {104, 50, 80, 21});
    Lbx3 = form::label(GroupBox4, "Lbx3", QStringLiteral("龙带长度："), {25, 85, 55, 13});
    Cbx3 = editableList(GroupBox4, "Cbx3", {QStringLiteral("20m"), QStringLiteral("25m")}, {104, 81, 80, 21});
    Lbx4 = form::label(GroupBox4, "Lbx4", QStringLiteral("水抢口径："), {25, 116, 55, 13});
    Cbx4 = editableList(GroupBox4, "Cbx4",
                        {QStringLiteral("13mm"), QStringLiteral("16mm"), QStringLiteral("19mm"), QStringLiteral("22mm")},
                        {105, 111, 80, 21});
}

// The dense-jet length and the button come first, then the memo, the
// result, and the selectors from the nozzle up to the hose material.
void HydrantPage::setTabOrders()
{
    setTabOrder(edx1, Button2);
    setTabOrder(Button2, Memo1);
    setTabOrder(Memo1, Edx2);
    setTabOrder(Edx2, Cbx4);
    setTabOrder(Cbx4, Cbx3);
    setTabOrder(Cbx3, Cbx2);
    setTabOrder(Cbx2, Cbx1);
}

void HydrantPage::Button2Click()
{
    const std::optional<HoseAndNozzleItems> items = selectedItems();
    if (!items) return;

    const std::optional<double> denseJetLength = guardedBoxNumber(edx1->text());
    if (!denseJetLength) {
        services_.information(QStringLiteral("错了吧"));
        return;
    }

    const HydrantOutcome outcome = HydrantJetFlow(*denseJetLength, *items);
    if (const auto* refusal = std::get_if<HydrantRefusal>(&outcome)) {
        services_.information(toQString(refusalMessage(*refusal)));
        return;
    }
    showResult(std::get<HydrantJet>(outcome));
}

// Read in the order of the lookups: hose length, hose diameter, hose
// material, nozzle. The first selector whose text names no item is reported.
std::optional<HoseAndNozzleItems> HydrantPage::selectedItems()
{
    const std::optional<int> length = selectedItem(Cbx3, QStringLiteral("龙带长度"));
    if (!length) return std::nullopt;
    const std::optional<int> diameter = selectedItem(Cbx2, QStringLiteral("龙带直径"));
    if (!diameter) return std::nullopt;
    const std::optional<int> material = selectedItem(Cbx1, QStringLiteral("龙带材质"));
    if (!material) return std::nullopt;
    const std::optional<int> nozzle = selectedItem(Cbx4, QStringLiteral("水抢口径"));
    if (!nozzle) return std::nullopt;
    return HoseAndNozzleItems{*material, *diameter, *length, *nozzle};
}

std::optional<int> HydrantPage::selectedItem(const QComboBox* selector, const QString& selectorName)
{
    const std::optional<int> item = namedItem(*selector);
    if (!item) services_.information(QStringLiteral("请从下拉列表中选择") + selectorName);
    return item;
}

void HydrantPage::showResult(const HydrantJet& jet)
{
    Edx2->setText(QString());
    Edx2->setText(Edx2->text() + QStringLiteral("流量=") + fixedQText(jet.jetFlow, 1, 2) + QStringLiteral("(L/s)"));
    Edx2->setText(Edx2->text() + QStringLiteral("   消火栓口压力=") + fixedQText(jet.outletPressure, 1, 2) +
                  QStringLiteral("(m)"));
}
