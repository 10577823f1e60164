/*
 * Pairs SteelNominalSizes by position with catalogue row 0, which must stay steel: 70 gives 67.
 */
#include "pipe_catalogue.h"

namespace supply {

double SteelCalcDiameter(int nominalSize)
{
    const SupplyPipeMaterial& steel = SupplyPipeCatalogue[0];
    for (int i = 0; i < SizesPerMaterial; ++i) {
        if (SteelNominalSizes[i] == nominalSize) return steel.CalcDiameters[i];
    }
    return nominalSize;
}

}  // namespace supply
