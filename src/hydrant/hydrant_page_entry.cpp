#include "hydrant_page_entry.h"

#include "hydrant_book_section.h"
#include "hydrant_page.h"
#include "hydrant_sub_commands.h"

#include "project/page_share.h"

namespace hydrant {

PageEntry pageEntry()
{
    PageEntry entry;
    entry.caption = QStringLiteral("消火栓系统");
    entry.create = [](WindowServices& services, QWidget* holder) -> QWidget* { return new HydrantPage(services, holder); };
    entry.setStartupDefaults = [](QWidget& page) { static_cast<HydrantPage&>(page).setStartupDefaults(); };
    entry.startupCalculations = {{2, [](QWidget& page) { return static_cast<HydrantPage&>(page).Button2Click(); }}};
    entry.projectKey = "hydrant";
    entry.projectInput = [](QWidget& page) {
        return project::inputObject(hydrantSubCommand(), static_cast<HydrantPage&>(page).input());
    };
    entry.openProjectInput = [](QWidget& page, const command::Json& stored) {
        auto& shown = static_cast<HydrantPage&>(page);
        const auto taken = project::takeInput(hydrantSubCommand(), stored);
        if (const auto* input = std::get_if<HydrantInput>(&taken)) {
            shown.setInput(*input);
            shown.Button2Click();
        }
    };
    entry.bookCalculations = [](const QWidget& page) {
        std::vector<book::Calculation> calculations;
        if (const auto& run = static_cast<const HydrantPage&>(page).lastCalculation())
            calculations.push_back(bookCalculation(run->input, run->outcome));
        return calculations;
    };
    return entry;
}

}  // namespace hydrant
