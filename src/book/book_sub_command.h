#pragma once

#include "command/sub_command.h"

namespace book {

// hydrocalc book: the calculation book of the pages' start-up calculations
// (what the window shows after start), with a sprinkler section when a data
// file is given, as the HTML the window exports.
command::SubCommand bookSubCommand();

}  // namespace book
