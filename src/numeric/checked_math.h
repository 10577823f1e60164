#pragma once

#include "real.h"

// Real operations that can fail are done here, each testing for the invalid
// operation, the division by zero and the overflow and throwing a FloatFault,
// so that no infinity or not-a-number ever reaches a result.
namespace numeric {

// Overflow for an infinite value, invalid operation for a not-a-number.
Real checked(Real value);

Real checkedMul(Real a, Real b);
// 0/0 is an invalid operation, x/0 a division by zero.
Real checkedDiv(Real a, Real b);
Real checkedSqrt(Real x);
// ln 0 is a division by zero, the logarithm of a negative number invalid.
Real checkedLn(Real x);
Real checkedLog10(Real x);
Real checkedExp(Real x);
// The arc cosine as the two-argument arc tangent of sqrt(1 - x^2) and x:
// beyond +-1 the square root is invalid.
Real checkedArcCos(Real x);

// Narrowing to double: a value beyond the double range is an overflow;
// underflow to a denormal or zero passes silently.
double toDouble(Real x);

// The run-time power function: y = 0 gives 1; x = 0 with y > 0 gives 0; a
// whole y up to 2147483647 in magnitude is applied by repeated squaring (a
// negative x is allowed, a negative y gives the reciprocal); any other y is
// formed as e^(y ln x).
Real realPower(Real x, Real y);

// x^y formed as e^(y ln x) even for a whole exponent, so a base of zero or
// less is an error.
Real expLnPower(Real x, Real y);

}  // namespace numeric
