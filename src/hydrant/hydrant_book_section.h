#pragma once

#include "hydrant_command.h"

#include "book/core/calculation.h"
#include "book/core/offered_calculation.h"
#include "command/json.h"

#include <string_view>
#include <vector>

// The page's share of the calculation book (计算书).
namespace hydrant {

// The section of one run of the page's command: the inputs with the page's
// captions, the formulas with the values put in, the results as the page
// shows them, and where it stopped.
book::Section bookSection(const HydrantInput& input, const command::Outcome& outcome);
// One run of the command as a calculation of the book.
book::Calculation bookCalculation(HydrantInput input, command::Outcome outcome);
// The calculation of an input as a project keeps it, run by the page's command.
std::vector<book::Calculation> projectBookCalculations(const command::Json& input, std::string_view decimalSeparator);
// What hydrocalc book offers of the page.
book::OfferedCalculations bookOffers();

}  // namespace hydrant
