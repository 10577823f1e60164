/*
 * Pairs two independent results: the design flow from the fixture load, and the capacity from
 * pipe, slope and fullness.
 */
#include "drainage_calculation.h"

namespace drainage {

DrainageResults DrainageCalculation(const DrainageInputs& inputs)
{
    const double designFlow = DrainageDesignFlow(inputs.alpha, inputs.fixtureUnits, inputs.largestDischarge);
    const DrainPipe pipe = SelectedDrainPipe(inputs.material, inputs.size);
    return {designFlow, PartialFlowCapacity(pipe, inputs.slope, inputs.fullness)};
}

}  // namespace drainage
