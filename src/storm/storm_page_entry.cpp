#include "storm_page_entry.h"

#include "storm_book_section.h"
#include "storm_page.h"

namespace storm {

PageEntry pageEntry()
{
    return {QStringLiteral("室外雨水管计算"),
            [](WindowServices& services, QWidget* holder) -> QWidget* { return new StormPage(services, holder); },
            [](QWidget& page) { static_cast<StormPage&>(page).setStartupDefaults(); },
            {{3, [](QWidget& page) { return static_cast<StormPage&>(page).Button3Click(); }},
             {5, [](QWidget& page) { return static_cast<StormPage&>(page).Button5Click(); }}},
            [](const QWidget& page) {
                const auto& storm = static_cast<const StormPage&>(page);
                std::vector<book::Calculation> calculations;
                if (const auto& run = storm.lastRainfall())
                    calculations.push_back(rainfallBookCalculation(run->input, run->outcome));
                if (const auto& run = storm.lastSewer())
                    calculations.push_back(sewerBookCalculation(run->input, run->outcome));
                return calculations;
            }};
}

}  // namespace storm
