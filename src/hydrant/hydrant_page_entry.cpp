#include "hydrant_page_entry.h"

#include "hydrant_page.h"

namespace hydrant {

PageEntry pageEntry()
{
    return {QStringLiteral("消火栓系统"),
            [](WindowServices& services, QWidget* holder) -> QWidget* { return new HydrantPage(services, holder); },
            [](QWidget& page) { static_cast<HydrantPage&>(page).setStartupDefaults(); },
            {{2, [](QWidget& page) { return static_cast<HydrantPage&>(page).Button2Click(); }}}};
}

}  // namespace hydrant
