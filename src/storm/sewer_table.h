#pragma once

#include "storm_refusal.h"

#include <array>
#include <variant>

namespace storm {

// Full-bore capacity and mean velocity of one concrete storm sewer.
struct SewerCapacity {
    int diameter;     // mm
    double capacity;  // Q, L/s
    double velocity;  // v, m/s
};

// The eight sewers from 300 to 1000 mm, smallest first.
inline constexpr int SewerSizes = 8;
using SewerTable = std::array<SewerCapacity, SewerSizes>;

using SewerTableOrRefusal = std::variant<StormRefusal, SewerTable>;

// The sewer table for a slope in per mille by Manning's formula with the
// roughness of concrete pipe, or SlopeNotPositive for a slope of zero or below.
SewerTableOrRefusal StormSewerTable(double slopePerMille);

}  // namespace storm
