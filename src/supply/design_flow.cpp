#include "design_flow.h"

#include "numeric/checked_math.h"

namespace supply {

using numeric::Real;

namespace {

// L/s: the flow of one fixture unit, the base of the design-flow formula.
// Both constants are the doubles nearest to their decimal values, as they
// have always been computed.
constexpr Real FixtureUnitFlow = 0.2;
// L/s: what self-closing flush valves add, in place of the k N term.
constexpr Real FlushValveAllowance = 1.1;

bool namesCategory(int category)
{
    return category >= 0 && category < static_cast<int>(BuildingCategories.size());
}

}  // namespace

std::variant<double, SupplyRefusal> SupplyDesignFlow(double fixtureUnits, int category, bool flushValve)
{
    if (fixtureUnits == 0) return SupplyRefusal::ZeroFixtureUnits;
    if (!namesCategory(category)) return SupplyRefusal::NoCategory;
    const BuildingCategory& coefficients = BuildingCategories[static_cast<std::size_t>(category)];
    const Real base = FixtureUnitFlow * coefficients.Alpha * numeric::checkedSqrt(fixtureUnits);
    const Real addition = flushValve ? FlushValveAllowance : Real(coefficients.KCoefficient) * fixtureUnits;
    return numeric::toDouble(base + addition);
}

}  // namespace supply
