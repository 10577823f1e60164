#pragma once

#include <cfloat>

namespace numeric {

// Every formula is evaluated in 80-bit extended precision; the figures that
// engineers compare to two decimals depend on it.
using Real = long double;

static_assert(LDBL_MANT_DIG == 64,
              "the calculations need long double with a 64-bit mantissa (x87 extended precision)");

}  // namespace numeric
