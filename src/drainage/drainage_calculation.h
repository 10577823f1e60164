#pragma once

#include "drainage_flow.h"
#include "partial_flow.h"

namespace drainage {

struct DrainageInputs {
    double alpha;
    double fixtureUnits;      // Np
    double largestDischarge;  // qmax, L/s
    int material;             // index into the drain pipe tables
    int size;
    double slope;     // I, m/m
    double fullness;  // h/D
};

struct DrainageResults {
    double designFlow;  // q, L/s
    PartialFlow pipe;   // V and Q of the chosen pipe
};

// The drainage page's whole calculation without a window: the design flow
// first, then the pipe's partial-flow capacity; a fault in either ends it.
DrainageResults DrainageCalculation(const DrainageInputs& inputs);

}  // namespace drainage
