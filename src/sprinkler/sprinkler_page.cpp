#include "sprinkler_page.h"

#include "form/form_builder.h"

#include <QGroupBox>

SprinklerPage::SprinklerPage(WindowServices& services, QWidget* parent) : QWidget(parent), services_(services)
{
    setObjectName(QStringLiteral("TabSheet3"));
    GroupBox11 = form::groupBox(this, "GroupBox11", QString(), {0, 0, 609, 327});
}
