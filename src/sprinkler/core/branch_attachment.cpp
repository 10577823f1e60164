#include "branch_attachment.h"

#include "memory_advice.h"
#include "network_walk.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <limits>
#include <new>
#include <random>
#include <utility>

namespace sprinkler {

namespace {

// The segment, and the arena of the line that holds it.
std::pair<Tjd*, SegmentArena*> firstSegmentStartingAt(Line& line, std::int32_t node)
{
    struct Search : WalkVisitor {
        std::int32_t node;
        Tjd* found = nullptr;
        SegmentArena* holder = nullptr;
        bool enter(Tjd& segment, Line& line, std::size_t, Tjd*)
        {
            if (segment.StartNode != node) return true;
            found = &segment;
            holder = line.get_allocator().arena().get();
            return false;
        }
    } search;
    search.node = node;
    walkNetwork(line, SegmentOrder::FirstToLast, search);
    return {search.found, search.holder};
}

}  // namespace

Tjd* AttachBranch(Line& line, Line branch)
{
    const auto [junction, holder] = firstSegmentStartingAt(line, branch.back().EndNode);
    if (junction) junction->Branches.push_back(std::move(branch), holder);
    return junction;
}

namespace {

std::size_t tableSizeFor(std::size_t entries)
{
    std::size_t size = 16;
    while (size < 2 * entries) size *= 2;
    return size;
}

// A seed nobody can choose node numbers against: from the system's random
// source, or where it has none, from the clock.
std::uint64_t randomSeed()
{
    try {
        std::random_device device;
        return (std::uint64_t{device()} << 32) ^ device();
    } catch (const std::exception&) {
        return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
}

std::uint64_t splitMix64(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Places are held in 32 bits: a network four billion lines or segments long
// would not fit in memory anyway.
std::uint32_t narrowed(std::size_t value)
{
    if (value >= std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
    return static_cast<std::uint32_t>(value);
}

}  // namespace

JunctionIndex::JunctionIndex(Line& mainLine, std::span<const std::int32_t> startNodes,
                             std::span<const std::int32_t> junctionNodes)
{
    std::uint64_t state = randomSeed();
    for (auto& table : tabulation_) {
        for (std::uint32_t& entry : table) entry = static_cast<std::uint32_t>(splitMix64(state) >> 32);
    }
    slotCount_ = tableSizeFor(junctionNodes.size());
    slots_.assign(slotCount_, Slot{});
    addJunctionNodes(junctionNodes);
    // A record for every branch line that may be attached, made once: a
    // vector grown by doubling would leave the system the pages of every
    // smaller copy to fill.
    lines_.reserve(junctionNodes.size() + 2);
    lines_.push_back({nullptr, 0, NoLine, NoLine, 0, 0, 0});  // stands for no line, never reached
    const std::uint32_t mainArena = arenaIndex(mainLine.get_allocator().arena().get());
    lines_.push_back({mainLine.data(), mainArena, MainLine, MainLine, 0, 0, 0});
    // Without branch lines no segment is a junction.
    if (!junctionNodes.empty()) addSegments(startNodes, MainLine);
}

Tjd* JunctionIndex::attach(Line branch, std::span<const std::int32_t> startNodes)
{
    const Place junctionPlace = firstPlaces_[slotFor(branch.back().EndNode).first];
    if (junctionPlace.line == NoLine || junctionPlace.line == NotYetReached) return nullptr;
    Tjd* junction = lines_[junctionPlace.line].segments + junctionPlace.index;
    // Branch lines come in pairs, one on either side of a cross main: room
    // for two spares a reallocation.
    SegmentArena* const holder = arenas_[lines_[junctionPlace.line].arena];
    if (junction->Branches.empty()) junction->Branches.reserve(2, holder);
    const std::uint32_t branchIndex = narrowed(junction->Branches.size());
    junction->Branches.push_back(std::move(branch), holder);
    // The attached line's segments keep their place in memory from here on:
    // lines are complete before they are attached, and moving a line moves
    // only its handle.
    Line& attached = junction->Branches.back();

    // Myers' skew-binary jump pointers: a line jumps either to its parent or
    // two jumps further up, so that any ancestor is reached in a number of
    // steps logarithmic in the depth.
    const LineRecord& parent = lines_[junctionPlace.line];
    const LineRecord& parentJump = lines_[parent.jump];
    const bool equalSpans = parent.depth - parentJump.depth == parentJump.depth - lines_[parentJump.jump].depth;
    const LineId id = narrowed(lines_.size());
    const std::uint32_t arena = arenaIndex(attached.get_allocator().arena().get());
    lines_.push_back({attached.data(), arena, junctionPlace.line, equalSpans ? parentJump.jump : junctionPlace.line,
                      parent.depth + 1, junctionPlace.index, branchIndex});
    addSegments(startNodes, id);
    return junction;
}

// The last arena found is tried first: lines of one arena come in runs.
std::uint32_t JunctionIndex::arenaIndex(SegmentArena* arena)
{
    if (!arenas_.empty() && arenas_.back() == arena) return narrowed(arenas_.size() - 1);
    for (std::size_t i = 0; i < arenas_.size(); ++i) {
        if (arenas_[i] == arena) return narrowed(i);
    }
    arenas_.push_back(arena);
    return narrowed(arenas_.size() - 1);
}

void JunctionIndex::addJunctionNodes(std::span<const std::int32_t> junctionNodes)
{
    firstPlaces_.reserve(junctionNodes.size() + 1);
    firstPlaces_.push_back({NoLine, 0});
    junctionBits_.assign(slotCount_ / 8, 0);
    junctionBitShift_ = std::max(32 - std::countr_zero(slotCount_ * 8), 0);
    for (const std::int32_t node : junctionNodes) {
        Slot& slot = slotFor(node);
        if (slot.first == 0) {
            slot = {node, narrowed(firstPlaces_.size())};
            firstPlaces_.push_back({NotYetReached, 0});
        }
        const std::uint32_t bit = junctionBit(node);
        junctionBits_[bit / 64] |= std::uint64_t{1} << (bit % 64);
    }
}

void JunctionIndex::addSegments(std::span<const std::int32_t> startNodes, LineId id)
{
    const std::uint32_t count = narrowed(startNodes.size());
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t bit = junctionBit(startNodes[i]);
        if ((junctionBits_[bit / 64] >> (bit % 64)) & 1) add(startNodes[i], {id, i});
    }
}

// Fibonacci hashing: a run of consecutive numbers spreads evenly over the
// bits. Numbers chosen to share bits only let more of them through to the
// table, whose search stays short whatever the numbers.
std::uint32_t JunctionIndex::junctionBit(std::int32_t node) const
{
    return (static_cast<std::uint32_t>(node) * 0x9E3779B9u) >> junctionBitShift_;
}

// A start node that is no junction node has no slot and is passed over.
void JunctionIndex::add(std::int32_t startNode, Place place)
{
    const Slot& slot = slotFor(startNode);
    if (slot.first == 0) return;
    Place& first = firstPlaces_[slot.first];
    if (first.line == NotYetReached || precedes(place, first)) first = place;
}

// Compares the two places where their paths from the main line part: in
// their deepest common line, each is either a segment of it or below one of
// its segments, in one of that segment's branch lines. A segment comes before
// the branch lines hanging on it, and those in the order of attachment.
bool JunctionIndex::precedes(Place a, Place b) const
{
    if (a.line == b.line) return a.index < b.index;
    const LineId common = commonAncestor(a.line, b.line);
    const auto placeIn = [&](Place p) {
        if (p.line == common) return std::pair<std::uint32_t, std::uint64_t>{p.index, 0};
        const LineRecord& below = lines_[ancestorAtDepth(p.line, lines_[common].depth + 1)];
        return std::pair<std::uint32_t, std::uint64_t>{below.junctionIndex, std::uint64_t{below.branchIndex} + 1};
    };
    return placeIn(a) < placeIn(b);
}

JunctionIndex::LineId JunctionIndex::ancestorAtDepth(LineId line, std::uint32_t depth) const
{
    while (lines_[line].depth > depth) {
        const LineRecord& record = lines_[line];
        line = lines_[record.jump].depth >= depth ? record.jump : record.parent;
    }
    return line;
}

JunctionIndex::LineId JunctionIndex::commonAncestor(LineId a, LineId b) const
{
    if (lines_[a].depth > lines_[b].depth) {
        a = ancestorAtDepth(a, lines_[b].depth);
    } else {
        b = ancestorAtDepth(b, lines_[a].depth);
    }
    // Lines of equal depth have jumps of equal length.
    while (a != b) {
        if (lines_[a].jump != lines_[b].jump) {
            a = lines_[a].jump;
            b = lines_[b].jump;
        } else {
            a = lines_[a].parent;
            b = lines_[b].parent;
        }
    }
    return a;
}

// Networks are numbered in runs of consecutive nodes. Numbers that differ
// in their last four bits only are hashed side by side, from a place drawn
// at random for the sixteen of them, so that a run fills neighbouring slots
// instead of one slot per cache line all over the table. Whatever the
// numbers, the table then holds runs of at most sixteen slots each at a
// random place, and a search stays short.
std::uint32_t JunctionIndex::hash(std::int32_t startNode) const
{
    const auto key = static_cast<std::uint32_t>(startNode);
    const std::uint32_t group = key >> 4;
    return (tabulation_[0][group & 0xFF] ^ tabulation_[1][(group >> 8) & 0xFF] ^
            tabulation_[2][(group >> 16) & 0xFF] ^ tabulation_[3][group >> 24]) +
           (key & 0xF);
}

JunctionIndex::Slot& JunctionIndex::slotFor(std::int32_t startNode)
{
    const std::size_t mask = slotCount_ - 1;
    std::size_t i = hash(startNode) & mask;
    while (slots_[i].first != 0 && slots_[i].startNode != startNode) i = (i + 1) & mask;
    return slots_[i];
}

}  // namespace sprinkler
