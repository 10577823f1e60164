#pragma once

#include "page_entry.h"

#include "command/outcome.h"
#include "command/sub_command.h"
#include "project/page_share.h"

#include <QObject>

#include <string>
#include <variant>
#include <vector>

// The share in a project and in the book of a page with one command: what its
// controls hold as the project keeps an input, a stored input put into its
// controls and computed as its button does, and each of its runs offered to
// the book as that input.
template <class Page, class Input>
void offerSingleCommand(PageEntry& entry, std::string projectKey, command::PageSubCommand<Input> (*subCommand)(),
                        bool (Page::*compute)())
{
    entry.projectKey = std::move(projectKey);
    entry.projectInput = [subCommand](QWidget& page) {
        return project::inputObject(subCommand(), static_cast<Page&>(page).input());
    };
    entry.openProjectInput = [subCommand, compute](QWidget& page, const command::Json& stored) {
        auto& shown = static_cast<Page&>(page);
        const auto taken = project::takeInput(subCommand(), stored);
        if (const auto* input = std::get_if<Input>(&taken)) {
            shown.setInput(*input);
            (shown.*compute)();
        }
    };
    entry.watchRuns = [projectInput = entry.projectInput](QWidget& page, PageEntry::RunObserver ran) {
        QObject::connect(&static_cast<Page&>(page), &Page::calculationRun, &page,
                         [&page, projectInput, ran] { ran(projectInput(page), false); });
    };
}
