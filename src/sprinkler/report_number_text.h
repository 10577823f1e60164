#pragma once

#include "numeric/real.h"

#include <array>
#include <string>
#include <string_view>

namespace sprinkler {

// The fixed-point text w:d of a real, the same text as numeric::fixedText
// gives, formed in integer arithmetic for magnitudes below 10^15 and two
// decimals or fewer: the report writes ten numbers for each of up to
// millions of rows. Anything else is passed on to numeric::fixedText. The
// double overload reads a stored figure without widening it first.
std::string reportFixedText(numeric::Real value, int width, int decimals);
std::string reportFixedText(double value, int width, int decimals);

// Room for the text of one report figure: up to two decimals in a width of
// up to 16, or an integer.
using FigureText = std::array<char, 48>;

// The same texts, formed in `room` without a string of their own: for a
// width of up to 16 and up to two decimals only.
std::string_view reportFixedText(numeric::Real value, int width, int decimals, FigureText& room);
std::string_view reportFixedText(double value, int width, int decimals, FigureText& room);
std::string_view reportIntegerText(long long value, FigureText& room);

}  // namespace sprinkler
