#pragma once

#include "network_model.h"

#include "numeric/faults.h"
#include "numeric/real.h"

#include <cstdint>
#include <optional>

namespace sprinkler {

// The start-node pressure assumed for every segment when its characteristic
// coefficient is formed, in mH2O.
inline constexpr double AssumedPressure = 10;

// The lowest start pressure of the trial solution and where it stands.
struct TrialMinimum {
    double MinPressure = 0;  // mH2O
    std::optional<std::int32_t> MostUnfavourableNode;
};

struct SprinklerSolution {
    // None for a network without segments.
    std::optional<std::int32_t> MostUnfavourableNode;
    double TotalFlow = 0;      // L/s, entering the network at the inlet
    double InletPressure = 0;  // mH2O, at the inlet
};

// Hydraulic gradient in mH2O per m of a flow q (L/s) in water-and-gas steel
// pipe whose calculation diameter in metres raised to 5.3 is
// `diameterPower`: the formula of the supply page's steel row, 17.36
// (q/1000)^2 / (d/1000)^5.3 in Pa per m (supply::SupplyPipeCatalogue), here
// with 1 mH2O taken as 10 kPa, hence 0.001736. The flow's power goes through
// logarithms, so a flow of zero or less is a fault, never a value.
numeric::Real HydraulicGradient(numeric::Real q, numeric::Real diameterPower);

// The same gradient narrowed to double, as the trial solution stores it,
// exactly numeric::toDouble(HydraulicGradient(q, diameterPower)) and with
// the same faults, but formed without the logarithm and the exponential
// wherever the square's own product decides the double (see the source).
double StoredGradient(double q, numeric::Real diameterPower);

// The characteristic coefficient of a segment, as the first pass stores it:
// the flow q (L/s) entering it at the assumed pressure divided by the square
// root of that pressure plus the segment's loss, the gradient of q over its
// total length (m). Exactly numeric::toDouble(numeric::checkedDiv(q,
// numeric::checkedSqrt(AssumedPressure + numeric::checkedMul(
// HydraulicGradient(q, diameterPower), totalLength)))) with the same faults,
// formed without the logarithm and the exponential where it can.
double CharacteristicCoefficient(numeric::Real q, numeric::Real diameterPower, double totalLength);

// Pass 1: the characteristic coefficient of every segment of the line and of
// all branch lines below it, each from the assumed start pressure.
void ComputeCoefficients(Line& line);

// Pass 2: the trial solution from the pressure at the end node of the line's
// last segment; every start pressure lower than minimum.MinPressure becomes
// the new minimum, a segment's branch lines tested before the segment.
void DistributePressure(Line& line, double endPressure, TrialMinimum& minimum);

// Pass 3: multiplies every pressure, gradient and loss by the scale factor c
// and every flow and velocity by the square root of c.
void ScaleSolution(Line& line, double scaleFactor);

// Why the data allow no solution, and at which segment, as SolveNetwork
// finds it when a pass faults.
class SolutionFault : public numeric::FloatFault {
public:
    enum class Cause {
        RequiredPressure,  // the header's required pressure is 0 or less (an empty file reads so)
        Diameter,          // a nominal diameter of 0 or less
        NoFlow,            // a segment with no sprinkler at its start and no branch line joining there
        NegativeLength,    // pipe length and equivalent length add up to less than 0
        NegativePressure,  // the losses take a pressure below 0
        OutOfRange,        // a figure too large (or too small) for the formulas
    };
    struct Segment {
        std::int32_t startNode;
        std::int32_t endNode;
    };

    SolutionFault(numeric::FloatFaultKind kind, Cause cause, std::optional<Segment> segment)
        : FloatFault(kind), cause_(cause), segment_(segment)
    {
    }
    Cause cause() const { return cause_; }
    // The segment being worked out, none for a fault of the header.
    const std::optional<Segment>& segment() const { return segment_; }

private:
    Cause cause_;
    std::optional<Segment> segment_;
};

// Solves the network in the three passes so that its most unfavourable
// sprinkler gets exactly the required pressure. The total flow and the inlet
// pressure are those of the main line's last segment. Throws
// numeric::FloatFault where the data allow no solution (a flow or a diameter
// of zero or less, a required pressure of zero, a loss that makes a pressure
// negative, an overflow).
SprinklerSolution SolveNetwork(SprinklerNetwork& network);

}  // namespace sprinkler
