#include "sprinkler_page_entry.h"

#include "sprinkler_book_section.h"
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
        if (auto* kept = std::get_if<StoredNetwork>(&network)) {
            shown.openKeptNetwork(QString::fromStdString(kept->dataFile), std::move(kept->text));
            shown.BitBtn3Click();
        }
    };
    entry.bookCalculations = [](const QWidget& page) {
        std::vector<book::Calculation> calculations;
        if (const auto& run = static_cast<const SprinklerPage&>(page).lastCalculation())
            calculations.push_back(bookCalculation(
                SprinklerBookData{QDir::toNativeSeparators(run->dataFile).toStdString()}, run->result));
        return calculations;
    };
    return entry;
}

}  // namespace sprinkler
