#pragma once

#include "numeric/number_text.h"
#include "numeric/real.h"

#include <string_view>

namespace sprinkler {

// The fixed-point text w:d of a report figure, exactly as
// numeric::fixedText gives it, formed by a shorter way for the magnitudes a
// report holds (below 10^15, with 0 or 2 decimals): a report of a million
// rows writes eleven million figures. Other values take the general way.
std::string_view reportFixedText(numeric::Real value, int width, int decimals, numeric::FixedTextRoom& room);

}  // namespace sprinkler
