#pragma once

#include "sprinkler/core/network_model.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The calculation diagram of a sprinkler network as engineers draw it: the
// main line a straight spine from its remote end to the inlet, each branch
// line perpendicular to the line it joins, on alternating sides, a branch of a
// branch perpendicular again. Positions are in layout units: a segment is at
// least one unit long, and every line's subtree keeps to a rectangle of its
// own, so that no two segments cross and no labels meet. The window, PDF and
// SVG all draw from this one layout.
namespace sprinkler {

struct SchematicPoint {
    double x = 0;
    double y = 0;  // grows downward, as on screen
};

// One pipe segment as drawn, with the figures its labels show.
struct SchematicSegment {
    SchematicPoint start;  // the start (downstream) node, where the sprinkler sits
    SchematicPoint end;    // the end (upstream) node
    std::int32_t startNode = 0;
    std::int32_t endNode = 0;
    double sprinklerK = 0;
    std::int32_t nominalDiameter = 0;
    double pipeFlow = 0;       // L/s
    double velocity = 0;       // m/s
    double startPressure = 0;  // mH2O
    double endPressure = 0;    // mH2O: start pressure + loss
    std::size_t line = 0;      // index into SchematicLayout::lines
    // On the path from the most unfavourable node to the inlet.
    bool critical = false;
    // Drawn along the x axis (the main line and every second generation).
    bool horizontal = true;
};

// A line of the network as laid out.
struct SchematicLine {
    // The line it joins and the segment at whose start node it joins; none
    // for the main line.
    std::optional<std::size_t> parentLine;
    std::optional<std::size_t> junctionSegment;
    std::size_t firstSegment = 0;  // its segments are [firstSegment, firstSegment + segmentCount) in line order
    std::size_t segmentCount = 0;
    int depth = 0;  // 0 for the main line
};

// A node as drawn: its number and the pressure there. Each node stands once:
// every segment's start node, and the inlet.
struct SchematicNode {
    SchematicPoint at;
    std::int32_t number = 0;
    double pressure = 0;  // mH2O
    double sprinklerK = 0;  // 0 where no sprinkler sits
    bool mostUnfavourable = false;
};

struct SchematicLayout {
    // In the order of the report's rows: each branch line's segments before
    // the segment at whose start node it joins. `lineSegments` gives each
    // line's segments in their order along the line.
    std::vector<SchematicSegment> segments;
    std::vector<std::size_t> lineSegments;  // segment indexes, line by line
    std::vector<SchematicLine> lines;
    std::vector<SchematicNode> nodes;
    // The rectangle that holds every node, in layout units.
    SchematicPoint topLeft;
    SchematicPoint bottomRight;
    std::optional<std::int32_t> mostUnfavourableNode;
    double inletPressure = 0;
    double totalFlow = 0;
};

// Lays out a solved network. Linear in the number of segments and
// independent of the nesting depth: lines are taken from a list, never by
// recursion.
SchematicLayout layoutSchematic(const Line& mainLine, std::optional<std::int32_t> mostUnfavourableNode,
                                double totalFlow = 0, double inletPressure = 0);

// The segments of a line and of all branch lines below it in the order of
// the report's rows, the order of SchematicLayout::segments.
std::vector<const Tjd*> segmentsInReportOrder(const Line& mainLine);

// The velocity bands of the colour scale, in m/s: below 2, 2 to 3, 3 to 4,
// 4 to 5 and 5 or more (the usual upper limit for a sprinkler pipe).
inline constexpr double VelocityBandLimits[] = {2, 3, 4, 5};
inline constexpr std::size_t VelocityBandCount = 5;
std::size_t velocityBand(double velocity);
// The band's colour as 0xRRGGBB.
std::uint32_t velocityBandColour(std::size_t band);

}  // namespace sprinkler
