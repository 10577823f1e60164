#include "sewer_table.h"

#include "numeric/checked_math.h"

namespace storm {

using numeric::Real;

namespace {

constexpr double Roughness = 0.013;     // Manning's n of reinforced-concrete pipe, s/m^(1/3)
constexpr Real TwoThirds = 2.0L / 3.0L;  // Manning's exponent of the hydraulic radius
using numeric::Pi;
constexpr Real DiameterStep = 0.1L;  // m between neighbouring sizes
constexpr int SmallestSize = 3;      // 3 steps: 300 mm
constexpr Real PerMille = 1000;      // a slope in per mille / 1000 = m/m
constexpr Real LitresPerCubicMetre = 1000;
constexpr int MillimetresPerStep = 100;

// Manning's formula v = R^(2/3) sqrt(S) / n, with v in m/s, R in m and S in
// m/m. A pipe running full has the hydraulic radius R = area / wetted
// perimeter = r / 2. The capacity is formed from the area and R^(2/3)
// directly rather than as the area times the velocity, so it carries no
// rounding of the stored velocity.
SewerCapacity fullBore(int steps, Real rootSlope)
{
    const double radius = numeric::toDouble(steps * DiameterStep / 2);
    const Real hydraulicRadius = Real(radius) / 2;
    const Real radiusPower = numeric::expLnPower(hydraulicRadius, TwoThirds);
    const double velocity = numeric::toDouble(rootSlope * radiusPower / Roughness);
    const double cubicMetres = numeric::toDouble((Real(radius) * radius) * Pi * radiusPower * rootSlope / Roughness);
    const double litres = numeric::toDouble(Real(cubicMetres) * LitresPerCubicMetre);
    return {steps * MillimetresPerStep, litres, velocity};
}

}  // namespace

SewerTableOrRefusal StormSewerTable(double slopePerMille)
{
    if (!(slopePerMille > 0)) return StormRefusal::SlopeNotPositive;
    const double slope = numeric::toDouble(Real(slopePerMille) / PerMille);
    const Real rootSlope = numeric::checkedSqrt(slope);
    SewerTable table{};
    for (int i = 0; i < SewerSizes; ++i) table[i] = fullBore(SmallestSize + i, rootSlope);
    return table;
}

}  // namespace storm
