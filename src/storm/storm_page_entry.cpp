#include "storm_page_entry.h"

#include "storm_page.h"

namespace storm {

PageEntry pageEntry()
{
    return {QStringLiteral("室外雨水管计算"),
            [](WindowServices& services, QWidget* holder) -> QWidget* { return new StormPage(services, holder); },
            [](QWidget& page) { static_cast<StormPage&>(page).setStartupDefaults(); },
            {{3, [](QWidget& page) { return static_cast<StormPage&>(page).Button3Click(); }},
             {5, [](QWidget& page) { return static_cast<StormPage&>(page).Button5Click(); }}}};
}

}  // namespace storm
