#pragma once

#include "numeric/real.h"

#include <string>

// Numbers as the book's substituted formulas show them.
namespace book {

// An intermediate value with four significant digits, trailing zeros
// dropped: 0.005, 0.0768, 38050 (never in exponent form below 10^9), so that
// a checker can redo the step on a pocket calculator.
std::string shortNumber(numeric::Real value);

// A value read from a box, as the book shows it in a formula: the number
// read (not the text typed), in its shortest form.
std::string readNumber(double value);

// The two-decimal text the pages show (1:2).
std::string shown(double value);

}  // namespace book

#include <initializer_list>
#include <string_view>

namespace book {

// The pieces one after another. Long formula texts are put together this
// way rather than by chains of operator+, which also spares GCC 12 its false
// -Wrestrict reports on string concatenation.
std::string joined(std::initializer_list<std::string_view> pieces);

}  // namespace book
