#pragma once

#include "storm_command.h"

#include "command/sub_command.h"

namespace storm {

// hydrocalc's sub-commands of the page "室外雨水管计算": the rainfall group
// and the sewer group.
command::SubCommands subCommands();
// The same sub-commands over their inputs, for a sub-command that offers
// their options (the book's --storm-... and --sewer-...).
command::PageSubCommand<StormRainfallInput> rainfallSubCommand();
command::PageSubCommand<StormSewerInput> sewerSubCommand();

}  // namespace storm
