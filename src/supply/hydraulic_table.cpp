#include "hydraulic_table.h"

#include "numeric/checked_math.h"

namespace supply {

using numeric::Real;

namespace {

using numeric::Pi;

// Shevelev's formulas for steel pipe: below 1.2 m/s the flow leaves the
// rough-pipe zone, and the gradient 0.00107 v²/d^1.3 becomes
// 0.000912 v²/d^1.3 (1 + 0.867/v)^0.3, that is, the rough-pipe gradient
// times 0.852 (1 + 0.867/v)^0.3.
constexpr double TransitionVelocity = 1.2;  // m/s
constexpr Real TransitionRatio = 0.852;     // 0.000912 / 0.00107, no unit
constexpr Real TransitionVelocityTerm = 0.867;  // m/s
constexpr Real TransitionExponent = 0.3;

Real lowVelocityFactor(const SupplyPipeMaterial& material, double velocity)
{
    if (!material.LowVelocityCorrection || !(velocity < TransitionVelocity)) return 1;
    return TransitionRatio *
           numeric::realPower(1 + numeric::checkedDiv(TransitionVelocityTerm, velocity), TransitionExponent);
}

}  // namespace

std::optional<SupplyRefusal> SupplyTableRefusal(double q)
{
    if (q == 0) return SupplyRefusal::ZeroFlow;
    return std::nullopt;
}

SupplyHydraulicRow SupplyHydraulicTableRow(double q, const SupplyPipeMaterial& material, int size)
{
    const Real flow = Real(q) / 1000;                                      // L/s to m³/s
    const Real diameter = Real(material.CalcDiameters[size]) / 1000;  // mm to m
    // The mean velocity in m/s: the flow over the bore's area pi D²/4.
    const double velocity = numeric::toDouble(numeric::checkedDiv(4 * flow, Pi * diameter * diameter));
    const Real factor = lowVelocityFactor(material, velocity);
    // In Pa/m; for steel, the sprinkler solver works the same formula in mH2O/m.
    const Real powers = numeric::checkedDiv(numeric::realPower(flow, material.FlowExponent),
                                            numeric::realPower(diameter, material.DiameterExponent));
    const Real gradient = numeric::checkedMul(powers, material.Coefficient * factor * material.Multipliers[size]);
    return {material.SizeLabels[size], velocity, numeric::toDouble(gradient), numeric::toDouble(factor)};
}

}  // namespace supply
