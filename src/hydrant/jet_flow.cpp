#include "jet_flow.h"

#include "hose_and_nozzle.h"

#include "numeric/checked_math.h"

#include <stdexcept>

namespace hydrant {

using numeric::Real;

namespace {

struct HoseAndNozzle {
    double resistance;       // A, m of loss per m of hose per (L/s)^2
    double length;           // L, m
    double flowCoefficient;  // B, (L/s)^2 per m of water
    double bore;             // d, mm
};

bool within(int index, int count)
{
    return index >= 0 && index < count;
}

bool withinTables(const HoseAndNozzleItems& items)
{
    return within(items.hoseMaterial, HoseMaterials) && within(items.hoseDiameter, HoseDiameters) &&
           within(items.hoseLength, HoseLengths) && within(items.nozzle, Nozzles);
}

HoseAndNozzle lookUp(const HoseAndNozzleItems& items)
{
    if (!withinTables(items)) throw std::out_of_range("hose or nozzle item outside its table");
    return {HoseResistance[static_cast<std::size_t>(items.hoseMaterial * HoseDiameters + items.hoseDiameter)],
            HoseLength[static_cast<std::size_t>(items.hoseLength)],
            NozzleFlowCoefficient[static_cast<std::size_t>(items.nozzle)],
            NozzleBore[static_cast<std::size_t>(items.nozzle)]};
}

// The nozzle resistance coefficient phi (dimensionless) of a bore in mm:
// phi = 0.25 / (d + (0.1 d)^3), a fit to nozzle tests in which 0.1 d is the
// bore in centimetres. The cube is formed as e^(3 ln(0.1 d)), not by
// multiplication, so a bore of zero or less is an error rather than a figure.
double nozzleResistance(double bore)
{
    const Real cube = numeric::expLnPower(Real(0.1) * bore, 3);
    return numeric::toDouble(numeric::checkedDiv(Real(0.25), bore + cube));
}

// The jet coefficient a_f (dimensionless) = 1.19 + 80 (0.01 Sk)^4, the
// empirical fit of the jet formula with Sk in metres (0.01 Sk in hundreds of
// metres). It grows with the fourth power of the dense jet; that power is
// formed as e^(4 ln(0.01 Sk)) too.
double jetCoefficient(double denseJetLength)
{
    const Real fourthPower = numeric::expLnPower(Real(0.01) * denseJetLength, 4);
    return numeric::toDouble(Real(1.19) + numeric::checkedMul(80, fourthPower));
}

// Hq in metres of water; it grows without bound as phi a_f Sk approaches 1
// and turns negative beyond it.
double nozzlePressure(double phi, double alpha, double denseJetLength)
{
    const Real jet = Real(alpha) * denseJetLength;
    return numeric::toDouble(numeric::checkedDiv(jet, 1 - Real(phi) * alpha * denseJetLength));
}

}  // namespace

HydrantJetOrRefusal HydrantJetFlow(double denseJetLength, const HoseAndNozzleItems& items)
{
    const HoseAndNozzle hose = lookUp(items);
    if (!(denseJetLength > 0)) return HydrantRefusal::DenseJetNotPositive;

    const double phi = nozzleResistance(hose.bore);
    const double alpha = jetCoefficient(denseJetLength);
    const double atNozzle = nozzlePressure(phi, alpha, denseJetLength);
    if (atNozzle < 0) return HydrantRefusal::DenseJetTooLong;

    // q in L/s from B in (L/s)^2 per metre and Hq in metres.
    const double flow = numeric::toDouble(numeric::checkedSqrt(Real(hose.flowCoefficient) * atNozzle));
    // The hose loss A L q^2 in metres of water.
    const double loss = numeric::toDouble(Real(flow) * flow * (Real(hose.resistance) * hose.length));
    const double atOutlet = numeric::toDouble(Real(atNozzle) + loss);
    return HydrantJet{atNozzle, flow, loss, atOutlet, phi, alpha};
}

}  // namespace hydrant
