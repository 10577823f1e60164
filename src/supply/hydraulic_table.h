#pragma once

#include "pipe_catalogue.h"

#include <string_view>

namespace supply {

struct SupplyHydraulicRow {
    std::string_view sizeLabel;
    double velocity;  // m/s
    double gradient;  // Pa per metre of pipe
};

// One row of the hydraulic table: velocity and friction gradient of size
// `size` (0 to 8) of the material at the design flow q in L/s.
SupplyHydraulicRow SupplyHydraulicTableRow(double q, const SupplyPipeMaterial& material, int size);

// The nine rows, smallest size first.
std::array<SupplyHydraulicRow, SizesPerMaterial> SupplyHydraulicTable(double q, const SupplyPipeMaterial& material);

}  // namespace supply
