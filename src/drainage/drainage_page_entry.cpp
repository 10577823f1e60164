#include "drainage_page_entry.h"

#include "drainage_book_section.h"
#include "drainage_page.h"

namespace drainage {

PageEntry pageEntry()
{
    return {QStringLiteral("室内污水系统"),
            [](WindowServices& services, QWidget* holder) -> QWidget* { return new DrainagePage(services, holder); },
            [](QWidget& page) { static_cast<DrainagePage&>(page).setStartupDefaults(); },
            {{4, [](QWidget& page) { return static_cast<DrainagePage&>(page).Button4Click(); }}},
            [](const QWidget& page) {
                std::vector<book::Calculation> calculations;
                if (const auto& run = static_cast<const DrainagePage&>(page).lastCalculation())
                    calculations.push_back(bookCalculation(run->input, run->outcome));
                return calculations;
            }};
}

}  // namespace drainage
