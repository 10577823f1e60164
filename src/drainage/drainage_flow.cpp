#include "drainage_flow.h"

#include "numeric/checked_math.h"

namespace drainage {

using numeric::Real;

double DrainageDesignFlow(double alpha, double fixtureUnits, double largestDischarge)
{
    const Real flow = numeric::checkedSqrt(fixtureUnits) * (Real(0.12) * alpha) + largestDischarge;
    return numeric::toDouble(flow);
}

}  // namespace drainage
