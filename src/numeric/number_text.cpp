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
    std::string digits;  // no leading zeros unless the value is zero
    int exponent = 0;    // value = digits x 10^exponent
};

Real exactPowerOfTen(int n)
{
    Real p = 1;
    for (int i = 0; i < n; ++i) p *= 10;  // exact up to 10^27 in extended precision
    return p;
}

DecimalDigits decimalDigits(Real magnitude)
{
    int scale = 0;
    if (magnitude >= 10) scale = static_cast<int>(std::floor(std::ilogb(magnitude) * 0.30102999566398119521L));
    const int shift = 17 - scale;
    const Real scaled = shift >= 0 ? magnitude * exactPowerOfTen(shift) : magnitude / exactPowerOfTen(-shift);
    const auto whole = static_cast<std::uint64_t>(std::nearbyint(scaled));
    return {std::to_string(whole), -shift};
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

std::string padLeft(std::string text, int width)
{
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

std::string fixedForm(bool negative, Real magnitude, int decimals)
{
    DecimalDigits d = decimalDigits(magnitude);
    std::string integerPart;
    std::string fraction;
    if (d.exponent >= 0) {
        integerPart = d.digits + std::string(static_cast<std::size_t>(d.exponent), '0');
    } else {
        const auto fractionLength = static_cast<std::size_t>(-d.exponent);
        if (d.digits.size() <= fractionLength) d.digits.insert(0, fractionLength + 1 - d.digits.size(), '0');
        integerPart = d.digits.substr(0, d.digits.size() - fractionLength);
        fraction = d.digits.substr(d.digits.size() - fractionLength);
    }
    const auto kept = static_cast<std::size_t>(decimals);
    if (fraction.size() < kept + 1) fraction.append(kept + 1 - fraction.size(), '0');
    const bool roundUp = fraction[kept] >= '5';
    std::string digits = integerPart + fraction.substr(0, kept);
    if (roundUp) incrementDigits(digits);
    std::string text = negative ? "-" : "";
    text += digits.substr(0, digits.size() - kept);
    if (decimals > 0) {
        text += '.';
        text.append(digits, digits.size() - kept, kept);
    }
    return text;
}

std::string scientificForm(bool negative, Real magnitude, int width)
{
    const int significant = std::clamp(width - 8, 2, 18);
    const DecimalDigits d = decimalDigits(magnitude);
    int exponent = d.exponent + static_cast<int>(d.digits.size()) - 1;
    std::string digits = d.digits.substr(0, static_cast<std::size_t>(significant));
    const bool roundUp = d.digits.size() > digits.size() && d.digits[digits.size()] >= '5';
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

std::string fixedText(Real value, int width, int decimals)
{
    if (std::isnan(value)) return padLeft("Nan", width);
    if (std::isinf(value)) return padLeft(value > 0 ? "+Inf" : "-Inf", width);
    decimals = std::max(decimals, 0);
    const bool negative = std::signbit(value);
    const Real magnitude = std::fabs(value);
    if (magnitude >= 0x1p120L) return padLeft(scientificForm(negative, magnitude, width), width);
    return padLeft(fixedForm(negative, magnitude, decimals), width);
}

std::string integerText(long long value)
{
    return std::to_string(value);
}

}  // namespace numeric
