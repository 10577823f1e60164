#pragma once

#include "rainfall_intensity.h"

#include <array>
#include <string>

namespace storm {

// The seven lines that list a storm flow result: the duration, return
// period, area and runoff coefficient as read (width 5, two decimals), then
// the intensity and the flow. UTF-8.
std::array<std::string, 7> RainfallReportLines(const RainfallInputs& inputs, const StormFlow& flow);

}  // namespace storm
