#include "sewer_sizing.h"

#include "numeric/real.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace storm_sections {

using numeric::Real;
using storm::SewerSizes;
using storm::SewerTable;

namespace {

// A velocity that shows as the minimum at two decimals meets it: 300 mm at
// 3 per mille runs at 0.749 m/s, which the sewer table shows as 0.75.
constexpr double VelocityShownHalfStep = 0.005;  // m/s
// Found slopes are rounded up to this step, in per mille.
constexpr Real SlopeStep = 0.01L;
// The capacity table is read at this slope to scale it to others: at full
// bore both velocity and capacity grow as the square root of the slope.
constexpr double ReferenceSlope = 1;  // per mille
constexpr int SmallestDiameter = 300;  // mm
constexpr int DiameterStep = 100;      // mm

SewerTable tableAt(double slopePerMille)
{
    return std::get<SewerTable>(storm::StormSewerTable(slopePerMille));
}

bool meetsMinimumVelocity(double velocity, double minVelocity)
{
    return velocity + VelocityShownHalfStep >= minVelocity;
}

// The slope at which a figure that is `reference` at the reference slope
// becomes `target`, rounded up to the slope step.
double slopeReaching(double target, double reference)
{
    if (!(target > 0)) return 0;
    const Real ratio = Real(target) / reference;
    const Real slope = ReferenceSlope * ratio * ratio;
    // The allowance keeps a slope that is already a whole step from rising by one.
    return double(std::ceil(slope / SlopeStep - 1e-9L) * SlopeStep);
}

class Sizer {
public:
    Sizer(const SewerDemand& demand, const SewerSizing::Prepared& prepared)
        : demand_(demand), rules_(prepared.rules), reference_(prepared.reference), prepared_(prepared)
    {
    }

    SewerChoice choose() const
    {
        if (demand_.fixedSize) return fixedSize(*demand_.fixedSize);
        return demand_.slope ? sizeAtSlope(*demand_.slope) : sizeAndSlope();
    }

private:
    double slopeCarryingFlow(int size) const
    {
        return std::max(prepared_.flattest[size], slopeReaching(demand_.flow, reference_[size].capacity));
    }

    SewerChoice at(int size, double slope) const { return from(tableAt(slope), size, slope); }

    SewerChoice from(const SewerTable& table, int size, double slope) const
    {
        const storm::SewerCapacity& sewer = table[size];
        SewerChoice choice{size, slope, sewer.velocity, sewer.capacity};
        choice.overCapacity = sewer.capacity < demand_.flow;
        choice.belowMinimumVelocity = !meetsMinimumVelocity(sewer.velocity, rules_.minVelocity);
        choice.slopeBelowMinimum = slope < rules_.minSlope[size];
        return choice;
    }

    bool serves(const SewerChoice& choice) const
    {
        return !choice.overCapacity && !choice.belowMinimumVelocity && !choice.slopeBelowMinimum;
    }

    // A found slope carries the flow; should the rounded figures fall a
    // hair short, one more step up settles it.
    SewerChoice atFoundSlope(int size, double slope) const
    {
        SewerChoice choice = at(size, slope);
        if (choice.overCapacity) choice = at(size, double(Real(slope) + SlopeStep));
        return choice;
    }

    SewerChoice sizeAtSlope(double slope) const
    {
        const SewerTable table = tableAt(slope);
        for (int size = demand_.smallestSize; size < SewerSizes; ++size) {
            const SewerChoice choice = from(table, size, slope);
            if (serves(choice)) return choice;
        }
        return SewerChoice{std::nullopt, slope};
    }

    SewerChoice sizeAndSlope() const
    {
        for (int size = demand_.smallestSize; size < SewerSizes - 1; ++size) {
            const SewerChoice choice = from(prepared_.atFlattest[size], size, prepared_.flattest[size]);
            if (serves(choice)) return choice;
        }
        const int largest = SewerSizes - 1;
        return atFoundSlope(largest, slopeCarryingFlow(largest));
    }

    SewerChoice fixedSize(int size) const
    {
        if (demand_.slope) return at(size, *demand_.slope);
        return atFoundSlope(size, slopeCarryingFlow(size));
    }

    const SewerDemand& demand_;
    const SizingRules& rules_;
    const SewerTable& reference_;
    const SewerSizing::Prepared& prepared_;
};

}  // namespace

// The flattest slope each size allows: its minimum, or steeper where that
// is needed for the minimum velocity; the same for every section.
SewerSizing::SewerSizing(const SizingRules& rules) : prepared_{rules, tableAt(ReferenceSlope), {}, {}}
{
    for (int size = 0; size < SewerSizes; ++size) {
        const double forVelocity =
            slopeReaching(rules.minVelocity - VelocityShownHalfStep, prepared_.reference[size].velocity);
        prepared_.flattest[size] = std::max(rules.minSlope[size], forVelocity);
        prepared_.atFlattest[size] = tableAt(prepared_.flattest[size]);
    }
}

SewerChoice SewerSizing::choose(const SewerDemand& demand) const
{
    return Sizer(demand, prepared_).choose();
}

std::optional<int> sewerSizeIndex(double diameter)
{
    for (int size = 0; size < SewerSizes; ++size) {
        if (diameter == sewerDiameter(size)) return size;
    }
    return std::nullopt;
}

int sewerDiameter(int sizeIndex)
{
    return SmallestDiameter + DiameterStep * sizeIndex;
}

}  // namespace storm_sections
