#pragma once

#include "supply_command.h"

#include "command/sub_command.h"

namespace supply {

// The material buttons as choices (name, caption, catalogue entry), in the
// order the page lays them out.
std::vector<command::Choice> materialChoices();
// The building categories' captions, by item index.
std::vector<std::string_view> categoryItems();

// hydrocalc's sub-command of the page "生活给水系统".
command::SubCommands subCommands();
// The same sub-command over its input, for a sub-command that offers its
// options (the book's --supply-...).
command::PageSubCommand<SupplyInput> supplySubCommand();

}  // namespace supply
