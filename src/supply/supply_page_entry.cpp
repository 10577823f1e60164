/*
 * Describes the supply page to the window: how to create it, give it its defaults, run its
 * start-up calculation and offer its sub-command.
 */
#include "supply_page_entry.h"

#include "supply_page.h"
#include "supply_sub_commands.h"

#include "ui/single_command_entry.h"

namespace supply {

PageEntry pageEntry()
{
    PageEntry entry;
    entry.caption = QStringLiteral("生活给水系统");
    entry.create = [](WindowServices& services, QWidget* holder) -> QWidget* { return new SupplyPage(services, holder); };
    // Casts without a check, so it must get the page that create returned.
    entry.setStartupDefaults = [](QWidget& page) { static_cast<SupplyPage&>(page).setStartupDefaults(); };
    entry.startupCalculations = {{1, [](QWidget& page) { return static_cast<SupplyPage&>(page).Button1Click(); }}};
    offerSingleCommand(entry, "supply", &supplySubCommand, &SupplyPage::Button1Click);
    return entry;
}

}  // namespace supply
