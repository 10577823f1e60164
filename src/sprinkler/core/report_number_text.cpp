#include "report_number_text.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace sprinkler {

namespace {

using numeric::PowersOfTen;
using numeric::Real;

// The binary exponent of a positive normal extended value, as ilogb gives
// it, read from the value rounded to double: its bits reach the integer
// registers without the stall of reading an extended value's bytes back.
// Rounding changes the exponent only where it carries up to a power of two.
int binaryExponent(Real magnitude)
{
    const double rounded = static_cast<double>(magnitude);
    const auto bits = std::bit_cast<std::uint64_t>(rounded);
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
    const bool carriedUp = (bits & ((std::uint64_t{1} << 52) - 1)) == 0 && static_cast<Real>(rounded) > magnitude;
    return carriedUp ? exponent - 1 : exponent;
}

// A value from 0 to below 2^63 rounded to a whole number, to nearest with
// ties to even, as (value + 2^63) - 2^63 rounds it in extended precision: by
// the x87 store to an integer in the rounding mode in force, which is to
// nearest. A conversion by cast would truncate, switching the rounding mode
// twice; reading the bits of the rounded extended value back would stall.
std::uint64_t roundedToWhole(Real value)
{
    long long whole = 0;
    asm("fistpll %0" : "=m"(whole) : "t"(value) : "st");
    return static_cast<std::uint64_t>(whole);
}

// x / 10^n for n up to 17, each divisor a constant the compiler turns into
// a multiplication.
std::uint64_t dividedByPowerOfTen(std::uint64_t x, int n)
{
    switch (n) {
    case 0: return x;
    case 1: return x / 10ULL;
    case 2: return x / 100ULL;
    case 3: return x / 1000ULL;
    case 4: return x / 10000ULL;
    case 5: return x / 100000ULL;
    case 6: return x / 1000000ULL;
    case 7: return x / 10000000ULL;
    case 8: return x / 100000000ULL;
    case 9: return x / 1000000000ULL;
    case 10: return x / 10000000000ULL;
    case 11: return x / 100000000000ULL;
    case 12: return x / 1000000000000ULL;
    case 13: return x / 10000000000000ULL;
    case 14: return x / 100000000000000ULL;
    case 15: return x / 1000000000000000ULL;
    case 16: return x / 10000000000000000ULL;
    default: return x / 100000000000000000ULL;
    }
}

}  // namespace

// The general way: the magnitude is turned into 18 or 19 decimal digits by
// scaling it with 10^(17 - s), s = floor(e log10 2) for its binary exponent
// e (0 below 10), and rounding to a whole number in extended precision;
// those digits are then cut after the decimals and rounded half up. The
// same steps here, with the exponent read from the value's bits and the
// cut done by constant divisors.
std::optional<ShortFigure> figureByDecimalDigits(Real value, int decimals)
{
    const Real magnitude = std::fabs(value);
    if (!(magnitude < 1e15L) || (decimals != 0 && decimals != 2)) return std::nullopt;
    const int scale =
        magnitude >= 10 ? static_cast<int>(static_cast<long long>(binaryExponent(magnitude)) * 301029995663981LL /
                                           1000000000000000LL)
                        : 0;
    const int shift = 17 - scale;
    const Real scaled = magnitude * static_cast<Real>(PowersOfTen[static_cast<std::size_t>(shift)]);
    const std::uint64_t digits = roundedToWhole(scaled);
    // The first dropped digit rounds up from 5: adding half a unit of the
    // last kept place and cutting does the same.
    const int dropped = shift - decimals;
    const std::uint64_t units = dividedByPowerOfTen(digits + PowersOfTen[static_cast<std::size_t>(dropped)] / 2, dropped);
    return shortFigureOf(units, decimals, std::signbit(value));
}

std::string_view reportFixedText(Real value, int width, int decimals, numeric::FixedTextRoom& room)
{
    const std::optional<ShortFigure> figure = shortFigure(value, decimals);
    if (!figure || width > numeric::FixedTextLimit) return numeric::fixedText(value, width, decimals, room);
    char* const end = room.data() + room.size();
    writeShortFigure(*figure, end);
    char* first = end - figure->length;
    while (end - first < width) *--first = ' ';
    return {first, static_cast<std::size_t>(end - first)};
}

}  // namespace sprinkler
