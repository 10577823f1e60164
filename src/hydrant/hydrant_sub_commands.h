#pragma once

#include "command/sub_command.h"

namespace hydrant {

// hydrocalc's sub-command of the page "消火栓系统".
command::SubCommands subCommands();

}  // namespace hydrant
