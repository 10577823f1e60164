#include "segment_arena.h"

#include "memory_advice.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace sprinkler {

namespace {

// A small network takes a small block; blocks from two megabytes on are
// backed by huge pages where the system allows.
constexpr std::size_t SmallestBlock = std::size_t{64} << 10;
constexpr std::size_t LargestGrowth = std::size_t{256} << 20;

}  // namespace

// The branch lines' handles of a network shaped like a real layout take
// some fifteen times less room than its segments.
SegmentArena::SegmentArena(std::size_t expectedBytes)
    : segments_{nullptr, nullptr, std::max(expectedBytes, SmallestBlock)},
      handles_{nullptr, nullptr, std::max(expectedBytes / 16, SmallestBlock)}
{
}

SegmentArena::~SegmentArena()
{
    for (const Block& block : blocks_) freeLargeBuffer(block.start, block.size);
}

void* SegmentArena::allocate(std::size_t bytes, std::size_t alignment, Placement placement)
{
    Region& region = placement == Placement::Segments ? segments_ : handles_;
    // Alignments are powers of two.
    const auto aligned = [&](char* at) {
        const auto address = reinterpret_cast<std::uintptr_t>(at);
        return at + ((0 - address) & (alignment - 1));
    };
    char* start = aligned(region.next);
    if (region.next == nullptr || bytes > static_cast<std::size_t>(region.end - start)) {
        addBlock(region, bytes + alignment);
        start = aligned(region.next);
    }
    region.next = start + bytes;
    return start;
}

void SegmentArena::addBlock(Region& region, std::size_t atLeast)
{
    const std::size_t size = std::max(region.nextBlockSize, atLeast);
    blocks_.reserve(blocks_.size() + 1);
    void* const start = allocateLargeBuffer(size);
    blocks_.push_back({start, size});
    region.next = static_cast<char*>(start);
    region.end = region.next + size;
    region.nextBlockSize = std::min(size * 2, std::max(size, LargestGrowth));
}

}  // namespace sprinkler
