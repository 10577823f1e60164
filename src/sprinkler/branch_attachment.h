#pragma once

#include "network_model.h"

#include <cstddef>
#include <cstdint>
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

// Attaches branch lines as AttachBranch(mainLine, ...) does, in time
// independent of the size of the network: a start node held by one segment
// leads straight to it; one held by several segments falls back to the
// ordered search, which alone knows which of them comes first.
class JunctionIndex {
public:
    // `expectedSegments` sizes the index; it grows beyond that as needed.
    JunctionIndex(Line& mainLine, std::size_t expectedSegments);

    Tjd* attach(Line branch);

private:
    // An open-addressing table from start node to segment: one allocation
    // for a million segments instead of one each.
    struct Slot {
        std::int32_t startNode = 0;
        bool used = false;
        Tjd* segment = nullptr;  // null for a start node that several segments share
    };

    void add(Line& attachedLine);
    void add(Tjd& segment);
    Slot& slotFor(std::int32_t startNode);
    void allocate(std::size_t size);
    void grow();

    Line& mainLine_;
    std::vector<Slot> slots_;  // a power of two in size, at most half used
    std::size_t used_ = 0;
};

}  // namespace sprinkler
