#include "hydrant_page_entry.h"

#include "hydrant_book_section.h"
#include "hydrant_page.h"

namespace hydrant {

PageEntry pageEntry()
{
    return {QStringLiteral("消火栓系统"),
            [](WindowServices& services, QWidget* holder) -> QWidget* { return new HydrantPage(services, holder); },
            [](QWidget& page) { static_cast<HydrantPage&>(page).setStartupDefaults(); },
            {{2, [](QWidget& page) { return static_cast<HydrantPage&>(page).Button2Click(); }}},
            [](const QWidget& page) {
                std::vector<book::Calculation> calculations;
                if (const auto& run = static_cast<const HydrantPage&>(page).lastCalculation())
                    calculations.push_back(bookCalculation(run->input, run->outcome));
                return calculations;
            }};
}

}  // namespace hydrant
