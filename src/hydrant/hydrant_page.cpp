#include "hydrant_page.h"

#include "form/form_builder.h"

#include <QComboBox>
#include <QGroupBox>

HydrantPage::HydrantPage(WindowServices& services, QWidget* parent) : QWidget(parent), services_(services)
{
    setObjectName(QStringLiteral("TabSheet2"));
    GroupBox3 = form::groupBox(this, "GroupBox3", QString(), {0, 0, 609, 327});
    Cbx1 = form::pickList(GroupBox3, "Cbx1", {QStringLiteral("麻织"), QStringLiteral("衬胶")}, {432, 46, 80, 21});
    Cbx2 = form::pickList(GroupBox3, "Cbx2", {QStringLiteral("50mm"), QStringLiteral("65mm"), QStringLiteral("80mm")},
                          {432, 78, 80, 21});
    Cbx3 = form::pickList(GroupBox3, "Cbx3", {QStringLiteral("20m"), QStringLiteral("25m")}, {432, 109, 80, 21});
    Cbx4 = form::pickList(GroupBox3, "Cbx4",
                          {QStringLiteral("13mm"), QStringLiteral("16mm"), QStringLiteral("19mm"), QStringLiteral("22mm")},
                          {433, 139, 80, 21});
}

void HydrantPage::Button2Click() {}
