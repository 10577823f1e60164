#pragma once

#include "command/sub_command.h"

namespace book {

// hydrocalc book: the calculation book as the HTML the window exports, of the
// pages' start-up calculations (what the window shows after start) or of the
// values given to the pages' options offered under their names, with a
// sprinkler section when a data file is given.
command::SubCommand bookSubCommand();

}  // namespace book
