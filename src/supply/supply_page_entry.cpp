#include "supply_page_entry.h"

#include "supply_book_section.h"
#include "supply_page.h"

namespace supply {

PageEntry pageEntry()
{
    return {QStringLiteral("生活给水系统"),
            [](WindowServices& services, QWidget* holder) -> QWidget* { return new SupplyPage(services, holder); },
            [](QWidget& page) { static_cast<SupplyPage&>(page).setStartupDefaults(); },
            {{1, [](QWidget& page) { return static_cast<SupplyPage&>(page).Button1Click(); }}},
            [](const QWidget& page) {
                std::vector<book::Calculation> calculations;
                if (const auto& run = static_cast<const SupplyPage&>(page).lastCalculation())
                    calculations.push_back(bookCalculation(run->input, run->outcome));
                return calculations;
            }};
}

}  // namespace supply
