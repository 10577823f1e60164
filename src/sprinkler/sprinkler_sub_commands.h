#pragma once

#include "command/sub_command.h"

namespace sprinkler {

// hydrocalc's sub-command of the page "自动喷洒".
command::SubCommands subCommands();

struct SprinklerComputeOutcome;

// The report's CR LF line ends as line feeds, as hydrocalc prints it.
std::string withLineFeeds(std::string report);
// The report's figures as hydrocalc's --json gives them: "report" is the
// file written (null unless `reportWritten` and the report was formed).
command::Json reportFiguresJson(const SprinklerComputeOutcome& computed, bool reportWritten);

}  // namespace sprinkler
