#include "sprinkler_page_entry.h"

#include "sprinkler_book_section.h"
#include "sprinkler/gui/sprinkler_page.h"

#include <QDir>

namespace sprinkler {

PageEntry pageEntry()
{
    return {QStringLiteral("自动喷洒"),
            [](WindowServices& services, QWidget* holder) -> QWidget* { return new SprinklerPage(services, holder); },
            {},
            {},
            [](const QWidget& page) {
                std::vector<book::Calculation> calculations;
                if (const auto& run = static_cast<const SprinklerPage&>(page).lastCalculation())
                    calculations.push_back(bookCalculation(
                        SprinklerBookData{QDir::toNativeSeparators(run->dataFile).toStdString()}, run->result));
                return calculations;
            }};
}

}  // namespace sprinkler
