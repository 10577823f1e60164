#pragma once

#include "book/core/offered_calculation.h"

#include "command/sub_command.h"

namespace book {

// hydrocalc book: the calculation book as the HTML the window exports, of the
// offered calculations in their order: their start-up inputs (what the
// window shows after start) or the values given to their options, offered
// under their names; a calculation whose options give none (the sprinkler
// without a data file) gets no section.
command::SubCommand bookSubCommand(OfferedCalculations offered);

}  // namespace book
