/*
 * Turns numbers into the text used in formulas, rounded to significant digits, as read, or with
 * fixed decimals, and joins text pieces. The functions keep no state between calls.
 */
#include "formula_text.h"

#include "numeric/number_text.h"

#include <cmath>
#include <cstdio>

namespace book {

namespace {

std::string withoutTrailingZeros(std::string text)
{
    // Without a point the zeros are significant: "100" would shrink to "1".
    if (text.find('.') == std::string::npos) return text;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

std::string shortNumber(numeric::Real value)
{
    const long double magnitude = std::fabs(value);
    if (magnitude == 0) return "0";
    if (magnitude >= 1e9L || magnitude < 1e-6L) {
        char text[64];
        // The L modifier reads a long double, so numeric::Real must be one.
        std::snprintf(text, sizeof text, "%.4Lg", value);
        return text;
    }
    // Decimals enough for four significant digits.
    const int integerDigits = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    // 38050 has 5 integer digits and gets 0 decimals; 0.0768 has -1, gets 5 decimals, and
    // "0.07680" loses its last zero.
    const int decimals = integerDigits >= 4 ? 0 : 4 - integerDigits;
    char text[64];
    std::snprintf(text, sizeof text, "%.*Lf", decimals, value);
    return withoutTrailingZeros(text);
}

std::string readNumber(double value)
{
    char text[64];
    // Fifteen digits hide binary rounding noise: 0.1 prints as "0.1".
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

std::string shown(double value)
{
    return numeric::fixedText(value, 1, 2);
}

}  // namespace book

namespace book {

std::string joined(std::initializer_list<std::string_view> pieces)
{
    std::size_t size = 0;
    for (std::string_view piece : pieces) size += piece.size();
    std::string text;
    // One allocation up front instead of repeated growth.
    text.reserve(size);
    for (std::string_view piece : pieces) text += piece;
    return text;
}

}  // namespace book
