#include "rainfall_intensity.h"

#include "numeric/checked_math.h"

#include <optional>

namespace storm {

using numeric::Real;

namespace {

// One mm/min of rain on one hectare is 10 000 m2 x 0.001 m / 60 s
// = 0.1667 m3/s, that is 166.7 L/s: the intensity formula's 167 turns the
// local formula's mm/min into L/(s ha), rounded as the design codes write it.
constexpr Real MillimetresPerMinuteInLitresPerSecondHectare = 167;

// The checks run in this order and the first failure wins. A zero duration
// is rejected under its own name: the return period has a check of its own.
std::optional<StormRefusal> firstFailingCheck(const RainfallInputs& in)
{
    if (!(in.A1 > 0)) return StormRefusal::A1NotPositive;
    if (in.C == 0) return StormRefusal::CIsZero;
    if (in.n == 0) return StormRefusal::NIsZero;
    if (in.t == 0) return StormRefusal::DurationIsZero;
    if (!(in.P > 0)) return StormRefusal::ReturnPeriodNotPositive;
    if (!(in.F > 0)) return StormRefusal::AreaNotPositive;
    if (!(in.psi > 0)) return StormRefusal::RunoffNotPositive;
    return std::nullopt;
}

// The duration term is always formed through the logarithm, even for a
// whole exponent, so t + b of zero or below is a fault rather than a value.
StormFlow designFlow(const RainfallInputs& in)
{
    const Real lgP = numeric::checkedLog10(in.P);
    const Real numerator = (in.C * lgP + 1) * (MillimetresPerMinuteInLitresPerSecondHectare * Real(in.A1));
    const Real durationTerm = numeric::expLnPower(Real(in.t) + in.b, in.n);
    const double q = numeric::toDouble(numeric::checkedDiv(numerator, durationTerm));
    // Q in L/s from q in L/(s ha) over F hectares, reduced by the runoff coefficient.
    const double Q = numeric::toDouble((in.psi * Real(q)) * in.F);
    return {q, Q};
}

}  // namespace

StormFlowOrRefusal StormDesignFlow(const RainfallInputs& inputs)
{
    if (const std::optional<StormRefusal> refusal = firstFailingCheck(inputs)) return *refusal;
    return designFlow(inputs);
}

}  // namespace storm
