#pragma once

#include "command/sub_command.h"

namespace storm {

// hydrocalc's sub-commands of the page "室外雨水管计算": the rainfall group
// and the sewer group.
command::SubCommands subCommands();

}  // namespace storm
