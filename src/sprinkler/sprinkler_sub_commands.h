#pragma once

#include "command/sub_command.h"

namespace sprinkler {

// hydrocalc's sub-command of the page "自动喷洒".
command::SubCommands subCommands();

}  // namespace sprinkler
