#pragma once

#include <array>
#include <cfloat>
#include <cstdint>
#include <numbers>

namespace numeric {

// Every formula is evaluated in 80-bit extended precision; the figures that
// engineers compare to two decimals depend on it.
using Real = long double;

static_assert(LDBL_MANT_DIG == 64,
              "the calculations need long double with a 64-bit mantissa (x87 extended precision)");

// π rounded to the extended type.
inline constexpr Real Pi = std::numbers::pi_v<Real>;

// 10^0 to 10^19, every power of ten a 64-bit unsigned integer holds; each
// up to 10^15 is exact as a double too.
inline constexpr std::array<std::uint64_t, 20> PowersOfTen = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t p = 1;
    for (std::uint64_t& power : powers) {
        power = p;
        p *= 10;
    }
    return powers;
}();

}  // namespace numeric
