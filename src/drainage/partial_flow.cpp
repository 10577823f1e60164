#include "partial_flow.h"

#include "numeric/checked_math.h"

#include <cmath>

namespace drainage {

using numeric::Real;
using numeric::toDouble;

namespace {

using numeric::Pi;

struct WettedSection {
    double theta;      // rad
    double area;       // A, m²
    double perimeter;  // P, m
};

// Up to half full, theta is the half-angle at the pipe centre subtended by
// the wetted arc at the bottom.
WettedSection lowerSegment(double diameter, double radius, double fullness)
{
    const double theta = toDouble(numeric::checkedArcCos((radius - Real(diameter) * fullness) / radius));
    const Real area = Real(radius) * radius * (theta - std::sin(Real(theta)) * std::cos(Real(theta)));
    const Real perimeter = 2 * Real(theta) * radius;
    return {theta, toDouble(area), toDouble(perimeter)};
}

// Above half full, theta is the half-angle subtended by the dry arc at the
// top, and the water fills everything but that segment.
WettedSection upperSegment(double diameter, double radius, double fullness)
{
    const double theta = toDouble(numeric::checkedArcCos((Real(diameter) * fullness - radius) / radius));
    const Real area = Real(radius) * radius * (std::sin(Real(theta)) * std::cos(Real(theta)) + (Pi - theta));
    const Real perimeter = 2 * Real(radius) * (Pi - theta);
    return {theta, toDouble(area), toDouble(perimeter)};
}

// Exactly half full takes the lower branch; both give pi r²/2 there.
WettedSection wettedSection(double diameter, double fullness)
{
    const double radius = toDouble(Real(diameter) / 2);
    return fullness <= 0.5 ? lowerSegment(diameter, radius, fullness) : upperSegment(diameter, radius, fullness);
}

}  // namespace

PartialFlow PartialFlowCapacity(const DrainPipe& pipe, double slope, double fullness)
{
    const double diameter = toDouble(Real(pipe.bore) / 1000);  // mm to m
    const WettedSection section = wettedSection(diameter, fullness);
    const double hydraulicRadius = toDouble(numeric::checkedDiv(section.area, section.perimeter));  // m
    // Manning: V = I^(1/2) R^(2/3) / n, in m/s for R in m.
    const Real manning = numeric::checkedSqrt(slope) * numeric::realPower(hydraulicRadius, Real(2) / 3);
    const double velocity = toDouble(numeric::checkedDiv(manning, pipe.roughness));
    // m³/s to L/s
    const double capacity = toDouble(Real(velocity) * section.area * 1000);
    return {velocity, capacity, section.theta, section.area, section.perimeter, hydraulicRadius};
}

}  // namespace drainage
