#pragma once

#include "hydrant_refusal.h"

#include <variant>

// The jet of an indoor fire hydrant: for the chosen hose and nozzle and the
// required length of the dense jet, the flow the jet carries and the
// pressure needed at the hydrant outlet to drive it.
namespace hydrant {

// The item indexes of the four selectors of the hydrant page.
struct HoseAndNozzleItems {
    int hoseMaterial;
    int hoseDiameter;
    int hoseLength;
    int nozzle;
};

// Every figure is kept as a double, as the page stores it.
struct HydrantJet {
    double nozzlePressure;  // Hq, metres of water
    double jetFlow;         // q, L/s
    double hoseLoss;        // h_d, metres of water
    double outletPressure;  // H, metres of water
    // The two coefficients of the jet formula, for showing it worked.
    double nozzleResistance;  // phi of the nozzle bore
    double jetCoefficient;    // a_f of the dense jet
};

// A jet, or DenseJetNotPositive / DenseJetTooLong.
using HydrantJetOrRefusal = std::variant<HydrantJet, HydrantRefusal>;

// The jet for a dense-jet length Sk in metres: Hq = a_f Sk / (1 - phi a_f Sk)
// at the nozzle, q = sqrt(B Hq), the hose loss A L q^2 and the outlet
// pressure Hq + A L q^2. A zero denominator or a figure beyond the double
// range throws numeric::FloatFault. The items must lie within the tables of
// hose_and_nozzle.h; std::out_of_range otherwise.
HydrantJetOrRefusal HydrantJetFlow(double denseJetLength, const HoseAndNozzleItems& items);

}  // namespace hydrant
