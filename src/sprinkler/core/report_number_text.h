#pragma once

#include "numeric/number_text.h"
#include "numeric/real.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include <emmintrin.h>

namespace sprinkler {

// A report figure as the fixed-point text w:d writes it, held as its digits
// before it is written: `digits` is the magnitude in units of the last
// decimal, `length` the number of characters of the text before any blanks
// are added for the width.
struct ShortFigure {
    std::uint64_t digits = 0;
    int decimals = 0;
    bool negative = false;
    int length = 0;
};

// The figure by the general way's own steps (18 or 19 decimal digits in
// extended precision, cut and rounded half up), for the magnitudes a report
// holds (below 10^15, with 0 or 2 decimals); nothing for other values.
std::optional<ShortFigure> figureByDecimalDigits(numeric::Real value, int decimals);

// The number of decimal digits of x; none for 0.
inline int digitCount(std::uint64_t x)
{
    // bit_width * log10(2), in twelfths of a bit: one too low at most.
    const int estimate = (std::bit_width(x | 1) * 1233) >> 12;
    return estimate + (x >= numeric::PowersOfTen[static_cast<std::size_t>(estimate)] ? 1 : 0);
}

// The figure of a magnitude of `units` of its last decimal.
inline ShortFigure shortFigureOf(std::uint64_t units, int decimals, bool negative)
{
    ShortFigure figure;
    figure.digits = units;
    figure.decimals = decimals;
    figure.negative = negative;
    // At least one digit before the point.
    const int digitsShown = std::max(digitCount(units), decimals + 1);
    figure.length = digitsShown + (decimals > 0 ? 1 : 0) + (negative ? 1 : 0);
    return figure;
}

// Up to 2^40 units of the last decimal (about 10^10 with two decimals) a
// double holds the scaled magnitude to within 2^-12 of a unit, even when
// it is formed from a sum of two doubles and scaled in double arithmetic
// (two roundings of half a unit of the last place each, below 2^-13 of a
// unit there), and the 18 or 19 digits of the general way lie within
// 10^-5 of a unit of the exact value. Wherever the scaled magnitude stands
// less than half a unit less a thousandth from the whole number nearest to
// it, both ways therefore round to that whole number; nearer a tie (and
// beyond the limit) the general way decides.
inline constexpr double ClearRoundingLimit = 0x1p40;
inline constexpr double ClearOfTie = 0.499;

inline bool figureClearOfTie(double units, int decimals, bool negative, ShortFigure& figure)
{
    if (!(units < ClearRoundingLimit)) return false;
    // To nearest in the rounding mode in force, which is to nearest.
    const long long nearest = _mm_cvtsd_si64(_mm_set_sd(units));
    if (!(std::fabs(units - static_cast<double>(nearest)) < ClearOfTie)) return false;
    figure = shortFigureOf(static_cast<std::uint64_t>(nearest), decimals, negative);
    return true;
}

// The figure of the fixed-point text w:d of `value` for the magnitudes a
// report holds (below 10^15, with 0 or 2 decimals), formed by a shorter way
// with exactly the general way's rounding: a report of a million rows
// writes eleven million figures. Nothing for other values, which take the
// general way (numeric::fixedText).
inline std::optional<ShortFigure> shortFigure(numeric::Real value, int decimals)
{
    ShortFigure figure;
    if (decimals == 2 && figureClearOfTie(static_cast<double>(std::fabs(value) * 100), 2, std::signbit(value), figure))
        return figure;
    if (decimals == 0 && figureClearOfTie(static_cast<double>(std::fabs(value)), 0, std::signbit(value), figure))
        return figure;
    return figureByDecimalDigits(value, decimals);
}

// The same for a stored figure, scaled without extended arithmetic.
inline std::optional<ShortFigure> shortFigure(double value, int decimals)
{
    ShortFigure figure;
    if (decimals == 2 && figureClearOfTie(std::fabs(value) * 100, 2, std::signbit(value), figure)) return figure;
    if (decimals == 0 && figureClearOfTie(std::fabs(value), 0, std::signbit(value), figure)) return figure;
    return figureByDecimalDigits(value, decimals);
}

// "00" to "99": digits are written two at a time.
inline constexpr std::array<char, 200> DigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes the figure's text, `figure.length` characters, leftwards from `end`.
inline void writeShortFigure(const ShortFigure& figure, char* end)
{
    char* at = end;
    std::uint64_t rest = figure.digits;
    const auto pair = [&](std::uint64_t twoDigits) {
        at -= 2;
        std::memcpy(at, &DigitPairs[static_cast<std::size_t>(2 * twoDigits)], 2);
    };
    if (figure.decimals > 0) {
        pair(rest % 100);
        rest /= 100;
        *--at = '.';
    }
    while (rest >= 100) {
        pair(rest % 100);
        rest /= 100;
    }
    if (rest >= 10) {
        pair(rest);
    } else {
        *--at = static_cast<char>('0' + rest);
    }
    if (figure.negative) *--at = '-';
}

static_assert(std::endian::native == std::endian::little, "a text word holds its first character in its lowest byte");

// A text of up to eight characters as the bytes of a 64-bit word, standing
// at the word's right end with blanks to its left: stored, it is the text
// right-aligned in eight characters. A length of 0 stands for no text: a
// figure whose text does not fit a word. (A plain value, not an optional:
// the report's rows pass millions of these through registers.)
struct TextWord {
    std::uint64_t bytes = 0;
    int length = 0;

    explicit operator bool() const { return length > 0; }
};

namespace textword {

inline constexpr std::uint64_t EightBlanks = 0x2020202020202020ULL;

// The bytes of a word ahead of a text of each length, with their 0x10 bit
// set: clearing it turns a leading '0' (0x30) into a blank (0x20).
inline constexpr std::array<std::uint64_t, 9> LeadingZeroBits = [] {
    constexpr std::uint64_t everyByte = 0x1010101010101010ULL;
    std::array<std::uint64_t, 9> bits{};
    bits[0] = everyByte;
    for (int length = 1; length <= 8; ++length)
        bits[static_cast<std::size_t>(length)] = ((std::uint64_t{1} << (8 * (8 - length))) - 1) & everyByte;
    return bits;
}();

inline std::uint64_t digitPair(std::uint64_t twoDigits)
{
    std::uint16_t bytes = 0;
    std::memcpy(&bytes, &DigitPairs[static_cast<std::size_t>(2 * twoDigits)], 2);
    return bytes;
}

// The word with its first `8 - length` characters, zeros, made blanks, and
// a minus sign in front of the text when `negative` (counted in `length`).
inline TextWord blankedInFront(std::uint64_t word, int length, bool negative)
{
    word &= ~LeadingZeroBits[static_cast<std::size_t>(length)];
    if (negative) {
        const int sign = 8 * (8 - length);
        word = (word & ~(std::uint64_t{0xFF} << sign)) | std::uint64_t{'-'} << sign;
    }
    return {word, length};
}

}  // namespace textword

// "0000" to "9999" as the bytes of 32-bit words: the digits of node
// numbers, which run on from row to row, four at a time.
inline constexpr std::array<std::uint32_t, 10000> FourDigits = [] {
    std::array<std::uint32_t, 10000> words{};
    for (std::uint32_t x = 0; x < words.size(); ++x) {
        std::uint32_t word = 0;
        for (std::uint32_t rest = x, digit = 0; digit < 4; ++digit, rest /= 10)
            word = word << 8 | ('0' + rest % 10);
        words[x] = word;
    }
    return words;
}();

// The eight decimal digits of x, below 10^8, leading zeros included.
inline std::uint64_t eightDigitWord(std::uint64_t x)
{
    const std::uint64_t high = x / 10000;
    return FourDigits[static_cast<std::size_t>(high)] |
           std::uint64_t{FourDigits[static_cast<std::size_t>(x - high * 10000)]} << 32;
}

// The text of a whole number whose magnitude is below 10^7 (below 10^8
// when it is not negative).
inline TextWord integerWord(std::uint64_t magnitude, bool negative)
{
    // Counted from the magnitude, alongside the digits rather than after them.
    const int digits = std::max(digitCount(magnitude), 1);
    return textword::blankedInFront(eightDigitWord(magnitude), digits + (negative ? 1 : 0), negative);
}

// The text of a figure of `units` hundredths, below 10^6: at least one
// digit before the point and two after it, eight characters at most with a
// sign.
inline TextWord twoDecimalWord(std::uint64_t units, bool negative)
{
    using textword::digitPair;
    const std::uint64_t hundreds = units / 100;
    const std::uint64_t tenThousands = hundreds / 100;
    const std::uint64_t word = std::uint64_t{'0'} | digitPair(tenThousands) << 8 |
                               digitPair(hundreds - tenThousands * 100) << 24 | std::uint64_t{'.'} << 40 |
                               digitPair(units - hundreds * 100) << 48;
    // Counted from the magnitude, alongside the digits rather than after them.
    const int length = 4 + (units >= 1000 ? 1 : 0) + (units >= 10000 ? 1 : 0) + (units >= 100000 ? 1 : 0);
    return textword::blankedInFront(word, length + (negative ? 1 : 0), negative);
}

// The figure's text as a word, or no word for a text longer than eight
// characters.
inline TextWord textWordOf(const ShortFigure& figure)
{
    if (figure.length > 8) return {};
    if (figure.decimals == 2) {
        if (figure.digits >= 1000000) return {};
        return twoDecimalWord(figure.digits, figure.negative);
    }
    return integerWord(figure.digits, figure.negative);
}

// The whole number nearest to a scaled magnitude where it lies clear of a
// tie and below `limit`, as figureClearOfTie takes it; a value of `limit`
// or more elsewhere (a magnitude beyond the limit, near a tie, or not a
// number: the conversion of a value out of range gives 2^63 as unsigned).
inline std::uint64_t nearestClearOfTie(double scaledMagnitude, std::uint64_t limit)
{
    const long long nearest = _mm_cvtsd_si64(_mm_set_sd(scaledMagnitude));
    const auto units = static_cast<std::uint64_t>(nearest);
    if (!(units < limit) || !(std::fabs(scaledMagnitude - static_cast<double>(nearest)) < ClearOfTie)) return limit;
    return units;
}

// The text word of a figure with two decimals where its hundredths are
// clear of a tie and below 10^6, as shortFigure and textWordOf give it
// there; no word elsewhere.
inline TextWord twoDecimalWordClearOfTie(double scaledMagnitude, bool negative)
{
    constexpr std::uint64_t wordLimit = 1000000;
    const std::uint64_t units = nearestClearOfTie(scaledMagnitude, wordLimit);
    if (units >= wordLimit) return {};
    return twoDecimalWord(units, negative);
}

// The text word of a figure without decimals where it is clear of a tie
// and below 10^7, as shortFigure and textWordOf give it there; no word
// elsewhere.
inline TextWord wholeWordClearOfTie(double magnitude, bool negative)
{
    constexpr std::uint64_t wordLimit = 10000000;
    const std::uint64_t units = nearestClearOfTie(magnitude, wordLimit);
    if (units >= wordLimit) return {};
    return integerWord(units, negative);
}

// The fixed-point text w:d of a report figure, exactly as
// numeric::fixedText gives it: by the shorter way where it applies, by the
// general way otherwise.
std::string_view reportFixedText(numeric::Real value, int width, int decimals, numeric::FixedTextRoom& room);

}  // namespace sprinkler
