#pragma once

#include "command/sub_command.h"

namespace project {

// hydrocalc project FILE: every calculation of a project computed by its
// page's command, in the project's order, each printed under its name as
// the page's sub-command prints it. A calculation that stops says so on
// standard error and the run goes on with the next; the status is 1 at the
// end if any stopped.
command::SubCommand projectSubCommand();

}  // namespace project
