/*
 * Holds the checked logarithm, arc cosine and power, which raise a FloatFault where no finite
 * result exists.
 */
#include "checked_math.h"

#include "faults.h"

#include <cmath>
#include <limits>

namespace numeric {

Real checkedLog10(Real x)
{
    if (x == 0) raise(FloatFaultKind::DivisionByZero);
    if (x < 0) raise(FloatFaultKind::InvalidOperation);
    return std::log10(x);
}

Real checkedArcCos(Real x)
{
    const Real root = checkedSqrt(1 - x * x);
    return std::atan2(root, x);
}

namespace {

// Square-and-multiply over the bits of |n|, squaring only while bits remain,
// as the extended-precision run-time does it.
Real intPower(Real base, long long n)
{
    unsigned long long bits = n < 0 ? static_cast<unsigned long long>(-n) : static_cast<unsigned long long>(n);
    Real result = 1;
    Real square = base;
    while (bits != 0) {
        if (bits & 1u) result = checkedMul(result, square);
        bits >>= 1;
        // Skipping the square after the top bit avoids a needless overflow: for n = 5 the factors
        // are x and x^4, and x^8 is never formed.
        if (bits != 0) square = checkedMul(square, square);
    }
    return n < 0 ? checkedDiv(1, result) : result;
}

}  // namespace

Real realPower(Real x, Real y)
{
    // Checked before the shortcuts, since otherwise a not-a-number to the power 0 would return 1.
    checked(x);
    checked(y);
    if (y == 0) return 1;
    if (x == 0 && y > 0) return 0;
    // A zero base with negative y ends in a division by zero on either path.
    if (std::trunc(y) == y && std::fabs(y) <= 2147483647.0L) return intPower(x, static_cast<long long>(y));
    return expLnPower(x, y);
}

}  // namespace numeric
