#include "drainage_page.h"

#include "form/form_builder.h"

#include <QComboBox>
#include <QGroupBox>

DrainagePage::DrainagePage(WindowServices& services, QWidget* parent) : QWidget(parent), services_(services)
{
    setObjectName(QStringLiteral("TabSheet4"));
    GroupBox10 = form::groupBox(this, "GroupBox10", QString(), {0, 0, 609, 327});
    Cbw1 = form::pickList(GroupBox10, "Cbw1", {QStringLiteral("塑料管"), QStringLiteral("铸铁管")}, {504, 41, 80, 22});
    Cbw2 = form::pickList(GroupBox10, "Cbw2",
                          {QStringLiteral("DN50"), QStringLiteral("DN75"), QStringLiteral("DN100"),
                           QStringLiteral("DN125"), QStringLiteral("DN150"), QStringLiteral("DN200")},
                          {505, 68, 80, 22});
}

void DrainagePage::Button4Click() {}

void DrainagePage::Cbw2Change() {}
