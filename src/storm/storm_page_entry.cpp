/*
 * Describes the storm page to the window as a set of callbacks for creating it, running it at
 * start-up and exchanging its inputs with a project. The callbacks receive a plain QWidget and
 * cast it without a check, so they must be given a page made by this entry's create.
 */
#include "storm_page_entry.h"

#include "storm_page.h"
#include "storm_sub_commands.h"

#include "project/page_share.h"

namespace storm {

PageEntry pageEntry()
{
    PageEntry entry;
    entry.caption = QStringLiteral("室外雨水管计算");
    entry.create = [](WindowServices& services, QWidget* holder) -> QWidget* { return new StormPage(services, holder); };
    entry.setStartupDefaults = [](QWidget& page) { static_cast<StormPage&>(page).setStartupDefaults(); };
    entry.startupCalculations = {{3, [](QWidget& page) { return static_cast<StormPage&>(page).Button3Click(); }},
             {5, [](QWidget& page) { return static_cast<StormPage&>(page).Button5Click(); }}};
    entry.projectKey = "storm";
    entry.projectInput = [](QWidget& page) {
        const auto& shown = static_cast<StormPage&>(page);
        command::Json input = project::inputObject(rainfallSubCommand(), shown.rainfallInput());
        // Adds the slope to the same object, so one stored input covers both groups.
        project::putInput(input, sewerSubCommand().options, shown.sewerInput());
        return input;
    };
    entry.openProjectInput = [](QWidget& page, const command::Json& stored) {
        auto& shown = static_cast<StormPage&>(page);
        // Both groups are read before a box is touched, so a problem in either one leaves the page
        // as it was.
        const auto rainfall = project::takeInput(rainfallSubCommand(), stored);
        const auto sewer = project::takeInput(sewerSubCommand(), stored);
        if (!std::holds_alternative<StormRainfallInput>(rainfall) || !std::holds_alternative<StormSewerInput>(sewer))
            return;
        shown.setInputs(std::get<StormRainfallInput>(rainfall), std::get<StormSewerInput>(sewer));
        // Both groups, as the window's activation computes them.
        if (shown.Button3Click()) shown.Button5Click();
    };
    // Captures a copy of projectInput because entry is a local variable; projectInput must
    // therefore be assigned before this line.
    entry.watchRuns = [projectInput = entry.projectInput](QWidget& page, PageEntry::RunObserver ran) {
        QObject::connect(&static_cast<StormPage&>(page), &StormPage::calculationRun, &page,
                         [&page, projectInput, ran] { ran(projectInput(page), false); });
    };
    return entry;
}

}  // namespace storm
