#pragma once

#include "faults.h"
#include "real.h"

#include <cmath>

// Real operations that can fail are done here, each testing for the invalid
// operation, the division by zero and the overflow and throwing a FloatFault,
// so that no infinity or not-a-number ever reaches a result.
//
// The tests are inline: the sprinkler solver makes a dozen of these
// operations per segment of networks of a million segments, and a call that
// passes two extended reals through memory costs more than the operation.
namespace numeric {

// Overflow for an infinite value, invalid operation for a not-a-number.
inline Real checked(Real value)
{
    if (std::isnan(value)) [[unlikely]]
        raise(FloatFaultKind::InvalidOperation);
    if (std::isinf(value)) [[unlikely]]
        raise(FloatFaultKind::Overflow);
    return value;
}

inline Real checkedMul(Real a, Real b)
{
    return checked(a * b);
}

// 0/0 is an invalid operation, x/0 a division by zero.
inline Real checkedDiv(Real a, Real b)
{
    if (b == 0) [[unlikely]]
        raise(a == 0 ? FloatFaultKind::InvalidOperation : FloatFaultKind::DivisionByZero);
    return checked(a / b);
}

inline Real checkedSqrt(Real x)
{
    if (x < 0) [[unlikely]]
        raise(FloatFaultKind::InvalidOperation);
    return std::sqrt(x);
}

// ln 0 is a division by zero, the logarithm of a negative number invalid.
inline Real checkedLn(Real x)
{
    if (x == 0) [[unlikely]]
        raise(FloatFaultKind::DivisionByZero);
    if (x < 0) [[unlikely]]
        raise(FloatFaultKind::InvalidOperation);
    return std::log(x);
}

Real checkedLog10(Real x);

inline Real checkedExp(Real x)
{
    return checked(std::exp(x));
}

// The arc cosine as the two-argument arc tangent of sqrt(1 - x^2) and x:
// beyond +-1 the square root is invalid.
Real checkedArcCos(Real x);

// Narrowing to double: a value beyond the double range is an overflow;
// underflow to a denormal or zero passes silently.
inline double toDouble(Real x)
{
    const double narrowed = static_cast<double>(checked(x));
    if (std::isinf(narrowed)) [[unlikely]]
        raise(FloatFaultKind::Overflow);
    return narrowed;
}

// The run-time power function: y = 0 gives 1; x = 0 with y > 0 gives 0; a
// whole y up to 2147483647 in magnitude is applied by repeated squaring (a
// negative x is allowed, a negative y gives the reciprocal); any other y is
// formed as e^(y ln x).
Real realPower(Real x, Real y);

// x^y formed as e^(y ln x) even for a whole exponent, so a base of zero or
// less is an error.
inline Real expLnPower(Real x, Real y)
{
    return checkedExp(checkedMul(y, checkedLn(x)));
}

}  // namespace numeric
