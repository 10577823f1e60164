#pragma once

#include "command/sub_command.h"

namespace drainage {

// hydrocalc's sub-command of the page "室内污水系统".
command::SubCommands subCommands();

}  // namespace drainage
