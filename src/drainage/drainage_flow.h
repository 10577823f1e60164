#pragma once

namespace drainage {

// The design drainage flow in L/s of a pipe section serving `fixtureUnits`
// fixture units, whose largest single fixture discharges `largestDischarge`
// L/s: 0.12 alpha sqrt(Np) + qmax. Negative Np is an invalid operation;
// alpha and qmax are taken as they come.
double DrainageDesignFlow(double alpha, double fixtureUnits, double largestDischarge);

}  // namespace drainage
