#pragma once

#include "supply/pipe_catalogue.h"

#include <array>
#include <optional>
#include <string_view>

// Choosing the size of a supply pipe section: the smallest size of the
// material whose velocity keeps within the limit for its nominal size.
namespace supply_sections {

// The velocity limits in m/s by nominal size: up to DN20, up to DN40, up to
// DN70, and from DN80 on.
struct VelocityLimits {
    double upToDn20 = 1.0;
    double upToDn40 = 1.2;
    double upToDn70 = 1.5;
    double fromDn80 = 1.8;
};

// A plastic pipe's outside diameter and the nominal size of steel pipe it
// stands in for; the aluminium-plastic sizes below de20 count as DN15.
struct PlasticNominalSize {
    std::string_view label;
    int nominal;
};
inline constexpr std::array<PlasticNominalSize, 12> PlasticNominalSizes{{
    {"de12", 15}, {"de14", 15}, {"de16", 15}, {"de20", 15}, {"de25", 20}, {"de32", 25},
    {"de40", 32}, {"de50", 40}, {"de63", 50}, {"de75", 65}, {"de90", 80}, {"de110", 100},
}};

// The nominal size in mm of a size label of the catalogue ("DN50" 50, "de63" 50).
int nominalSize(std::string_view sizeLabel);

double velocityLimit(const VelocityLimits& limits, int nominal);

// The size (0 to 8) of the material whose label is `label`, in any case, or nothing.
std::optional<int> sizeLabelled(const supply::SupplyPipeMaterial& material, std::string_view label);

}  // namespace supply_sections
