#pragma once

#include "hydrant_command.h"

#include "command/sub_command.h"

namespace hydrant {

// hydrocalc's sub-command of the page "消火栓系统".
command::SubCommands subCommands();
// The same sub-command over its input, for a sub-command that offers its
// options (the book's --hydrant-...).
command::PageSubCommand<HydrantInput> hydrantSubCommand();

}  // namespace hydrant
