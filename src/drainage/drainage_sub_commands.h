#pragma once

#include "drainage_command.h"

#include "command/sub_command.h"

namespace drainage {

// hydrocalc's sub-command of the page "室内污水系统".
command::SubCommands subCommands();
// The same sub-command over its input, for a sub-command that offers its
// options (the book's --drainage-...).
command::PageSubCommand<DrainageInput> drainageSubCommand();

}  // namespace drainage
