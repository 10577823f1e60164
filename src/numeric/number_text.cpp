#include "number_text.h"

#include "faults.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace numeric {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The parts of a number as the box text spells them, checked for form.
struct SpelledNumber {
    bool negative = false;
    std::string integerDigits;
    std::string fractionDigits;
    long long exponent = 0;
};

bool spellNumber(std::string_view text, std::string_view separator, SpelledNumber& out)
{
    std::size_t i = 0;
    const auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
    while (at(i) == ' ') ++i;
    if (at(i) == '+' || at(i) == '-') out.negative = at(i++) == '-';
    while (isDigit(at(i))) out.integerDigits += text[i++];
    bool hasSeparator = false;
    if (!separator.empty() && text.substr(i, separator.size()) == separator) {
        hasSeparator = true;
        i += separator.size();
        while (isDigit(at(i))) out.fractionDigits += text[i++];
    }
    if (out.integerDigits.empty() && out.fractionDigits.empty() && !hasSeparator) return false;
    if (at(i) == 'E' || at(i) == 'e') {
        ++i;
        bool negativeExponent = false;
        if (at(i) == '+' || at(i) == '-') negativeExponent = at(i++) == '-';
        long long exponent = 0;
        while (isDigit(at(i))) {
            // Far beyond any double; clamping keeps the sum below from overflowing.
            exponent = std::min<long long>(exponent * 10 + (text[i++] - '0'), 1'000'000);
        }
        out.exponent = negativeExponent ? -exponent : exponent;
    }
    while (at(i) == ' ') ++i;
    return i == text.size();
}

// Where the first significant digit stands relative to the point: the value
// lies in [10^(p-1), 10^p). Meaningless for a zero mantissa.
long long leadingDigitPosition(const SpelledNumber& n)
{
    const std::string digits = n.integerDigits + n.fractionDigits;
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos) return 0;
    return static_cast<long long>(n.integerDigits.size()) - static_cast<long long>(first) + n.exponent;
}

}  // namespace

double textToFloat(std::string_view text, std::string_view decimalSeparator)
{
    SpelledNumber spelled;
    if (!spellNumber(text, decimalSeparator, spelled)) throw ConversionError(text);

    const std::string canonical = (spelled.integerDigits.empty() ? "0" : spelled.integerDigits) + "." +
                                  (spelled.fractionDigits.empty() ? "0" : spelled.fractionDigits) + "e" +
                                  std::to_string(spelled.exponent);
    double value = 0;
    const auto [end, error] = std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
    if (error == std::errc::result_out_of_range) {
        if (leadingDigitPosition(spelled) > 0) throw ConversionError(text);
        value = 0;  // underflow: too small for a double
    } else if (error != std::errc() || end != canonical.data() + canonical.size()) {
        throw ConversionError(text);
    }
    return spelled.negative ? -value : value;
}

namespace {

// The magnitude as an integer of 18 or 19 digits times a power of ten,
// rounded to nearest in extended precision: below 10 in steps of 10^-17,
// otherwise after scaling by a power of ten estimated from the binary
// exponent.
struct DecimalDigits {
    std::uint64_t digits = 0;
    int exponent = 0;  // value = digits x 10^exponent
};

Real powerOfTen(int n)
{
    if (n < static_cast<int>(PowersOfTen.size())) return static_cast<Real>(PowersOfTen[static_cast<std::size_t>(n)]);
    Real p = 1;
    for (int i = 0; i < n; ++i) p *= 10;  // exact up to 10^27 in extended precision
    return p;
}

// floor(e log10 2) for a binary exponent e, in integers: exact for every
// exponent a finite extended value can have.
int decimalScale(int binaryExponent)
{
    return static_cast<int>(static_cast<long long>(binaryExponent) * 301029995663981LL / 1000000000000000LL);
}

// Rounds a value below 2^63 to a whole number, to nearest with ties to even:
// at 2^63 the extended format has no fraction bits left.
Real roundToWhole(Real value)
{
    return (value + 0x1p63L) - 0x1p63L;
}

DecimalDigits decimalDigits(Real magnitude)
{
    const int scale = magnitude >= 10 ? decimalScale(std::ilogb(magnitude)) : 0;
    const int shift = 17 - scale;
    const Real scaled = shift >= 0 ? magnitude * powerOfTen(shift) : magnitude / powerOfTen(-shift);
    return {static_cast<std::uint64_t>(roundToWhole(scaled)), -shift};
}

// Writes the fixed form leftwards from `end`: the digits cut after
// `decimals` decimals, rounded up from a first dropped digit of 5 or more.
char* writeFixedForm(char* end, bool negative, Real magnitude, int decimals)
{
    const DecimalDigits d = decimalDigits(magnitude);
    std::uint64_t kept = d.digits;
    int zerosAfter = 0;  // zeros that follow the digits, down to the last decimal
    const int dropped = -d.exponent - decimals;
    if (dropped > 0) {
        const std::uint64_t withFirstDropped = kept / PowersOfTen[static_cast<std::size_t>(dropped - 1)];
        kept = withFirstDropped / 10 + (withFirstDropped % 10 >= 5 ? 1 : 0);
    } else {
        zerosAfter = -dropped;
    }

    char* first = end;
    int written = 0;
    const auto put = [&](char digit) {
        if (written == decimals && decimals > 0) *--first = '.';
        *--first = digit;
        ++written;
    };
    for (int i = 0; i < zerosAfter; ++i) put('0');
    do {
        put(static_cast<char>('0' + kept % 10));
        kept /= 10;
    } while (kept != 0);
    while (written <= decimals) put('0');  // at least one digit before the point
    if (negative) *--first = '-';
    return first;
}

// Adds one unit in the last place of a string of decimal digits; returns
// true when a carry runs out of the front.
bool incrementDigits(std::string& digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

std::string scientificForm(bool negative, Real magnitude, int width)
{
    const int significant = std::clamp(width - 8, 2, 18);
    const DecimalDigits d = decimalDigits(magnitude);
    const std::string all = std::to_string(d.digits);
    int exponent = d.exponent + static_cast<int>(all.size()) - 1;
    std::string digits = all.substr(0, static_cast<std::size_t>(significant));
    const bool roundUp = all.size() > digits.size() && all[digits.size()] >= '5';
    if (roundUp && incrementDigits(digits)) {
        digits.pop_back();
        ++exponent;
    }
    std::string exponentDigits = std::to_string(std::abs(exponent));
    exponentDigits.insert(0, 4 - std::min<std::size_t>(4, exponentDigits.size()), '0');
    return std::string(negative ? "-" : " ") + digits[0] + "." + digits.substr(1) + "E" + (exponent < 0 ? "-" : "+") +
           exponentDigits;
}

}  // namespace

std::string_view fixedText(Real value, int width, int decimals, FixedTextRoom& room)
{
    width = std::min(width, FixedTextLimit);
    decimals = std::clamp(decimals, 0, FixedTextLimit);
    char* const end = room.data() + room.size();
    char* first = end;
    if (std::isnan(value) || std::isinf(value) || std::fabs(value) >= 0x1p120L) {
        const std::string text = std::isnan(value)   ? std::string("Nan")
                                 : std::isinf(value) ? std::string(value > 0 ? "+Inf" : "-Inf")
                                                     : scientificForm(std::signbit(value), std::fabs(value), width);
        first -= text.size();
        std::copy(text.begin(), text.end(), first);
    } else {
        first = writeFixedForm(end, std::signbit(value), std::fabs(value), decimals);
    }
    while (end - first < width) *--first = ' ';
    return {first, static_cast<std::size_t>(end - first)};
}

std::string fixedText(Real value, int width, int decimals)
{
    // Beyond the room's limit only zeros follow (no digit past the 19th
    // significant one is kept) and blanks precede.
    FixedTextRoom room;
    std::string text(fixedText(value, width, std::min(decimals, FixedTextLimit), room));
    if (decimals > FixedTextLimit && std::isfinite(value) && std::fabs(value) < 0x1p120L)
        text.append(static_cast<std::size_t>(decimals - FixedTextLimit), '0');
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

std::string integerText(long long value)
{
    return std::to_string(value);
}

std::optional<double> guardedTextToFloat(std::string_view text, std::string_view decimalSeparator)
{
    try {
        return textToFloat(text, decimalSeparator);
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

}  // namespace numeric
