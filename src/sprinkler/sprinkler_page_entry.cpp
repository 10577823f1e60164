/*
 * Fills in the window's entry for the sprinkler page: callbacks that create the page, turn its
 * open network into project JSON and back, and report its runs. The callbacks take a plain QWidget
 * and cast it without a check, so they must be given a page that create made. Saving and reopening
 * go through networkInput and storedNetwork, which share one format.
 */
#include "sprinkler_page_entry.h"

#include "sprinkler/gui/sprinkler_page.h"
#include "sprinkler_project_share.h"

#include <QDir>

namespace sprinkler {

PageEntry pageEntry()
{
    PageEntry entry;
    entry.caption = QStringLiteral("自动喷洒");
    entry.create = [](WindowServices& services, QWidget* holder) -> QWidget* { return new SprinklerPage(services, holder); };
    entry.projectKey = "sprinkler";
    // Nothing to keep until a data file is open.
    entry.projectInput = [](QWidget& page) {
        const auto& shown = static_cast<SprinklerPage&>(page);
        const std::optional<std::string> text = shown.networkText();
        if (!text) return command::Json();
        return networkInput({QDir::toNativeSeparators(shown.DataFileName).toStdString(), *text});
    };
    entry.openProjectInput = [](QWidget& page, const command::Json& stored) {
        auto& shown = static_cast<SprinklerPage&>(page);
        auto network = storedNetwork(stored);
        // A stored object that storedNetwork rejects leaves the page as it is, and nothing is run.
        if (auto* kept = std::get_if<StoredNetwork>(&network)) {
            shown.openKeptNetwork(QString::fromStdString(kept->dataFile), std::move(kept->text));
            shown.BitBtn3Click();
        }
    };
    // The page's runs, and the network computed in the workspace, which
    // stands for what the workspace computed before it.
    entry.watchRuns = [projectInput = entry.projectInput](QWidget& page, PageEntry::RunObserver ran) {
        auto& shown = static_cast<SprinklerPage&>(page);
        // The slot holds its own copy of projectInput, because the local entry does not outlive
        // pageEntry.
        QObject::connect(&shown, &SprinklerPage::calculationRun, &page, [&page, projectInput, ran] {
            const command::Json input = projectInput(page);
            if (!input.is_null()) ran(input, false);
        });
        QObject::connect(&shown, &SprinklerPage::workspaceComputed, &page, [&shown, ran] {
            if (auto network = shown.workspaceNetwork())
                ran(networkInput({network->dataFile.toStdString(), std::move(network->text)}), true);
        });
    };
    return entry;
}

}  // namespace sprinkler
