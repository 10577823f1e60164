#pragma once

#include "book_builder.h"
#include "book_document.h"

#include <optional>
#include <string>
#include <string_view>

// One section of the book per calculation, built from what the page's
// controls held and what its command did.
namespace book {

Section supplySection(const CalculationRun<supply::SupplyInput>& run);
Section drainageSection(const CalculationRun<drainage::DrainageInput>& run);
Section hydrantSection(const CalculationRun<hydrant::HydrantInput>& run);
Section sprinklerSection(const CalculationRun<SprinklerData, sprinkler::SprinklerComputeOutcome>& run);
Section stormRainfallSection(const CalculationRun<storm::StormRainfallInput>& run);
Section stormSewerSection(const CalculationRun<storm::StormSewerInput>& run);

// The number a box's text reads as, or nothing where it reads as none.
std::optional<double> boxNumber(const std::string& text, std::string_view decimalSeparator);

// A block that shows where the calculation stopped, when it did.
void addStop(Section& section, const command::Outcome& outcome);

}  // namespace book
