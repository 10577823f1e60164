#pragma once

#include "storm_sections_calculation.h"

#include "sections/section_table.h"

#include <string>
#include <vector>

// The storm sewer table's formulas as the calculation book shows them,
// with the values of one section put in, and its totals.
namespace storm_sections {

// How a row is worked, on the first sized section below another (so that
// its time of concentration shows the flow time added), or the first
// sized section.
std::vector<sections::Total> rowFormulas(const StormSectionsHeader& header, const StormSectionsTable& table);
// The catchment and length of the whole sewer, and the design flow of each
// outlet.
std::vector<sections::Total> totals(const StormSectionsHeader& header, const StormSectionsTable& table);
// The outlets' flows, as the project window lists the calculation.
std::string keyResult(const sections::TableResult& result);

}  // namespace storm_sections
