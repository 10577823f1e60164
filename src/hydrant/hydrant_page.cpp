#include "hydrant_page.h"

#include "fire_code_excerpts.h"
#include "hydrant_command.h"
#include "typed_item.h"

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

using namespace hydrant;

namespace {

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
    edx1 = form::editBox(GroupBox3, "edx1", QString::fromStdString(HydrantInput{}.denseJetLength), {417, 199, 52, 21});
    Button2 = form::button(GroupBox3, "Button2", QStringLiteral("计   算"), {486, 197, 65, 25});
    Lbx6 = form::label(GroupBox3, "Lbx6", QStringLiteral("计算结果："), {329, 245, 55, 13});
    Edx2 = form::editBox(GroupBox3, "Edx2", QString(), {336, 267, 219, 21});
    form::raiseLabels(GroupBox3);
    setTabOrders();

    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    new StaleResults(Button2, {Cbx1, Cbx2, Cbx3, Cbx4, edx1}, {Edx2}, this);
}

// Flat, in "宋体" 12 pixels high; the user may edit the text, and nothing
// reads it back. It is drawn on the window's own background, as the
// drainage page's fixture memo is: one colour for both reference memos, the
// one of the window's scheme.
void HydrantPage::buildCodeExcerpts()
{
    Memo1 = form::memo(GroupBox3, "Memo1", {18, 34, 281, 271}, form::songtiFont(12), false);
    Memo1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Memo1->setLineWidth(1);
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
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
    Cbx1 = editableList(GroupBox4, "Cbx1", form::itemList(hydrant::HoseMaterialItems), {104, 18, 80, 21});
    Lbx2 = form::label(GroupBox4, "Lbx2", QStringLiteral("龙带直径："), {26, 55, 55, 13});
    Cbx2 = editableList(GroupBox4, "Cbx2", form::itemList(hydrant::HoseDiameterItems), {104, 50, 80, 21});
    Lbx3 = form::label(GroupBox4, "Lbx3", QStringLiteral("龙带长度："), {25, 85, 55, 13});
    Cbx3 = editableList(GroupBox4, "Cbx3", form::itemList(hydrant::HoseLengthItems), {104, 81, 80, 21});
    Lbx4 = form::label(GroupBox4, "Lbx4", QStringLiteral("水抢口径："), {25, 116, 55, 13});
    Cbx4 = editableList(GroupBox4, "Cbx4", form::itemList(hydrant::NozzleItems), {105, 111, 80, 21});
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

// What the window's start-up selects before the first calculation, without
// running any change handler (the selectors have none).
void HydrantPage::setStartupDefaults()
{
    const HydrantInput defaults;
    Cbx1->setCurrentIndex(defaults.hoseMaterial);
    Cbx2->setCurrentIndex(defaults.hoseDiameter);
    Cbx3->setCurrentIndex(defaults.hoseLength);
    Cbx4->setCurrentIndex(defaults.nozzle);
}

// A selector's text may have been typed: it stands for the item it names,
// or for none.
HydrantInput HydrantPage::input() const
{
    HydrantInput input;
    input.hoseMaterial = namedItem(*Cbx1).value_or(-1);
    input.hoseDiameter = namedItem(*Cbx2).value_or(-1);
    input.hoseLength = namedItem(*Cbx3).value_or(-1);
    input.nozzle = namedItem(*Cbx4).value_or(-1);
    input.denseJetLength = edx1->text().toStdString();
    input.decimalSeparator = regionalDecimalSeparator().toStdString();
    return input;
}

void HydrantPage::setInput(const HydrantInput& input)
{
    Cbx1->setCurrentIndex(input.hoseMaterial);
    Cbx2->setCurrentIndex(input.hoseDiameter);
    Cbx3->setCurrentIndex(input.hoseLength);
    Cbx4->setCurrentIndex(input.nozzle);
    edx1->setText(QString::fromStdString(input.denseJetLength));
}

bool HydrantPage::Button2Click()
{
    const HydrantInput typed = input();
    lastCalculation_ = Calculation{typed, HydrantCommand(typed)};
    emit calculationRun();
    return showOutcome(*this, lastCalculation_->outcome, services_);
}
