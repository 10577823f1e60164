#include "branch_attachment.h"

#include "memory_advice.h"
#include "network_walk.h"

#include <utility>

namespace sprinkler {

namespace {

Tjd* firstSegmentStartingAt(Line& line, std::int32_t node)
{
    struct Search : WalkVisitor {
        std::int32_t node;
        Tjd* found = nullptr;
        bool enter(Tjd& segment, Line&, std::size_t, Tjd*)
        {
            if (segment.StartNode != node) return true;
            found = &segment;
            return false;
        }
    } search;
    search.node = node;
    walkNetwork(line, SegmentOrder::FirstToLast, search);
    return search.found;
}

}  // namespace

Tjd* AttachBranch(Line& line, Line branch)
{
    Tjd* junction = firstSegmentStartingAt(line, branch.back().EndNode);
    if (junction) junction->Branches.push_back(std::move(branch));
    return junction;
}

namespace {

std::size_t tableSizeFor(std::size_t entries)
{
    std::size_t size = 16;
    while (size < 2 * entries) size *= 2;
    return size;
}

}  // namespace

JunctionIndex::JunctionIndex(Line& mainLine, std::size_t expectedSegments) : mainLine_(mainLine)
{
    allocate(tableSizeFor(expectedSegments));
    add(mainLine_);
}

Tjd* JunctionIndex::attach(Line branch)
{
    const Slot& slot = slotFor(branch.back().EndNode);
    if (!slot.used) return nullptr;
    Tjd* junction = slot.segment;
    if (junction) {
        // Branch lines come in pairs, one on either side of a cross main:
        // room for two spares a reallocation.
        if (junction->Branches.empty()) junction->Branches.reserve(2);
        junction->Branches.push_back(std::move(branch));
    } else {
        junction = AttachBranch(mainLine_, std::move(branch));
    }
    // The attached line's segments keep their place in memory from here on:
    // lines are complete before they are attached, and moving a line moves
    // only its handle.
    add(junction->Branches.back());
    return junction;
}

void JunctionIndex::add(Line& attachedLine)
{
    for (Tjd& segment : attachedLine) add(segment);
}

void JunctionIndex::add(Tjd& segment)
{
    if (2 * (used_ + 1) > slots_.size()) grow();
    Slot& slot = slotFor(segment.StartNode);
    if (slot.used) {
        slot.segment = nullptr;
        return;
    }
    slot = {segment.StartNode, true, &segment};
    ++used_;
}

JunctionIndex::Slot& JunctionIndex::slotFor(std::int32_t startNode)
{
    // Fibonacci hashing spreads consecutive node numbers over the table.
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = static_cast<std::size_t>(static_cast<std::uint32_t>(startNode) * 0x9E3779B97F4A7C15ULL >> 20) & mask;
    while (slots_[i].used && slots_[i].startNode != startNode) i = (i + 1) & mask;
    return slots_[i];
}

void JunctionIndex::allocate(std::size_t size)
{
    // Reserved and advised before the slots are first written.
    slots_.reserve(size);
    adviseHugePages(slots_.data(), size * sizeof(Slot));
    slots_.resize(size);
}

void JunctionIndex::grow()
{
    std::vector<Slot> old = std::move(slots_);
    slots_ = {};
    allocate(old.size() * 2);
    for (const Slot& slot : old) {
        if (slot.used) slotFor(slot.startNode) = slot;
    }
}

}  // namespace sprinkler
