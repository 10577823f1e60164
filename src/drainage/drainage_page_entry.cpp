#include "drainage_page_entry.h"

#include "drainage_book_section.h"
#include "drainage_page.h"
#include "drainage_sub_commands.h"

#include "project/page_share.h"

namespace drainage {

PageEntry pageEntry()
{
    PageEntry entry;
    entry.caption = QStringLiteral("室内污水系统");
    entry.create = [](WindowServices& services, QWidget* holder) -> QWidget* { return new DrainagePage(services, holder); };
    entry.setStartupDefaults = [](QWidget& page) { static_cast<DrainagePage&>(page).setStartupDefaults(); };
    entry.startupCalculations = {{4, [](QWidget& page) { return static_cast<DrainagePage&>(page).Button4Click(); }}};
    entry.projectKey = "drainage";
    entry.projectInput = [](QWidget& page) {
        return project::inputObject(drainageSubCommand(), static_cast<DrainagePage&>(page).input());
    };
    entry.openProjectInput = [](QWidget& page, const command::Json& stored) {
        auto& shown = static_cast<DrainagePage&>(page);
        const auto taken = project::takeInput(drainageSubCommand(), stored);
        if (const auto* input = std::get_if<DrainageInput>(&taken)) {
            shown.setInput(*input);
            shown.Button4Click();
        }
    };
    entry.bookCalculations = [](const QWidget& page) {
        std::vector<book::Calculation> calculations;
        if (const auto& run = static_cast<const DrainagePage&>(page).lastCalculation())
            calculations.push_back(bookCalculation(run->input, run->outcome));
        return calculations;
    };
    return entry;
}

}  // namespace drainage
