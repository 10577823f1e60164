#pragma once

#include "storm_command.h"

#include "book/core/calculation.h"
#include "book/core/offered_calculation.h"
#include "command/json.h"

#include <string_view>
#include <vector>

// The page's share of the calculation book (计算书): a section for each of
// its two calculations.
namespace storm {

// The sections of one run of each command: the inputs with the page's
// captions, the formulas with the values put in, the results as the page
// shows them, and where it stopped.
book::Section rainfallBookSection(const StormRainfallInput& input, const command::Outcome& outcome);
book::Section sewerBookSection(const StormSewerInput& input, const command::Outcome& outcome);
// One run of a command as a calculation of the book.
book::Calculation rainfallBookCalculation(StormRainfallInput input, command::Outcome outcome);
book::Calculation sewerBookCalculation(StormSewerInput input, command::Outcome outcome);
// The calculations of an input as a project keeps it (both groups of the
// page), each run by its command: the rainfall, then the sewer table.
std::vector<book::Calculation> projectBookCalculations(const command::Json& input, std::string_view decimalSeparator);
// What hydrocalc book offers of the page: the rainfall and the sewer calculation.
book::OfferedCalculations bookOffers();

}  // namespace storm
