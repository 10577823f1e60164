#pragma once

#include "real.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace numeric {

// Converts the whole text of a box to a number: blanks (spaces, not tabs)
// around it, an optional sign, digits with an optional decimal separator
// (the regional one), an optional exponent whose digits may be missing.
// Anything else, an empty text, or a value beyond the double range throws
// ConversionError with the text as typed. A value too small for a double
// underflows quietly towards zero.
double textToFloat(std::string_view text, std::string_view decimalSeparator = ".");
// The guarded reading of a box: nothing where textToFloat would throw the
// conversion error, so that the page shows its own message instead.
std::optional<double> guardedTextToFloat(std::string_view text, std::string_view decimalSeparator = ".");

// The fixed-point text w:d of a real: at least `width` characters (blanks on
// the left, never cut), `decimals` decimals rounded half up from the value's
// first 18 or 19 significant digits, always "." as the point, a "-" for a
// negative value or negative zero; from 2^120 on the scientific form.
std::string fixedText(Real value, int width, int decimals);

// The same text formed in `room`, without allocating: for reports that write
// millions of figures. For a width and decimals of up to FixedTextLimit.
inline constexpr int FixedTextLimit = 40;
using FixedTextRoom = std::array<char, 128>;
std::string_view fixedText(Real value, int width, int decimals, FixedTextRoom& room);

std::string integerText(long long value);

}  // namespace numeric
