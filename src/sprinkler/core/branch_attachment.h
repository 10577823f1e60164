#pragma once

#include "memory_advice.h"
#include "network_model.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

namespace sprinkler {

// Attaches a branch line (at least one segment) to the segment of `line` at
// whose start node it joins the network: its junction node, the end node of
// its last segment. The search tests the segments of `line` in turn, each
// before the branch lines already hanging on it, which are searched the same
// way, depth first; the first match takes the branch line at the end of its
// Branches. Returns that segment, or null when none matches: the branch line
// is then discarded.
Tjd* AttachBranch(Line& line, Line branch);

// Attaches branch lines exactly as AttachBranch(mainLine, ...) does, in time
// that does not grow with the size of the network, whatever the node numbers
// and however often a start node repeats.
//
// For every start node it keeps the segment the ordered search would reach
// first. The order of the search is the order of the segments' places in the
// tree: a segment's place is the path to it from the main line (segment
// index, branch-line index, segment index, ...), and the search meets places
// in lexicographic order, a segment before the branch lines hanging on it.
// Attaching never changes a place that is already there, so the first
// segment of a start node changes only when a newly attached segment comes
// before it; the two places are compared where their paths part, found
// through a jump pointer per line in a number of steps logarithmic in the
// depth of the network.
//
// Only the start nodes that some branch line is to join are kept: the
// junction nodes, known once the whole file is read, all of them entered
// before any segment. A segment whose start node no branch line names can
// never be a junction, and most segments are such; the table then holds a
// slot for each junction node instead of one for each segment, and eight bits
// per slot, a table small enough to stay in the caches, turn away most of the
// other start nodes before the table is searched. The start nodes of a line
// are handed over beside its segments, as the reader gathered them: the
// segments, long out of the caches by then, are not read again.
//
// Start nodes are found through a hash table whose hash function is drawn at
// random for each index (simple tabulation hashing): no choice of node
// numbers can make the lookups slow.
class JunctionIndex {
public:
    // `junctionNodes`: the junction nodes of every branch line that is to be
    // attached, repeats allowed. `startNodes`, here and below: the start nodes
    // of the line's segments, in their order.
    JunctionIndex(Line& mainLine, std::span<const std::int32_t> startNodes,
                  std::span<const std::int32_t> junctionNodes);

    // The segment the branch line now hangs on, or null when its junction
    // node matched no segment: the branch line is then discarded. Its
    // junction node is one of those the index was made with.
    Tjd* attach(Line branch, std::span<const std::int32_t> startNodes);

private:
    using LineId = std::uint32_t;

    // A line of the network and where it hangs.
    struct LineRecord {
        Tjd* segments;                // the line's segments keep their place in memory once attached
        std::uint32_t arena;          // where they are: an index into arenas_
        LineId parent;                // the line holding the junction; the main line is its own parent
        LineId jump;                  // an ancestor line, for skipping up the tree
        std::uint32_t depth;          // 0 for the main line
        std::uint32_t junctionIndex;  // of the junction segment in the parent line
        std::uint32_t branchIndex;    // of this line in the junction's Branches
    };

    // A segment's place: its line and its index there.
    struct Place {
        LineId line;
        std::uint32_t index;
    };

    // Lines are numbered from 1; line 0 stands for none. A junction node
    // that no segment attached so far starts at has the first place of line
    // NotYetReached.
    static constexpr LineId NoLine = 0;
    static constexpr LineId MainLine = 1;
    static constexpr LineId NotYetReached = std::numeric_limits<LineId>::max();

    // A junction node and the number of its first place, from 1, so that a
    // slot of zero bytes is empty. Eight bytes a slot: the table of a
    // million-segment network fills one huge page.
    struct Slot {
        std::int32_t startNode;
        std::uint32_t first;
    };

    void addJunctionNodes(std::span<const std::int32_t> junctionNodes);
    void addSegments(std::span<const std::int32_t> startNodes, LineId id);
    std::uint32_t junctionBit(std::int32_t node) const;
    void add(std::int32_t startNode, Place place);
    bool precedes(Place a, Place b) const;
    LineId ancestorAtDepth(LineId line, std::uint32_t depth) const;
    LineId commonAncestor(LineId a, LineId b) const;
    Slot& slotFor(std::int32_t startNode);
    std::uint32_t hash(std::int32_t startNode) const;
    std::uint32_t arenaIndex(SegmentArena* arena);

    std::array<std::array<std::uint32_t, 256>, 4> tabulation_;
    std::vector<LineRecord, LargeBufferAllocator<LineRecord>> lines_;
    // The arenas of the lines, null for the free store: the lines of a
    // network read from a file share one.
    std::vector<SegmentArena*> arenas_;
    std::vector<Slot, LargeBufferAllocator<Slot>> slots_;
    // For each junction node, the first segment starting at it in search
    // order; firstPlaces_[0] stands for no junction node.
    std::vector<Place, LargeBufferAllocator<Place>> firstPlaces_;
    std::size_t slotCount_ = 0;  // a power of two, at most half used
    // Eight bits per slot, set for the junction nodes.
    std::vector<std::uint64_t> junctionBits_;
    int junctionBitShift_ = 0;
};

}  // namespace sprinkler
