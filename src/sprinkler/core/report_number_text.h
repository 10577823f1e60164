#pragma once

#include "numeric/number_text.h"
#include "numeric/real.h"

#include <cstdint>
#include <optional>
#include <string_view>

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

// The figure of the fixed-point text w:d of `value` for the magnitudes a
// report holds (below 10^15, with 0 or 2 decimals), formed by a shorter way
// with exactly the general way's rounding: a report of a million rows
// writes eleven million figures. Nothing for other values, which take the
// general way (numeric::fixedText).
std::optional<ShortFigure> shortFigure(numeric::Real value, int decimals);

// Writes the figure's text, `figure.length` characters, leftwards from `end`.
void writeShortFigure(const ShortFigure& figure, char* end);

// The fixed-point text w:d of a report figure, exactly as
// numeric::fixedText gives it: by the shorter way where it applies, by the
// general way otherwise.
std::string_view reportFixedText(numeric::Real value, int width, int decimals, numeric::FixedTextRoom& room);

}  // namespace sprinkler
