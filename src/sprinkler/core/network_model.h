#pragma once

#include "segment_arena.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace sprinkler {

class Tjd;

// A line: segments that follow one another, listed from the remote end
// toward the water supply, so that the end node of each segment is the start
// node of the next. The reader takes the segments of a network from one
// arena; a line made otherwise takes them from the free store.
using Line = std::vector<Tjd, SegmentAllocator<Tjd>>;

// The branch lines that join the network at one segment's start node, in
// the order they were attached. Most segments have none: theirs is a null
// pointer, so that a segment spends eight bytes on its branch lines where an
// empty vector would take 24.
//
// The lines are kept where the segment is: in the arena of the line holding
// the segment, or on the free store for a line made without one. A line of
// that same arena is kept there borrowed; it lives no longer than the
// arena's last owning line, the network's main line or a line moved out of
// it.
class BranchLines {
public:
    BranchLines() = default;
    BranchLines(BranchLines&& other) noexcept : lines_(std::exchange(other.lines_, nullptr)) {}
    BranchLines& operator=(BranchLines&& other) noexcept
    {
        if (this != &other) {
            clear();
            lines_ = std::exchange(other.lines_, nullptr);
        }
        return *this;
    }
    ~BranchLines() { clear(); }

    bool empty() const noexcept { return !lines_ || lines_->empty(); }
    std::size_t size() const noexcept { return lines_ ? lines_->size() : 0; }
    Line& operator[](std::size_t index) { return (*lines_)[index]; }
    const Line& operator[](std::size_t index) const { return (*lines_)[index]; }
    Line& back() { return lines_->back(); }
    const Line& back() const { return lines_->back(); }
    Line* begin() noexcept { return lines_ ? lines_->data() : nullptr; }
    Line* end() noexcept { return lines_ ? lines_->data() + lines_->size() : nullptr; }
    const Line* begin() const noexcept { return lines_ ? lines_->data() : nullptr; }
    const Line* end() const noexcept { return lines_ ? lines_->data() + lines_->size() : nullptr; }

    // `holder` is the arena of the line that holds this segment, null for
    // a line on the free store.
    void reserve(std::size_t count, SegmentArena* holder);
    void push_back(Line&& line, SegmentArena* holder);

    // The lines are in an arena that goes whole, and go with it.
    bool goWithTheirArena() const noexcept;
    // Hands over the lines, leaving none.
    std::vector<Line> release();
    void clear() noexcept
    {
        if (lines_) dispose();
    }

private:
    using List = std::vector<Line, SegmentAllocator<Line>>;

    void makeList(SegmentArena* holder);
    void dispose() noexcept;

    List* lines_ = nullptr;
};

// One pipe segment. Water flows from the end node (upstream) to the start
// node (downstream), where the segment's sprinkler sits. A segment owns the
// branch lines that join the network at its start node. The whole numbers
// come first, side by side, so that a segment takes 112 bytes.
class Tjd {
public:
    Tjd() = default;
    // A segment as the data file describes it, before it is solved.
    Tjd(std::int32_t startNode, std::int32_t endNode, std::int32_t nominalDiameter, double sprinklerK,
        double pipeLength, double equivalentLength, double totalLength) noexcept
        : StartNode(startNode),
          EndNode(endNode),
          NominalDiameter(nominalDiameter),
          SprinklerK(sprinklerK),
          PipeLength(pipeLength),
          EquivalentLength(equivalentLength),
          TotalLength(totalLength)
    {
    }
    Tjd(const Tjd&) = delete;
    Tjd& operator=(const Tjd&) = delete;
    Tjd(Tjd&&) noexcept = default;
    Tjd& operator=(Tjd&&) noexcept = default;
    // Releases the branch lines below this segment without recursion, so that
    // a network nested a million levels deep does not exhaust the stack. Most
    // segments have none: theirs is a test, inline.
    ~Tjd()
    {
        if (!Branches.empty()) releaseBranches();
    }

    std::int32_t StartNode = 0;
    std::int32_t EndNode = 0;
    std::int32_t NominalDiameter = 0;  // DN in mm, as written in the data file
    BranchLines Branches;              // in the order they were attached
    double StartPressure = 0;  // mH2O
    double SprinklerK = 0;     // discharge coefficient, 0 for no sprinkler
    double NodeFlow = 0;       // L/s, discharge of the sprinkler
    double PipeFlow = 0;       // L/s
    double PipeLength = 0;        // m
    double EquivalentLength = 0;  // m, of the fittings
    double TotalLength = 0;       // m
    double Gradient = 0;          // mH2O per m
    double Velocity = 0;          // m/s
    double Loss = 0;              // mH2O
    // The flow entering the segment at its end node divided by the square
    // root of the end-node pressure, in L/s per square root of mH2O.
    double CharacteristicCoefficient = 0;

private:
    void releaseBranches();
};

// A branch line whose junction node matched no segment; it is left out of the network.
struct UnattachedBranch {
    int line;                   // the data-file line on which the branch line starts, from 1
    std::int32_t junctionNode;  // the node it was to join
};

// What a data file describes: the pressure the most unfavourable sprinkler
// must receive, the design operating area, and the tree of lines that hangs
// on the main line.
struct SprinklerNetwork {
    double RequiredPressure = 0;  // mH2O
    double OperatingArea = 0;     // m2
    Line MainLine;
    std::vector<UnattachedBranch> UnattachedBranches;  // in the order read
};

}  // namespace sprinkler
