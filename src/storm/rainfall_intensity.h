#pragma once

#include "storm_refusal.h"

#include <variant>

namespace storm {

// The inputs of the local storm intensity formula
// q = 167 A1 (1 + C lg P) / (t + b)^n and of the storm flow Q = psi q F.
struct RainfallInputs {
    double A1;   // coefficient of the intensity formula, mm/min
    double C;    // coefficient of the return-period term
    double b;    // constant added to the duration, minutes
    double n;    // exponent of the duration term
    double t;    // rainfall duration, minutes
    double P;    // return period, years
    double F;    // catchment area, ha
    double psi;  // runoff coefficient
};

struct StormFlow {
    double q;  // design rainfall intensity, L/(s ha)
    double Q;  // design storm flow, L/s
};

using StormFlowOrRefusal = std::variant<StormRefusal, StormFlow>;

// The first input check that fails, or the design intensity and storm flow.
// Inputs that pass every check may still throw a numeric::FloatFault: a
// duration term t + b of zero or below, or a result beyond the double range.
StormFlowOrRefusal StormDesignFlow(const RainfallInputs& inputs);

}  // namespace storm
