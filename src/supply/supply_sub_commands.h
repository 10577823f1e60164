#pragma once

#include "supply_command.h"

#include "command/sub_command.h"

namespace supply {

// hydrocalc's sub-command of the page "生活给水系统".
command::SubCommands subCommands();
// The same sub-command over its input, for a sub-command that offers its
// options (the book's --supply-...).
command::PageSubCommand<SupplyInput> supplySubCommand();

}  // namespace supply
