#include "drainage_flow.h"

#include "numeric/checked_math.h"

namespace drainage {

using numeric::Real;

namespace {

// L/s: the coefficient of the design drainage flow formula, the double
// nearest to 0.12 as it has always been computed.
constexpr Real FixtureUnitCoefficient = 0.12;

}  // namespace

double DrainageDesignFlow(double alpha, double fixtureUnits, double largestDischarge)
{
    const Real flow = numeric::checkedSqrt(fixtureUnits) * (FixtureUnitCoefficient * alpha) + largestDischarge;
    return numeric::toDouble(flow);
}

}  // namespace drainage
