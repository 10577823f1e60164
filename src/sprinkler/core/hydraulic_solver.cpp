#include "hydraulic_solver.h"

#include "network_walk.h"

#include "numeric/checked_math.h"
#include "numeric/real.h"
#include "supply/pipe_catalogue.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

namespace sprinkler {

using numeric::checkedDiv;
using numeric::checkedMul;
using numeric::checkedSqrt;
using numeric::expLnPower;
using numeric::Real;
using numeric::toDouble;

namespace {

// Discharge of a sprinkler with coefficient k at a node of pressure p, L/s.
Real sprinklerDischarge(Real k, Real p)
{
    return checkedMul(k, checkedSqrt(0.1L * p)) / 60;
}

// What the gradient's square is multiplied by, for a pipe whose calculation
// diameter in metres raised to 5.3 is `diameterPower`: 0.001736 / d^5.3, and
// the flow's 1/1000 squared (see HydraulicGradient).
Real gradientFactor(Real diameterPower)
{
    return 0.001736L / diameterPower / 1000000;
}

// A pipe size as the formulas use it: the calculation diameter in metres,
// its power 5.3, the gradient's factor and the flow area π d^2 by which the
// velocity is divided.
struct PipeSize {
    Real metres;
    Real diameterPower;
    Real gradientFactor;
    Real flowArea;
};

// A network uses a handful of pipe sizes; each is worked out once and kept,
// instead of a logarithm and an exponential twice for every segment.
class PipeSizes {
public:
    const PipeSize& of(std::int32_t nominalDiameter)
    {
        Entry& entry = entries_[static_cast<std::uint32_t>(nominalDiameter) % entries_.size()];
        if (!entry.filled || entry.nominalDiameter != nominalDiameter) {
            // A nominal size outside the steel table is taken as the diameter itself.
            const Real metres = static_cast<Real>(supply::SteelCalcDiameter(nominalDiameter)) / 1000;
            // Through logarithms, so a diameter of zero or less is a fault.
            const Real diameterPower = expLnPower(metres, 5.3L);
            entry = {nominalDiameter, true,
                     {metres, diameterPower, gradientFactor(diameterPower), numeric::Pi * (metres * metres)}};
        }
        return entry.size;
    }

private:
    struct Entry {
        std::int32_t nominalDiameter = 0;
        bool filled = false;
        PipeSize size{};
    };
    std::array<Entry, 64> entries_{};
};

// Mean velocity in m/s of a flow q (L/s).
Real flowVelocity(Real q, const PipeSize& pipe)
{
    return checkedDiv(4 * (q / 1000), pipe.flowArea);
}

}  // namespace

Real HydraulicGradient(Real q, Real diameterPower)
{
    return checkedDiv(0.001736L * expLnPower(q / 1000, 2), diameterPower);
}

namespace {

// How far apart, in units in the last place of the extended gradient, the
// gradient through logarithms and the gradient through the square's product
// may lie, for a flow ratio x = q/1000 in [2^e, 2^(e+1)). The run-time
// library's logarithm and exponential are each good to an ulp. Where
// |ln x| < 2^k, an ulp of ln x is 2^(k-64) at most; doubled, it is an error
// of the exponent 2 ln x of 2^(k-63), and so a relative error of the power
// as large: 2^(k+1) units of the gradient's place, and two more for the
// exponential itself. |ln x| <= ln 2 (|e| + 1) gives k. The roundings add a
// unit each at most: of q/1000 (twice, in the power), the constant and the
// division in the one way, of the square, the two of the factor and the
// product in the other. The margin is three times the sum.
constexpr int gradientMargin(int binaryExponent)
{
    // ln 2 taken as 0.6932, above it; the bound is below the next whole
    // number, so 2^k is the power of two above its whole part.
    const int magnitude = binaryExponent < 0 ? -binaryExponent : binaryExponent;
    const auto lnBound = static_cast<unsigned>((magnitude + 1) * 6932 / 10000);
    // At least eight, so that the coefficient's margin below holds too.
    const int logarithmUnits = std::max(8, 2 << std::bit_width(lnBound));
    return 3 * (logarithmUnits + 2 + 8);
}

// The larger in magnitude of the two binary exponents the flow ratio
// x = q/1000 can have for a flow of binary exponent `flowExponent`
// (2^e <= q < 2^(e+1)): 1000 lies between 2^9 and 2^10.
constexpr int flowRatioExponent(int flowExponent)
{
    const int above = flowExponent - 10 < 0 ? 10 - flowExponent : flowExponent - 10;
    const int below = flowExponent - 9 < 0 ? 9 - flowExponent : flowExponent - 9;
    return std::max(above, below);
}

// The binary exponents of the flows of the square's range (see
// flowInSquareRange): 1e-27 lies above 2^-90, 1e33 below 2^110.
inline constexpr int LowestSquareExponent = -90;
inline constexpr int HighestSquareExponent = 109;

// The margin for each flow exponent of the square's range, worked out once
// instead of for every segment.
inline constexpr auto SquareMargins = [] {
    std::array<std::uint16_t, HighestSquareExponent - LowestSquareExponent + 1> margins{};
    for (int e = LowestSquareExponent; e <= HighestSquareExponent; ++e)
        margins[static_cast<std::size_t>(e - LowestSquareExponent)] =
            static_cast<std::uint16_t>(gradientMargin(flowRatioExponent(e)));
    return margins;
}();

// The margin for a flow of the square's range of binary exponent e.
unsigned squareMargin(int flowExponent)
{
    return SquareMargins[static_cast<std::size_t>(flowExponent - LowestSquareExponent)];
}

int binaryExponent(double q)
{
    return static_cast<int>((std::bit_cast<std::uint64_t>(q) >> 52) & 0x7FF) - 1023;
}

int binaryExponent(Real q)
{
    std::uint16_t signAndExponent = 0;
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&q) + 8, sizeof signAndExponent);
    return (signAndExponent & 0x7FFF) - 16383;
}

// Whether every extended value within `margin` units in its last place of
// `value` rounds to the same double as it: the value stands further than
// the margin from the midway point between two doubles. False for a value
// at a power of two, or whose nearest double is one, where the unit below
// is half as large, for values too small or too large to leave room for the
// unit below, and for values of zero or less. roundedClearOfMidway gives
// that double, or nothing where this is false.
//
// Told from the extended value's own bits: of its 64-bit mantissa, the top
// 53 are the double's and the low 11 how far the value stands above the
// double below, in units in its last place; the midway point is 0x400.
inline bool clearOfMidway(Real value, unsigned margin)
{
    std::uint64_t mantissa = 0;
    std::memcpy(&mantissa, &value, sizeof mantissa);
    std::uint16_t signAndExponent = 0;
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&value) + sizeof mantissa, sizeof signAndExponent);
    // The double's biased exponent, 1023 above the value's; of a negative
    // value, above any bound.
    const int exponent = signAndExponent - 16383 + 1023;
    if (exponent <= 64 || exponent >= 0x7FE) return false;
    constexpr std::uint64_t leadingBit = std::uint64_t{1} << 52;
    const std::uint64_t top = mantissa >> 11;
    if (top == leadingBit || top == 2 * leadingBit - 1) return false;
    const auto low = static_cast<unsigned>(mantissa & 0x7FF);
    const unsigned fromMidway = low > 0x400 ? low - 0x400 : 0x400 - low;
    return fromMidway > margin;
}

inline std::optional<double> roundedClearOfMidway(Real value, unsigned margin)
{
    if (!clearOfMidway(value, margin)) return std::nullopt;
    return static_cast<double>(value);
}

// Flows of the range a network has, where the flow's square neither
// overflows nor loses precision; elsewhere, and for the flows of zero or
// less that fault, the general way.
bool flowInSquareRange(Real q)
{
    return q >= 1e-27L && q <= 1e33L;
}

// The double nearest to the gradient formed from the exact square's
// product, when that double is also the one nearest to the gradient through
// logarithms.
std::optional<double> gradientBySquare(double q, Real factor)
{
    if (!flowInSquareRange(q)) return std::nullopt;
    const Real flow = q;
    return roundedClearOfMidway(flow * flow * factor, squareMargin(binaryExponent(q)));
}

// The characteristic coefficient the general way: the gradient through
// logarithms, every step checked.
double coefficientThroughLogarithms(Real q, const PipeSize& pipe, double totalLength)
{
    const Real loss = checkedMul(HydraulicGradient(q, pipe.diameterPower), totalLength);
    return toDouble(checkedDiv(q, checkedSqrt(AssumedPressure + loss)));
}

// The characteristic coefficient q / sqrt(p + i L), formed from the
// square's product wherever it decides the double, as the gradient is. The
// two gradients' difference passes to the loss and to p + i L at most as
// large relatively, the square root halves it, and the four roundings after
// the gradient add a unit each in either way: the gradient's margin is
// still three times the sum. A negative length could take p + i L below
// zero, which faults: the general way.
//
// Where the square's product does not decide the double, the general way
// nearly always gives the same one: the line goes on with that one while
// the general way is formed, and takes the general way's where it differs.
double characteristicCoefficient(Real q, const PipeSize& pipe, double totalLength)
{
    if (!flowInSquareRange(q) || !(totalLength >= 0 && totalLength <= 1e300))
        return coefficientThroughLogarithms(q, pipe, totalLength);
    const Real coefficient = q / std::sqrt(AssumedPressure + q * q * pipe.gradientFactor * totalLength);
    const double rounded = static_cast<double>(coefficient);
    if (clearOfMidway(coefficient, squareMargin(binaryExponent(q)))) return rounded;
    const double general = coefficientThroughLogarithms(q, pipe, totalLength);
    // Formed again where it differs, so that the double the line goes on
    // with never waits for the general way's: a choice between the two
    // would.
    if (std::bit_cast<std::uint64_t>(general) != std::bit_cast<std::uint64_t>(rounded)) [[unlikely]]
        return coefficientThroughLogarithms(q, pipe, totalLength);
    return rounded;
}

double storedGradient(double q, const PipeSize& pipe)
{
    if (const std::optional<double> bySquare = gradientBySquare(q, pipe.gradientFactor)) return *bySquare;
    return toDouble(HydraulicGradient(q, pipe.diameterPower));
}

// A pipe size from its power alone, for the functions that take only that.
PipeSize sizeOfPower(Real diameterPower)
{
    return {0, diameterPower, gradientFactor(diameterPower), 0};
}

// The characteristic coefficient of a segment from the flow entering it at
// the assumed pressure, its size and its length. Lines of a layout repeat
// one another (every branch line of a floor alike), so the same three come
// back again and again: each is worked out once and kept. A large network
// has thousands of such keys; the table grows with them up to a bound, so
// that keys seldom push one another out.
class CoefficientMemo {
public:
    double coefficient(Real q, std::int32_t nominalDiameter, double totalLength, PipeSizes& sizes)
    {
        std::size_t slot = homeSlot(q, nominalDiameter, totalLength);
        while (entries_[slot].filled) {
            const Entry& entry = entries_[slot];
            if (entry.q == q && entry.nominalDiameter == nominalDiameter && entry.totalLength == totalLength)
                return entry.coefficient;
            slot = (slot + 1) & (entries_.size() - 1);
        }
        const double coefficient = characteristicCoefficient(q, sizes.of(nominalDiameter), totalLength);
        keep({q, totalLength, coefficient, nominalDiameter, true}, slot);
        return coefficient;
    }

private:
    struct Entry {
        Real q = 0;
        double totalLength = 0;
        double coefficient = 0;
        std::int32_t nominalDiameter = 0;
        bool filled = false;
    };

    // Kept at most half full, so that a search ends soon at an empty slot.
    static constexpr std::size_t InitialSlots = 1024;
    static constexpr std::size_t MaxSlots = std::size_t{1} << 13;

    void keep(const Entry& entry, std::size_t emptySlot)
    {
        if (2 * (filled_ + 1) > entries_.size()) {
            if (entries_.size() == MaxSlots) return;
            grow();
            emptySlot = homeSlot(entry.q, entry.nominalDiameter, entry.totalLength);
            while (entries_[emptySlot].filled) emptySlot = (emptySlot + 1) & (entries_.size() - 1);
        }
        entries_[emptySlot] = entry;
        ++filled_;
    }

    void grow()
    {
        std::vector<Entry> old(2 * entries_.size());
        old.swap(entries_);
        --slotShift_;
        for (const Entry& entry : old) {
            if (!entry.filled) continue;
            std::size_t slot = homeSlot(entry.q, entry.nominalDiameter, entry.totalLength);
            while (entries_[slot].filled) slot = (slot + 1) & (entries_.size() - 1);
            entries_[slot] = entry;
        }
    }

    // From the flow's double, which comes straight from the register where
    // the flow is formed: the extended value's own bits would first have to
    // reach memory. Equal flows have equal doubles; the few unequal flows of
    // one double share a slot's run and are told apart by the whole value.
    // The product's top bits pick the slot.
    std::size_t homeSlot(Real q, std::int32_t nominalDiameter, double totalLength) const
    {
        const auto flow = std::bit_cast<std::uint64_t>(static_cast<double>(q));
        const auto length = std::bit_cast<std::uint64_t>(totalLength);
        const std::uint64_t key = flow ^ (length * 0x9E3779B97F4A7C15ULL) ^ static_cast<std::uint32_t>(nominalDiameter);
        return static_cast<std::size_t>((key * 0xBF58476D1CE4E5B9ULL) >> slotShift_);
    }

    std::vector<Entry> entries_ = std::vector<Entry>(InitialSlots);
    // 64 less the binary logarithm of the number of slots.
    int slotShift_ = 64 - std::countr_zero(InitialSlots);
    std::size_t filled_ = 0;
};

// A line without branch lines is a leaf of the tree. Branch lines repeat
// one another (every branch line of a floor alike): a pass may give a leaf
// the figures of the last leaf it worked out where they are the same steps
// on the same figures, bit for bit. A line longer than this is seldom
// repeated, and looking at it twice would cost as much as it saves.
inline constexpr std::size_t LongestRepeatedLine = 64;

bool isRepeatableLeaf(const Line& line)
{
    if (line.size() > LongestRepeatedLine) return false;
    for (const Tjd& segment : line) {
        if (!segment.Branches.empty()) return false;
    }
    return true;
}

bool sameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The figures a segment's characteristic coefficient is formed from, besides
// the segments before it.
bool alikeAsData(const Tjd& a, const Tjd& b)
{
    return a.NominalDiameter == b.NominalDiameter && sameBits(a.SprinklerK, b.SprinklerK) &&
           sameBits(a.TotalLength, b.TotalLength);
}

// Whether the two lines have as many segments, each alike to the other's.
template <class Alike>
bool linesAlike(const Line& a, const Line& b, Alike alike)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!alike(a[i], b[i])) return false;
    }
    return true;
}

// The flow entering the segment at its end node is the sprinkler's discharge
// plus the flows of the branch lines joining at its start node and of the
// segment before it, all at the assumed start pressure.
struct CoefficientPass : WalkVisitor {
    PipeSizes& sizes;
    CoefficientMemo& memo;
    Real rootP = checkedSqrt(AssumedPressure);

    CoefficientPass(PipeSizes& pipeSizes, CoefficientMemo& coefficients) : sizes(pipeSizes), memo(coefficients) {}

    const Tjd* current = nullptr;

    void leave(Tjd& segment, Line& line, std::size_t index, Tjd*)
    {
        current = &segment;
        if (index == 0) takeCoefficientsOfLastLeaf(line);
        if (copiedLine == &line) return;
        Real inflow = 0;
        for (const Line& branch : segment.Branches) inflow += rootP * branch.back().CharacteristicCoefficient;
        if (index > 0) inflow += rootP * line[index - 1].CharacteristicCoefficient;
        const Real q = numeric::checked(inflow + assumedDischarge(segment.SprinklerK));
        // A segment's flow depends on all the segments before it in its
        // line, so that the segments of a long line, which seldom repeats,
        // seldom meet a key again: they go without the table.
        segment.CharacteristicCoefficient =
            line.size() > LongestRepeatedLine
                ? characteristicCoefficient(q, sizes.of(segment.NominalDiameter), segment.TotalLength)
                : memo.coefficient(q, segment.NominalDiameter, segment.TotalLength, sizes);
    }

    void leaveLine(Line& line, Tjd*)
    {
        if (leafLine == &line) lastLeaf = &line;
    }

private:
    // A leaf's coefficients depend on its own segments alone: on each one's
    // sprinkler, size and length, in order. A leaf alike the last one takes
    // its coefficients, which gave no fault there, and is the last leaf
    // itself.
    void takeCoefficientsOfLastLeaf(Line& line)
    {
        leafLine = isRepeatableLeaf(line) ? &line : nullptr;
        if (!leafLine || !lastLeaf || !linesAlike(line, *lastLeaf, alikeAsData)) return;
        for (std::size_t i = 0; i < line.size(); ++i) line[i].CharacteristicCoefficient = (*lastLeaf)[i].CharacteristicCoefficient;
        copiedLine = &line;
    }

    const Line* lastLeaf = nullptr;  // the last leaf worked out in full or taken
    const Line* leafLine = nullptr;  // the line being worked out, where it is a leaf
    const Line* copiedLine = nullptr;  // the line whose coefficients were taken

    // The sprinkler's discharge at the assumed pressure depends on its
    // coefficient alone, and a network has a handful of coefficients: the
    // last one's is kept. Only a finite discharge is kept, so a coefficient
    // that faults faults at every segment that has it.
    Real assumedDischarge(double k)
    {
        const auto bits = std::bit_cast<std::uint64_t>(k);
        if (!dischargeKept || bits != dischargeCoefficient) {
            dischargeKept = false;
            discharge = sprinklerDischarge(k, AssumedPressure);
            dischargeCoefficient = bits;
            dischargeKept = true;
        }
        return discharge;
    }

    bool dischargeKept = false;
    std::uint64_t dischargeCoefficient = 0;  // the bits of the coefficient k
    Real discharge = 0;
};

// From the inlet end of each line toward its remote end: a segment's end-node
// pressure is the start pressure of the segment after it, or for the line's
// last segment the pressure at its junction.
//
// The figures are formed without a test after each operation: a segment's
// flow and velocity, then its loss, start pressure and node flow, are
// narrowed and tested together, and where one is not finite (an invalid
// square root gives not-a-number, a division by zero or an overflow gives
// infinity), they are formed again step by step with the checked
// operations, so that the fault is the one the steps find and the segment
// holds what they leave.
struct PressurePass : WalkVisitor {
    double endPressure;
    TrialMinimum& minimum;
    PipeSizes& sizes;

    PressurePass(double end, TrialMinimum& min, PipeSizes& pipeSizes) : endPressure(end), minimum(min), sizes(pipeSizes) {}

    const Tjd* current = nullptr;

    bool enter(Tjd& segment, Line& line, std::size_t index, Tjd* junction)
    {
        current = &segment;
        double x = endPressure;
        if (index + 1 < line.size()) {
            x = line[index + 1].StartPressure;
        } else {
            if (junction) x = junction->StartPressure;
            takeFiguresOfLastLeaf(line, x);
        }
        if (copiedLine == &line) return true;
        const PipeSize& pipe = sizes.of(segment.NominalDiameter);
        if (!formFlowAndGradient(segment, x, pipe)) [[unlikely]] {
            formFlowStepByStep(segment, x, pipe);
            segment.Gradient = storedGradient(segment.PipeFlow, pipe);
        }
        if (!formPressure(segment, x)) [[unlikely]]
            formPressureStepByStep(segment, x);
        return true;
    }

    void leave(Tjd& segment, Line&, std::size_t, Tjd*)
    {
        if (segment.StartPressure < minimum.MinPressure) {
            minimum.MinPressure = segment.StartPressure;
            minimum.MostUnfavourableNode = segment.StartNode;
        }
    }

    void leaveLine(Line& line, Tjd*)
    {
        if (leafLine != &line) return;
        lastLeaf = &line;
        lastLeafPressure = leafPressure;
    }

private:
    // A leaf's figures depend on the pressure at its junction and on its
    // own segments alone: on each one's coefficient, sprinkler, size and
    // length, in order. A leaf alike the last one, from the same pressure,
    // as the branch lines of a floor that join at one node are, takes its
    // figures, which gave no fault there, and is the last leaf itself. Its
    // segments are still tested for the lowest pressure in their turn.
    void takeFiguresOfLastLeaf(Line& line, double junctionPressure)
    {
        leafLine = isRepeatableLeaf(line) ? &line : nullptr;
        leafPressure = junctionPressure;
        if (!leafLine || !lastLeaf || !sameBits(junctionPressure, lastLeafPressure) ||
            !linesAlike(line, *lastLeaf, alikeForPressures))
            return;
        for (std::size_t i = 0; i < line.size(); ++i) {
            Tjd& segment = line[i];
            const Tjd& taken = (*lastLeaf)[i];
            segment.PipeFlow = taken.PipeFlow;
            segment.Velocity = taken.Velocity;
            segment.Gradient = taken.Gradient;
            segment.Loss = taken.Loss;
            segment.StartPressure = taken.StartPressure;
            segment.NodeFlow = taken.NodeFlow;
        }
        copiedLine = &line;
    }

    static bool alikeForPressures(const Tjd& a, const Tjd& b)
    {
        return alikeAsData(a, b) && sameBits(a.CharacteristicCoefficient, b.CharacteristicCoefficient);
    }

    const Line* lastLeaf = nullptr;    // the last leaf worked out in full or taken
    double lastLeafPressure = 0;       // at its junction
    const Line* leafLine = nullptr;    // the line being worked out, where it is a leaf
    double leafPressure = 0;           // at its junction
    const Line* copiedLine = nullptr;  // the line whose figures were taken

    // The segment's flow from its end-node pressure x, its velocity and its
    // gradient; false, leaving the segment as it is, where the flow or the
    // velocity is not finite. 4 (q/1000) is q/250 exactly: a double's
    // thousandth stays far inside the extended range, where a factor of
    // four changes the exponent alone.
    static bool formFlowAndGradient(Tjd& segment, double x, const PipeSize& pipe)
    {
        const double pipeFlow = static_cast<double>(std::sqrt(static_cast<Real>(x)) * segment.CharacteristicCoefficient);
        const Real flow = pipeFlow;
        const double velocity = static_cast<double>(flow / 250 / pipe.flowArea);
        const Real square = flow * flow * pipe.gradientFactor;
        const double gradient = static_cast<double>(square);
        if (!(std::isfinite(pipeFlow) && std::isfinite(velocity))) return false;
        segment.PipeFlow = pipeFlow;
        segment.Velocity = velocity;
        if (!(flowInSquareRange(flow) && clearOfMidway(square, squareMargin(binaryExponent(pipeFlow))))) [[unlikely]] {
            segment.Gradient = gradientThroughLogarithms(pipeFlow, pipe);
            return true;
        }
        segment.Gradient = gradient;
        return true;
    }

    [[gnu::noinline]] static double gradientThroughLogarithms(double q, const PipeSize& pipe)
    {
        return toDouble(HydraulicGradient(q, pipe.diameterPower));
    }

    static void formFlowStepByStep(Tjd& segment, double x, const PipeSize& pipe)
    {
        segment.PipeFlow = toDouble(checkedMul(checkedSqrt(x), segment.CharacteristicCoefficient));
        segment.Velocity = toDouble(flowVelocity(segment.PipeFlow, pipe));
    }

    // The segment's loss from its gradient, its start pressure and the
    // discharge of its sprinkler there; false, leaving them, where one is
    // not finite.
    //
    // The loss and the start pressure are an extended product and an
    // extended difference of doubles, each narrowed to double. The line goes
    // on with the double arithmetic's own product and difference, which stay
    // in registers where each extended one is narrowed through memory; the
    // extended way is formed beside them and decides, taking over where it
    // gives another double.
    static bool formPressure(Tjd& segment, double x)
    {
        const double extendedLoss = static_cast<double>(static_cast<Real>(segment.Gradient) * segment.TotalLength);
        const double extendedStart = static_cast<double>(static_cast<Real>(x) - extendedLoss);
        const double loss = segment.Gradient * segment.TotalLength;
        const double startPressure = x - loss;
        if ((std::bit_cast<std::uint64_t>(loss) ^ std::bit_cast<std::uint64_t>(extendedLoss)) |
            (std::bit_cast<std::uint64_t>(startPressure) ^ std::bit_cast<std::uint64_t>(extendedStart))) [[unlikely]]
            return formPressureExtended(segment, x);
        return keepPressure(segment, loss, startPressure);
    }

    [[gnu::noinline]] static bool formPressureExtended(Tjd& segment, double x)
    {
        const double loss = static_cast<double>(static_cast<Real>(segment.Gradient) * segment.TotalLength);
        return keepPressure(segment, loss, static_cast<double>(static_cast<Real>(x) - loss));
    }

    // The segment's loss and start pressure with the discharge of its
    // sprinkler there; false, leaving the segment as it is, where one is not
    // finite.
    static bool keepPressure(Tjd& segment, double loss, double startPressure)
    {
        const double nodeFlow = static_cast<double>(segment.SprinklerK * std::sqrt(0.1L * startPressure) / 60);
        if (!(std::isfinite(loss) && std::isfinite(startPressure) && std::isfinite(nodeFlow))) return false;
        segment.Loss = loss;
        segment.StartPressure = startPressure;
        segment.NodeFlow = nodeFlow;
        return true;
    }

    static void formPressureStepByStep(Tjd& segment, double x)
    {
        segment.Loss = toDouble(checkedMul(segment.Gradient, segment.TotalLength));
        segment.StartPressure = toDouble(static_cast<Real>(x) - segment.Loss);
        segment.NodeFlow = toDouble(sprinklerDischarge(segment.SprinklerK, segment.StartPressure));
    }
};

// The fields are finite and c and its root positive where the passes before
// succeed, so a product can only overflow the double. A segment's six
// products are narrowed first and tested together, by their sum, which is
// not finite where one of them is not (and now and then where all are, but
// add up beyond the double): then the segment is scaled again step by step,
// each product narrowed by toDouble (which tests it for not-a-number and
// infinity before the narrowing's overflow), so that the fault is the one
// the steps find, and the figures the same where there is none.
struct ScalePass : WalkVisitor {
    Real c;
    Real rootC;
    const Tjd* current = nullptr;

    bool enter(Tjd& segment, Line&, std::size_t, Tjd*)
    {
        current = &segment;
        const double startPressure = static_cast<double>(segment.StartPressure * c);
        const double gradient = static_cast<double>(segment.Gradient * c);
        const double loss = static_cast<double>(segment.Loss * c);
        const double nodeFlow = static_cast<double>(segment.NodeFlow * rootC);
        const double pipeFlow = static_cast<double>(segment.PipeFlow * rootC);
        const double velocity = static_cast<double>(segment.Velocity * rootC);
        if (!std::isfinite(startPressure + gradient + loss + nodeFlow + pipeFlow + velocity)) [[unlikely]] {
            scaleStepByStep(segment);
            return true;
        }
        segment.StartPressure = startPressure;
        segment.Gradient = gradient;
        segment.Loss = loss;
        segment.NodeFlow = nodeFlow;
        segment.PipeFlow = pipeFlow;
        segment.Velocity = velocity;
        return true;
    }

    void scaleStepByStep(Tjd& segment) const
    {
        segment.StartPressure = toDouble(segment.StartPressure * c);
        segment.Gradient = toDouble(segment.Gradient * c);
        segment.Loss = toDouble(segment.Loss * c);
        segment.NodeFlow = toDouble(segment.NodeFlow * rootC);
        segment.PipeFlow = toDouble(segment.PipeFlow * rootC);
        segment.Velocity = toDouble(segment.Velocity * rootC);
    }
};

}  // namespace

double StoredGradient(double q, Real diameterPower)
{
    return storedGradient(q, sizeOfPower(diameterPower));
}

double CharacteristicCoefficient(Real q, Real diameterPower, double totalLength)
{
    return characteristicCoefficient(q, sizeOfPower(diameterPower), totalLength);
}

void ComputeCoefficients(Line& line)
{
    PipeSizes sizes;
    auto memo = std::make_unique<CoefficientMemo>();
    walkNetwork(line, SegmentOrder::FirstToLast, CoefficientPass(sizes, *memo));
}

void DistributePressure(Line& line, double endPressure, TrialMinimum& minimum)
{
    PipeSizes sizes;
    walkNetwork(line, SegmentOrder::LastToFirst, PressurePass(endPressure, minimum, sizes));
}

void ScaleSolution(Line& line, double scaleFactor)
{
    ScalePass pass;
    pass.c = scaleFactor;
    pass.rootC = checkedSqrt(scaleFactor);
    walkNetwork(line, SegmentOrder::FirstToLast, pass);
}

namespace {

// What in the data made a pass fault at `segment` (none: past the passes).
SolutionFault::Cause causeOf(const SprinklerNetwork& network, const Tjd* segment, bool firstPass)
{
    using Cause = SolutionFault::Cause;
    if (network.RequiredPressure <= 0) return Cause::RequiredPressure;
    if (!segment) return Cause::OutOfRange;
    if (segment->NominalDiameter <= 0) return Cause::Diameter;
    if (segment->TotalLength < 0) return Cause::NegativeLength;
    // In the first pass only the flows of what lies beyond a segment reach
    // it: nothing at all where no sprinkler and no branch line feeds it.
    if (firstPass && segment->SprinklerK <= 0 && segment->Branches.empty()) return Cause::NoFlow;
    if (segment->StartPressure < 0) return Cause::NegativePressure;
    return Cause::OutOfRange;
}

}  // namespace

SprinklerSolution SolveNetwork(SprinklerNetwork& network)
{
    Line& mainLine = network.MainLine;
    PipeSizes sizes;
    auto memo = std::make_unique<CoefficientMemo>();
    CoefficientPass coefficients(sizes, *memo);
    TrialMinimum minimum;
    PressurePass pressures(network.RequiredPressure, minimum, sizes);
    ScalePass scaling;
    // The segment being worked out when a step faults; none between the passes.
    const Tjd* const* current = nullptr;
    try {
        current = &coefficients.current;
        walkNetwork(mainLine, SegmentOrder::FirstToLast, coefficients);
        current = nullptr;
        minimum.MinPressure = toDouble(10 * static_cast<Real>(network.RequiredPressure));
        current = &pressures.current;
        walkNetwork(mainLine, SegmentOrder::LastToFirst, pressures);
        current = nullptr;
        const double scaleFactor = toDouble(checkedDiv(network.RequiredPressure, minimum.MinPressure));
        scaling.c = scaleFactor;
        scaling.rootC = checkedSqrt(scaleFactor);
        current = &scaling.current;
        walkNetwork(mainLine, SegmentOrder::FirstToLast, scaling);
    } catch (const numeric::FloatFault& fault) {
        const bool firstPass = current == &coefficients.current;
        const Tjd* segment = current ? *current : nullptr;
        std::optional<SolutionFault::Segment> where;
        if (segment && network.RequiredPressure > 0) where = SolutionFault::Segment{segment->StartNode, segment->EndNode};
        throw SolutionFault(fault.kind(), causeOf(network, segment, firstPass), where);
    }

    SprinklerSolution solution;    solution.MostUnfavourableNode = minimum.MostUnfavourableNode;
    // The inlet figures come from the segment at the inlet itself. Taking the
    // largest flow instead would let rounding pick a segment partway up a
    // riser, whose segments all carry the same flow.
    if (!mainLine.empty()) {
        const Tjd& inletSegment = mainLine.back();
        solution.TotalFlow = inletSegment.PipeFlow;
        solution.InletPressure = toDouble(static_cast<Real>(inletSegment.StartPressure) + inletSegment.Loss);
    }
    return solution;
}

}  // namespace sprinkler
