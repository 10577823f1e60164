#pragma once

// A second, independent way to the fixed-point text w:d, used only to check
// the program's: the extended-precision product and its rounding to a whole
// number are emulated in 128-bit integer arithmetic instead of being left to
// the floating-point unit. It covers magnitudes below 10^15 with up to two
// decimals and a width of up to 16.

#include "numeric/real.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace independent {

constexpr std::array<std::uint64_t, 20> PowersOfTen = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t p = 1;
    for (std::uint64_t& power : powers) {
        power = p;
        p *= 10;
    }
    return powers;
}();

constexpr double FastLimit = 1e15;
constexpr int FastDecimals = 2;
constexpr int FastWidth = 16;

// A finite magnitude as mantissa x 2^exponent, with the binary exponent of
// its leading digit (ilogb) where the magnitude is 10 or more.
struct Unpacked {
    std::uint64_t mantissa;
    int exponent;
    int leadingExponent;
};

inline Unpacked unpack(double magnitude)
{
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biased = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0) return {fraction, 1 - 1075, 0};
    return {fraction | std::uint64_t{1} << 52, biased - 1075, biased - 1023};
}

// Read from the 64-bit mantissa and the exponent bits that follow it.
inline Unpacked unpack(numeric::Real magnitude)
{
    static_assert(sizeof(numeric::Real) >= 10);
    unsigned char bytes[sizeof(numeric::Real)];
    std::memcpy(bytes, &magnitude, sizeof bytes);
    std::uint64_t mantissa = 0;
    std::memcpy(&mantissa, bytes, sizeof mantissa);
    const int biased = (bytes[9] & 0x7f) << 8 | bytes[8];
    return {mantissa, (biased == 0 ? 1 : biased) - 16383 - 63, biased - 16383};
}

using Wide = unsigned __int128;

// p / 2^n rounded to nearest, ties to even, for 1 <= n <= 127.
inline Wide shiftRoundingToEven(Wide p, int n)
{
    const Wide quotient = p >> n;
    const Wide remainder = p & ((Wide{1} << n) - 1);
    const Wide half = Wide{1} << (n - 1);
    return quotient + ((remainder > half || (remainder == half && (quotient & 1) != 0)) ? 1 : 0);
}

inline int bitLength(Wide p)
{
    const auto high = static_cast<std::uint64_t>(p >> 64);
    if (high != 0) return 128 - std::countl_zero(high);
    return 64 - std::countl_zero(static_cast<std::uint64_t>(p));
}

// rint(v x 10^shift) as extended-precision arithmetic gives it: the product
// rounded to a 64-bit mantissa, then to a whole number, both to nearest
// with ties to even.
inline std::uint64_t scaledDigits(const Unpacked& v, int shift)
{
    Wide product = Wide{v.mantissa} * PowersOfTen[static_cast<std::size_t>(shift)];
    int exponent = v.exponent;
    const int excess = bitLength(product) - 64;
    if (excess > 0) {
        product = shiftRoundingToEven(product, excess);
        exponent += excess;
        if (bitLength(product) > 64) {  // rounded up to the next power of two
            product >>= 1;
            ++exponent;
        }
    }
    if (exponent >= 0) return static_cast<std::uint64_t>(product << exponent);
    if (exponent < -64) return 0;  // below one half
    return static_cast<std::uint64_t>(shiftRoundingToEven(product, -exponent));
}

inline std::string formFixedText(bool negative, const Unpacked& magnitude, bool atLeastTen, int width, int decimals)
{
    // The magnitude as 18 or 19 decimal digits, rounded exactly as the
    // general form rounds it: below 10 in steps of 10^-17, above after
    // scaling by the power of ten that floor(ilogb x log10 2) estimates,
    // which for binary exponents below 50 is exact in integer arithmetic.
    const int scale = atLeastTen ? magnitude.leadingExponent * 30103 / 100000 : 0;
    const int shift = 17 - scale;  // 3 or more below 10^15: the digits reach past the decimals kept
    const std::uint64_t digits = scaledDigits(magnitude, shift);

    // Cut after the decimals kept, rounding up from a first dropped digit of 5.
    const std::uint64_t withFirstDropped = digits / PowersOfTen[static_cast<std::size_t>(shift - decimals - 1)];
    std::uint64_t kept = withFirstDropped / 10 + (withFirstDropped % 10 >= 5 ? 1 : 0);

    // Written from the right: decimals, point, whole digits, sign, blanks.
    std::array<char, 48> room;
    char* const end = room.data() + room.size();
    char* first = end;
    for (int i = 0; i < decimals; ++i, kept /= 10) *--first = static_cast<char>('0' + kept % 10);
    if (decimals > 0) *--first = '.';
    do {
        *--first = static_cast<char>('0' + kept % 10);
        kept /= 10;
    } while (kept != 0);
    if (negative) *--first = '-';
    while (end - first < width) *--first = ' ';
    return std::string(first, end);
}

inline std::optional<std::string> fixedText(numeric::Real value, int width, int decimals)
{
    const numeric::Real magnitude = std::fabs(value);
    if (!(magnitude < FastLimit) || decimals < 0 || decimals > FastDecimals || width > FastWidth) return std::nullopt;
    return formFixedText(std::signbit(value), unpack(magnitude), magnitude >= 10, width, decimals);
}

}  // namespace independent
