#pragma once

#include "book_document.h"

#include "drainage/drainage_command.h"
#include "hydrant/hydrant_command.h"
#include "sprinkler/compute_command.h"
#include "storm/storm_command.h"
#include "supply/supply_command.h"

#include <optional>
#include <string>

namespace book {

// One calculation as it ran: what the controls held and what the command did.
template <class Input, class Result = command::Outcome>
struct CalculationRun {
    Input input;
    Result outcome;
};

// The sprinkler compute command's input holds a dialog callback; the book
// needs only the data file it read.
struct SprinklerData {
    std::string dataFile;  // the path as the user sees it (UTF-8)
};

// The calculations that have run, each the last run of its page; a missing
// one gets no section.
struct BookInputs {
    BookProject project;
    std::optional<CalculationRun<supply::SupplyInput>> supply;
    std::optional<CalculationRun<drainage::DrainageInput>> drainage;
    std::optional<CalculationRun<hydrant::HydrantInput>> hydrant;
    std::optional<CalculationRun<SprinklerData, sprinkler::SprinklerComputeOutcome>> sprinkler;
    std::optional<CalculationRun<storm::StormRainfallInput>> stormRainfall;
    std::optional<CalculationRun<storm::StormSewerInput>> stormSewer;
};

// The section keys, in the order of the pages.
inline constexpr const char* SectionKeys[] = {"supply", "drainage", "hydrant", "sprinkler", "stormRainfall",
                                              "stormSewer"};

// The program's name and version as the title block shows them.
std::string programName();
std::string programVersion();

// The book of every calculation given, in the order of the pages.
BookDocument buildBook(const BookInputs& inputs);

}  // namespace book
