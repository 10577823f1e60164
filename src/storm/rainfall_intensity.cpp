#include "rainfall_intensity.h"

#include "numeric/checked_math.h"

#include <optional>

namespace storm {

using numeric::Real;

namespace {

// The checks run in this order and the first failure wins. A zero duration
// is rejected under its own name: the return period has a check of its own.
std::optional<CheckFailure> firstFailingCheck(const RainfallInputs& in)
{
    if (!(in.A1 > 0)) return CheckFailure{"A1不能小于等于0"};
    if (in.C == 0) return CheckFailure{"C不能等于0"};
    if (in.n == 0) return CheckFailure{"n不能等于0"};
    if (in.t == 0) return CheckFailure{"降雨历时不能等于0"};
    if (!(in.P > 0)) return CheckFailure{"重现期不能小于等于0"};
    if (!(in.F > 0)) return CheckFailure{"流域面积小能小于等于0"};
    if (!(in.psi > 0)) return CheckFailure{"径流系数小能小于等于0"};
    return std::nullopt;
}

// The duration term is always formed through the logarithm, even for a
// whole exponent, so t + b of zero or below is a fault rather than a value.
StormFlow designFlow(const RainfallInputs& in)
{
    const Real lgP = numeric::checkedLog10(in.P);
    const Real numerator = (in.C * lgP + 1) * (167 * Real(in.A1));
    const Real durationTerm = numeric::expLnPower(Real(in.t) + in.b, in.n);
    const double q = numeric::toDouble(numeric::checkedDiv(numerator, durationTerm));
    const double Q = numeric::toDouble((in.psi * Real(q)) * in.F);
    return {q, Q};
}

}  // namespace

RainfallOutcome StormDesignFlow(const RainfallInputs& inputs)
{
    if (const std::optional<CheckFailure> failure = firstFailingCheck(inputs)) return *failure;
    return designFlow(inputs);
}

}  // namespace storm
