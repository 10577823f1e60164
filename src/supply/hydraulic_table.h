#pragma once

#include "pipe_catalogue.h"
#include "supply_refusal.h"

#include <optional>
#include <string_view>

namespace supply {

struct SupplyHydraulicRow {
    std::string_view sizeLabel;
    double velocity;  // m/s
    double gradient;  // Pa per metre of pipe
    // The low-velocity factor f the gradient was multiplied by: 1 where the
    // material has no correction or the flow is fast enough.
    double lowVelocityFactor;
};

// A zero flow has no table: every velocity and gradient would be zero.
std::optional<SupplyRefusal> SupplyTableRefusal(double q);

// One row of the hydraulic table: velocity and friction gradient of size
// `size` (0 to 8) of the material at the design flow q in L/s.
SupplyHydraulicRow SupplyHydraulicTableRow(double q, const SupplyPipeMaterial& material, int size);

}  // namespace supply
