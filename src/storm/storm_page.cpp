#include "storm_page.h"

#include "form/form_builder.h"

#include <QGroupBox>
#include <QTableWidget>

StormPage::StormPage(WindowServices& services, QWidget* parent) : QWidget(parent), services_(services)
{
    setObjectName(QStringLiteral("TabSheet5"));
    GroupBox2 = form::groupBox(this, "GroupBox2", QStringLiteral("雨水量计算"), {0, 0, 609, 189});
    GroupBox7 = form::groupBox(this, "GroupBox7", QStringLiteral("雨水管计算"), {0, 189, 609, 138});
    StringGrid2 = form::grid(GroupBox7, "StringGrid2", {26, 56, 552, 66}, 9, 3, 60, 20);
}

void StormPage::Button3Click() {}

void StormPage::Button5Click() {}
