#pragma once

#include "sprinkler/command/compute_command.h"

#include "book/core/calculation.h"
#include "book/core/offered_calculation.h"
#include "command/json.h"

#include <string>
#include <string_view>
#include <vector>

// The page's share of the calculation book (计算书).
namespace sprinkler {

// What the book shows of the compute command's input: the data file it read.
struct SprinklerBookData {
    std::string dataFile;  // as the user sees the path (UTF-8)
};

// The section of one compute command: the data file, the formulas worked
// for the first segment and the intensity, the statement lines, the segment
// table (formed from the solved network as it is read, so the run must keep
// the network), the totals, and where it stopped.
book::Section bookSection(const SprinklerBookData& data, const SprinklerComputeOutcome& result);
book::Calculation bookCalculation(SprinklerBookData data, SprinklerComputeOutcome result);
// The compute command for the book: the data file read and solved, the
// network and the figures kept, no report formed or written.
SprinklerComputeOutcome computeForBook(const std::string& dataFile);
// The same of a network's text as a project keeps it.
SprinklerComputeOutcome computeTextForBook(std::string text);
// The calculation of a network as a project keeps it (its text, with the
// name of the file it was read from).
std::vector<book::Calculation> projectBookCalculations(const command::Json& input, std::string_view decimalSeparator);
// What hydrocalc book offers of the page: --sprinkler DATAFILE.
book::OfferedCalculations bookOffers();

}  // namespace sprinkler
