#include "report_number_text.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace sprinkler {

namespace {

using numeric::PowersOfTen;
using numeric::Real;

// The binary exponent of a normal extended value, as ilogb gives it, read
// from its sign-and-exponent word.
int binaryExponent(Real magnitude)
{
    static_assert(sizeof(Real) >= 10);
    std::uint16_t signAndExponent = 0;
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&magnitude) + 8, sizeof signAndExponent);
    return static_cast<int>(signAndExponent & 0x7FFF) - 16383;
}

// A whole number below 2^63 held in extended precision, as an integer,
// taken from its bits: converting it the usual way switches the x87
// rounding mode twice, the costliest step of all.
std::uint64_t wholeNumber(Real whole)
{
    if (whole == 0) return 0;
    std::uint64_t mantissa = 0;
    std::memcpy(&mantissa, &whole, sizeof mantissa);
    return mantissa >> (63 - binaryExponent(whole));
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
std::string_view reportFixedText(Real value, int width, int decimals, numeric::FixedTextRoom& room)
{
    const Real magnitude = std::fabs(value);
    if (!(magnitude < 1e15L) || (decimals != 0 && decimals != 2) || width > numeric::FixedTextLimit)
        return numeric::fixedText(value, width, decimals, room);
    const int scale =
        magnitude >= 10 ? static_cast<int>(static_cast<long long>(binaryExponent(magnitude)) * 301029995663981LL /
                                           1000000000000000LL)
                        : 0;
    const int shift = 17 - scale;
    const Real scaled = magnitude * static_cast<Real>(PowersOfTen[static_cast<std::size_t>(shift)]);
    const std::uint64_t digits = wholeNumber((scaled + 0x1p63L) - 0x1p63L);
    // The first dropped digit rounds up from 5: adding half a unit of the
    // last kept place and cutting does the same.
    const int dropped = shift - decimals;
    const std::uint64_t kept = dividedByPowerOfTen(digits + PowersOfTen[static_cast<std::size_t>(dropped)] / 2, dropped);

    char* const end = room.data() + room.size();
    char* first = end;
    std::uint64_t rest = kept;
    for (int i = 0; i < decimals; ++i) {
        *--first = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    if (decimals > 0) *--first = '.';
    do {
        *--first = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (std::signbit(value)) *--first = '-';
    while (end - first < width) *--first = ' ';
    return {first, static_cast<std::size_t>(end - first)};
}

}  // namespace sprinkler
