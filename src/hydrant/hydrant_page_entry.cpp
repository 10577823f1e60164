/*
 * Builds the window's entry for the hydrant page as a set of callbacks. They receive the page as a
 * plain QWidget, so their static_casts hold only for a widget that `create` made.
 */
#include "hydrant_page_entry.h"

#include "hydrant_page.h"
#include "hydrant_sub_commands.h"

#include "ui/single_command_entry.h"

namespace hydrant {

PageEntry pageEntry()
{
    PageEntry entry;
    entry.caption = QStringLiteral("消火栓系统");
    entry.create = [](WindowServices& services, QWidget* holder) -> QWidget* { return new HydrantPage(services, holder); };
    entry.setStartupDefaults = [](QWidget& page) { static_cast<HydrantPage&>(page).setStartupDefaults(); };
    entry.startupCalculations = {{2, [](QWidget& page) { return static_cast<HydrantPage&>(page).Button2Click(); }}};
    offerSingleCommand(entry, "hydrant", &hydrantSubCommand, &HydrantPage::Button2Click);
    return entry;
}

}  // namespace hydrant
