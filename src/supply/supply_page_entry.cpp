#include "supply_page_entry.h"

#include "supply_book_section.h"
#include "supply_page.h"
#include "supply_sub_commands.h"

#include "project/page_share.h"

namespace supply {

PageEntry pageEntry()
{
    PageEntry entry;
    entry.caption = QStringLiteral("生活给水系统");
    entry.create = [](WindowServices& services, QWidget* holder) -> QWidget* { return new SupplyPage(services, holder); };
    entry.setStartupDefaults = [](QWidget& page) { static_cast<SupplyPage&>(page).setStartupDefaults(); };
    entry.startupCalculations = {{1, [](QWidget& page) { return static_cast<SupplyPage&>(page).Button1Click(); }}};
    entry.projectKey = "supply";
    entry.projectInput = [](QWidget& page) {
        return project::inputObject(supplySubCommand(), static_cast<SupplyPage&>(page).input());
    };
    entry.openProjectInput = [](QWidget& page, const command::Json& stored) {
        auto& shown = static_cast<SupplyPage&>(page);
        const auto taken = project::takeInput(supplySubCommand(), stored);
        if (const auto* input = std::get_if<SupplyInput>(&taken)) {
            shown.setInput(*input);
            shown.Button1Click();
        }
    };
    entry.bookCalculations = [](const QWidget& page) {
        std::vector<book::Calculation> calculations;
        if (const auto& run = static_cast<const SupplyPage&>(page).lastCalculation())
            calculations.push_back(bookCalculation(run->input, run->outcome));
        return calculations;
    };
    return entry;
}

}  // namespace supply
