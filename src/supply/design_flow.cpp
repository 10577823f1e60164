#include "design_flow.h"

#include "numeric/checked_math.h"

namespace supply {

using numeric::Real;

double SupplyDesignFlow(double fixtureUnits, const BuildingCategory& category, bool flushValve)
{
    const Real base = Real(0.2) * category.Alpha * numeric::checkedSqrt(fixtureUnits);
    const Real addition = flushValve ? Real(1.1) : Real(category.KCoefficient) * fixtureUnits;
    return numeric::toDouble(base + addition);
}

}  // namespace supply
