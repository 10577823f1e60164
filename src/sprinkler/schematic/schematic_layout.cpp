#include "schematic_layout.h"

#include "sprinkler/core/network_walk.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace sprinkler {

namespace {

// Layout units: a segment is at least one unit long; every line keeps half
// a unit clear on each side and beyond its remote end for its labels; a
// branch line's subtree stays half a unit away from the line it joins.
constexpr double Step = 1;
constexpr double Margin = 0.5;
constexpr double Gap = 0.5;

// An axis-aligned direction.
struct Direction {
    int dx;
    int dy;
};

Direction operator-(Direction d)
{
    return {-d.dx, -d.dy};
}

Direction times(int side, Direction d)
{
    return {side * d.dx, side * d.dy};
}

SchematicPoint along(SchematicPoint from, Direction d, double distance)
{
    return {from.x + d.dx * distance, from.y + d.dy * distance};
}

// The network flattened: segments in report-row order, lines in the order
// they are met (a line's branch lines after it), and where each line joins.
struct FlatNetwork {
    std::vector<const Tjd*> segments;
    std::vector<std::size_t> segmentLine;
    std::vector<SchematicLine> lines;
};

FlatNetwork flatten(const Line& mainLine)
{
    struct Flattener : WalkVisitor {
        FlatNetwork flat;
        std::vector<std::size_t> openLines;
        std::vector<const Tjd*> junctions;  // per line: the segment it joins, null for the main line

        bool enter(const Tjd&, const Line&, std::size_t index, const Tjd* junction)
        {
            if (index == 0) openLine(junction);
            return true;
        }
        void leave(const Tjd& segment, const Line&, std::size_t, const Tjd*)
        {
            flat.segments.push_back(&segment);
            flat.segmentLine.push_back(openLines.back());
        }
        void leaveLine(const Line& line, const Tjd*)
        {
            if (!line.empty()) openLines.pop_back();
        }
        void openLine(const Tjd* junction)
        {
            SchematicLine line;
            if (!openLines.empty()) {
                line.parentLine = openLines.back();
                line.depth = flat.lines[openLines.back()].depth + 1;
            }
            openLines.push_back(flat.lines.size());
            flat.lines.push_back(line);
            junctions.push_back(junction);
        }
    } flattener;
    walkNetwork(mainLine, SegmentOrder::FirstToLast, flattener);

    FlatNetwork flat = std::move(flattener.flat);
    std::unordered_map<const Tjd*, std::size_t> indexOf;
    indexOf.reserve(flat.segments.size());
    for (std::size_t i = 0; i < flat.segments.size(); ++i) indexOf.emplace(flat.segments[i], i);
    for (std::size_t l = 0; l < flat.lines.size(); ++l) {
        if (flattener.junctions[l]) flat.lines[l].junctionSegment = indexOf.at(flattener.junctions[l]);
    }
    return flat;
}

// Groups indexes 0..keys.size()-1 by key, keeping their order within a key:
// the members of key k are items[offsets[k] .. offsets[k + 1]).
struct Groups {
    std::vector<std::size_t> offsets;
    std::vector<std::size_t> items;

    std::size_t begin(std::size_t key) const { return offsets[key]; }
    std::size_t end(std::size_t key) const { return offsets[key + 1]; }
};

Groups groupBy(const std::vector<std::size_t>& keys, std::size_t keyCount, std::size_t skipKey)
{
    Groups groups;
    groups.offsets.assign(keyCount + 1, 0);
    for (std::size_t key : keys) {
        if (key != skipKey) ++groups.offsets[key + 1];
    }
    for (std::size_t k = 0; k < keyCount; ++k) groups.offsets[k + 1] += groups.offsets[k];
    groups.items.resize(groups.offsets[keyCount]);
    std::vector<std::size_t> fill(groups.offsets.begin(), groups.offsets.end() - 1);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] != skipKey) groups.items[fill[keys[i]]++] = i;
    }
    return groups;
}

// A line's subtree in the line's own frame: along its axis from the remote
// end (node 0 at 0) to its junction end, across it on its plus and minus
// sides.
struct Extent {
    double alongMin = -Margin;
    double alongMax = 0;  // the junction end
    double plus = Margin;
    double minus = Margin;
};

class Layouter {
public:
    explicit Layouter(const Line& mainLine) : flat_(flatten(mainLine))
    {
        const std::size_t none = std::numeric_limits<std::size_t>::max();
        lineSegments_ = groupBy(flat_.segmentLine, flat_.lines.size(), none);
        std::vector<std::size_t> junctionOf(flat_.lines.size(), none);
        for (std::size_t l = 0; l < flat_.lines.size(); ++l) {
            if (flat_.lines[l].junctionSegment) junctionOf[l] = *flat_.lines[l].junctionSegment;
        }
        branchesAt_ = groupBy(junctionOf, flat_.segments.size(), none);
        positionInLine_.resize(flat_.segments.size());
        for (std::size_t l = 0; l < flat_.lines.size(); ++l) {
            for (std::size_t k = lineSegments_.begin(l); k < lineSegments_.end(l); ++k)
                positionInLine_[lineSegments_.items[k]] = k - lineSegments_.begin(l);
        }
    }

    SchematicLayout layout(std::optional<std::int32_t> mostUnfavourableNode, double totalFlow, double inletPressure)
    {
        measureLines();
        SchematicLayout result;
        placeLines(result);
        result.mostUnfavourableNode = mostUnfavourableNode;
        result.totalFlow = totalFlow;
        result.inletPressure = inletPressure;
        markCriticalPath(result);
        placeNodes(result);
        return result;
    }

private:
    std::size_t segmentCount(std::size_t line) const { return lineSegments_.end(line) - lineSegments_.begin(line); }
    std::size_t segmentOf(std::size_t line, std::size_t position) const
    {
        return lineSegments_.items[lineSegments_.begin(line) + position];
    }
    // Node i of a line is the start node of its segment i; node n, the end
    // node of its last segment, is where it joins.
    std::size_t nodeSlot(std::size_t line, std::size_t node) const { return lineSegments_.begin(line) + line + node; }

    // Bottom up: a branch line is always met after the line it joins, so
    // going through the lines backwards measures every subtree before the
    // line that holds it.
    void measureLines()
    {
        const std::size_t lineCount = flat_.lines.size();
        extents_.assign(lineCount, Extent{});
        side_.assign(lineCount, 1);
        attachAt_.assign(lineCount, 0);
        nodeAt_.assign(flat_.segments.size() + lineCount, 0);
        for (std::size_t l = lineCount; l-- > 0;) measureLine(l);
    }

    // Spaces a line's nodes so that the subtrees hanging on the same side
    // follow one another without overlapping, and keeps them clear of the
    // line's junction end.
    void measureLine(std::size_t line)
    {
        const double none = -std::numeric_limits<double>::infinity();
        double reach[2] = {none, none};  // how far along the boxes on each side reach so far
        Extent& extent = extents_[line];
        int nextSide = 1;
        double t = 0;
        const std::size_t count = segmentCount(line);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t segment = segmentOf(line, i);
            if (i > 0) t += Step;
            // The node moves on until the boxes of its first two branch
            // lines, one on each side, clear the boxes before them.
            const std::size_t firstTwo = std::min(branchesAt_.end(segment), branchesAt_.begin(segment) + 2);
            for (std::size_t b = branchesAt_.begin(segment), s = 0; b < firstTwo; ++b, ++s) {
                const int side = s == 0 ? nextSide : -nextSide;
                t = std::max(t, reach[sideIndex(side)] + extents_[branchesAt_.items[b]].minus);
            }
            nodeAt_[nodeSlot(line, i)] = t;
            for (std::size_t b = branchesAt_.begin(segment); b < branchesAt_.end(segment); ++b) {
                const std::size_t branch = branchesAt_.items[b];
                const Extent& box = extents_[branch];
                const int s = nextSide;
                nextSide = -nextSide;
                // More than two branch lines at one node: a third one on a
                // side already taken joins a little further along.
                const double at = std::max(t, reach[sideIndex(s)] + box.minus);
                side_[branch] = s;
                attachAt_[branch] = at;
                reach[sideIndex(s)] = at + box.plus;
                extent.alongMin = std::min(extent.alongMin, at - box.minus);
                const double depth = box.alongMax - box.alongMin;
                (s > 0 ? extent.plus : extent.minus) = std::max(s > 0 ? extent.plus : extent.minus, depth);
            }
        }
        double junction = count > 0 ? t + Step : 0;
        junction = std::max({junction, reach[0] + Gap, reach[1] + Gap});
        nodeAt_[nodeSlot(line, count)] = junction;
        extent.alongMax = junction;
    }

    static std::size_t sideIndex(int side) { return side > 0 ? 0 : 1; }

    // Top down: the main line along x from its remote end at the left to the
    // inlet at the right, its plus side upward; each branch line runs toward
    // the line it joins, perpendicular to it, its plus side toward that
    // line's junction end.
    void placeLines(SchematicLayout& result)
    {
        const std::size_t lineCount = flat_.lines.size();
        std::vector<SchematicPoint> origin(lineCount);
        std::vector<Direction> axis(lineCount), plusSide(lineCount);
        result.lines = flat_.lines;
        result.segments.resize(flat_.segments.size());
        result.lineSegments = lineSegments_.items;
        for (std::size_t l = 0; l < lineCount; ++l) {
            SchematicLine& line = result.lines[l];
            line.firstSegment = lineSegments_.begin(l);
            line.segmentCount = segmentCount(l);
            if (!line.parentLine) {
                axis[l] = {1, 0};
                plusSide[l] = {0, -1};
            } else {
                const std::size_t parent = *line.parentLine;
                axis[l] = -times(side_[l], plusSide[parent]);
                plusSide[l] = axis[parent];
                const SchematicPoint junction = along(origin[parent], axis[parent], attachAt_[l]);
                origin[l] = along(junction, -axis[l], extents_[l].alongMax);
            }
            for (std::size_t i = 0; i < line.segmentCount; ++i) {
                const std::size_t index = segmentOf(l, i);
                const Tjd& tjd = *flat_.segments[index];
                SchematicSegment& segment = result.segments[index];
                segment.start = along(origin[l], axis[l], nodeAt_[nodeSlot(l, i)]);
                segment.end = along(origin[l], axis[l], nodeAt_[nodeSlot(l, i + 1)]);
                segment.startNode = tjd.StartNode;
                segment.endNode = tjd.EndNode;
                segment.sprinklerK = tjd.SprinklerK;
                segment.nominalDiameter = tjd.NominalDiameter;
                segment.pipeFlow = tjd.PipeFlow;
                segment.velocity = tjd.Velocity;
                segment.startPressure = tjd.StartPressure;
                segment.endPressure = tjd.StartPressure + tjd.Loss;
                segment.line = l;
                segment.horizontal = axis[l].dy == 0;
            }
        }
    }

    // The most unfavourable node is the start node of the segment with the
    // lowest start pressure of that number; from there the path runs to the
    // end of its line, on through the segment it joins, to the inlet.
    void markCriticalPath(SchematicLayout& result)
    {
        if (!result.mostUnfavourableNode) return;
        std::optional<std::size_t> from;
        for (std::size_t i = 0; i < result.segments.size(); ++i) {
            const SchematicSegment& s = result.segments[i];
            if (s.startNode == *result.mostUnfavourableNode &&
                (!from || s.startPressure < result.segments[*from].startPressure))
                from = i;
        }
        if (!from) return;
        std::size_t line = flat_.segmentLine[*from];
        std::size_t position = positionInLine_[*from];
        while (true) {
            for (std::size_t i = position; i < segmentCount(line); ++i) result.segments[segmentOf(line, i)].critical = true;
            const SchematicLine& l = flat_.lines[line];
            if (!l.parentLine) break;
            position = positionInLine_[*l.junctionSegment];
            line = *l.parentLine;
        }
        mostUnfavourableSegment_ = from;
    }

    void placeNodes(SchematicLayout& result) const
    {
        result.nodes.reserve(result.segments.size() + 1);
        for (std::size_t i = 0; i < result.segments.size(); ++i) {
            const SchematicSegment& s = result.segments[i];
            result.nodes.push_back({s.start, s.startNode, s.startPressure, s.sprinklerK, mostUnfavourableSegment_ == i});
        }
        if (!flat_.lines.empty() && segmentCount(0) > 0) {
            const SchematicSegment& last = result.segments[segmentOf(0, segmentCount(0) - 1)];
            result.nodes.push_back({last.end, last.endNode, last.endPressure, 0, false});
        }
        if (result.nodes.empty()) return;
        SchematicPoint low = result.nodes.front().at, high = low;
        for (const SchematicNode& node : result.nodes) {
            low = {std::min(low.x, node.at.x), std::min(low.y, node.at.y)};
            high = {std::max(high.x, node.at.x), std::max(high.y, node.at.y)};
        }
        result.topLeft = {low.x - Margin, low.y - Margin};
        result.bottomRight = {high.x + Margin, high.y + Margin};
    }

    FlatNetwork flat_;
    Groups lineSegments_;
    Groups branchesAt_;  // the branch lines joining at each segment's start node, in the order attached
    std::vector<std::size_t> positionInLine_;
    std::vector<Extent> extents_;
    std::vector<int> side_;
    std::vector<double> attachAt_;  // where along its parent each branch line joins
    std::vector<double> nodeAt_;    // each line's node positions along its axis
    std::optional<std::size_t> mostUnfavourableSegment_;
};

}  // namespace

SchematicLayout layoutSchematic(const Line& mainLine, std::optional<std::int32_t> mostUnfavourableNode,
                                double totalFlow, double inletPressure)
{
    return Layouter(mainLine).layout(mostUnfavourableNode, totalFlow, inletPressure);
}

std::vector<const Tjd*> segmentsInReportOrder(const Line& mainLine)
{
    return flatten(mainLine).segments;
}

std::size_t velocityBand(double velocity)
{
    std::size_t band = 0;
    while (band < std::size(VelocityBandLimits) && velocity >= VelocityBandLimits[band]) ++band;
    return band;
}

std::uint32_t velocityBandColour(std::size_t band)
{
    constexpr std::uint32_t colours[VelocityBandCount] = {0x1c7ed6, 0x2f9e44, 0xd4a106, 0xe8590c, 0xc92a2a};
    return colours[std::min(band, VelocityBandCount - 1)];
}

}  // namespace sprinkler
