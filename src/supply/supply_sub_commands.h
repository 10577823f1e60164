#pragma once

#include "command/sub_command.h"

namespace supply {

// hydrocalc's sub-command of the page "生活给水系统".
command::SubCommands subCommands();

}  // namespace supply
