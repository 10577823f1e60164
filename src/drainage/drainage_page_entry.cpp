/*
 * Describes the drainage page to the window as a set of callbacks: one builds the page, and the
 * others cast the widget they are given to DrainagePage, so it must be one that create made.
 */
#include "drainage_page_entry.h"

#include "drainage_page.h"
#include "drainage_sub_commands.h"

#include "ui/single_command_entry.h"

namespace drainage {

PageEntry pageEntry()
{
    PageEntry entry;
    entry.caption = QStringLiteral("室内污水系统");
    entry.create = [](WindowServices& services, QWidget* holder) -> QWidget* { return new DrainagePage(services, holder); };
    entry.setStartupDefaults = [](QWidget& page) { static_cast<DrainagePage&>(page).setStartupDefaults(); };
    entry.startupCalculations = {{4, [](QWidget& page) { return static_cast<DrainagePage&>(page).Button4Click(); }}};
    offerSingleCommand(entry, "drainage", &drainageSubCommand, &DrainagePage::Button4Click);
    return entry;
}

}  // namespace drainage
