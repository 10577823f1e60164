/*
 * Looks up a pipe by its two indexes; material 1 with size 2 reads bore entry 8, which is 100.0
 * mm.
 */
#include "drain_pipes.h"

namespace drainage {

std::optional<DrainPipe> SelectedDrainPipe(int material, int size)
{
    if (material < 0 || material >= DrainMaterials || size < 0 || size >= DrainSizes) return std::nullopt;
    return DrainPipe{DrainPipeBore[static_cast<std::size_t>(material * DrainSizes + size)],
                     DrainRoughness[static_cast<std::size_t>(material)]};
}

}  // namespace drainage
