#pragma once

#include "supply_refusal.h"

#include <array>
#include <string_view>
#include <variant>

namespace supply {

// Coefficients of the design-flow formula of one building category.
struct BuildingCategory {
    std::string_view caption;
    double Alpha;         // alpha, no unit
    double KCoefficient;  // k, L/s per fixture unit
};

// Indexed by the item index of the category selector. Rows 0 to 3 are
// dwellings; public buildings have no k term.
inline constexpr std::array<BuildingCategory, 11> BuildingCategories{{
    {"普住（无沐浴设备、大便器、洗涤盆）", 1.05, 0.005},
    {"普住（沐浴设备、大便器、洗涤盆）", 1.02, 0.0045},
    {"普住（沐浴设备、热水供应、大便器、洗涤盆）", 1.1, 0.005},
    {"高级住宅和别墅", 1.1, 0.005},
    {"幼儿园、托儿所、养老院", 1.2, 0},
    {"门诊部、诊疗所", 1.4, 0},
    {"办公楼、商场", 1.5, 0},
    {"学样", 1.8, 0},
    {"医院、疗养院、休养所", 2.0, 0},
    {"集合宿舍、旅馆、招待所、宾馆", 2.5, 0},
    {"客运站、会展中心、公共厕所", 3.0, 0},
}};

// The design flow in L/s of N fixture units in the building category at the
// given item index: 0.2 alpha sqrt(N) + k N, or, with self-closing flush
// valves, 0.2 alpha sqrt(N) + 1.1 for every category. Zero fixture units are
// refused, and so is an index that names no category. A negative N is an
// invalid operation.
std::variant<double, SupplyRefusal> SupplyDesignFlow(double fixtureUnits, int category, bool flushValve);

}  // namespace supply
