#include "drain_pipes.h"

#include <stdexcept>

namespace drainage {

DrainPipe SelectedDrainPipe(int material, int size)
{
    if (material < 0 || material >= DrainMaterials || size < 0 || size >= DrainSizes)
        throw std::out_of_range("no drain pipe of this material and size");
    return {DrainPipeBore[static_cast<std::size_t>(material * DrainSizes + size)],
            DrainRoughness[static_cast<std::size_t>(material)]};
}

}  // namespace drainage
