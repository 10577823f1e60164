#include "hydraulic_table.h"

#include "numeric/checked_math.h"

namespace supply {

using numeric::Real;

namespace {

constexpr Real Pi = 3.14159265358979323846264338327950288L;

// Steel pipe below 1.2 m/s is in the transition zone, where the gradient
// formula for rough pipe underestimates the loss.
Real lowVelocityFactor(const SupplyPipeMaterial& material, double velocity)
{
    if (!material.LowVelocityCorrection || !(velocity < 1.2)) return 1;
    return Real(0.852) * numeric::realPower(1 + numeric::checkedDiv(0.867, velocity), 0.3);
}

}  // namespace

SupplyHydraulicRow SupplyHydraulicTableRow(double q, const SupplyPipeMaterial& material, int size)
{
    const Real flow = Real(q) / 1000;
    const Real diameter = Real(material.CalcDiameters[size]) / 1000;
    const double velocity = numeric::toDouble(numeric::checkedDiv(4 * flow, Pi * diameter * diameter));
    const Real factor = lowVelocityFactor(material, velocity);
    const Real powers = numeric::checkedDiv(numeric::realPower(flow, material.FlowExponent),
                                            numeric::realPower(diameter, material.DiameterExponent));
    const Real gradient = numeric::checkedMul(powers, material.Coefficient * factor * material.Multipliers[size]);
    return {material.SizeLabels[size], velocity, numeric::toDouble(gradient)};
}

std::array<SupplyHydraulicRow, SizesPerMaterial> SupplyHydraulicTable(double q, const SupplyPipeMaterial& material)
{
    std::array<SupplyHydraulicRow, SizesPerMaterial> rows{};
    for (int size = 0; size < SizesPerMaterial; ++size) rows[size] = SupplyHydraulicTableRow(q, material, size);
    return rows;
}

}  // namespace supply
