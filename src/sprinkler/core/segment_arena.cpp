#include "segment_arena.h"

#include "memory_advice.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace sprinkler {

namespace {

// Huge pages are two megabytes: a block large enough to be backed by them
// starts on their boundary. A small network takes a small block.
constexpr std::size_t HugePageAlignment = std::size_t{2} << 20;
constexpr std::size_t HugePageBlock = std::size_t{8} << 20;
constexpr std::size_t SmallestBlock = std::size_t{64} << 10;
constexpr std::size_t LargestGrowth = std::size_t{256} << 20;

std::size_t alignmentFor(std::size_t blockSize)
{
    return blockSize >= HugePageBlock ? HugePageAlignment : alignof(std::max_align_t);
}

}  // namespace

SegmentArena::SegmentArena(std::size_t expectedBytes) : nextBlockSize_(std::max(expectedBytes, SmallestBlock)) {}

SegmentArena::~SegmentArena()
{
    for (const Block& block : blocks_) ::operator delete(block.start, std::align_val_t(alignmentFor(block.size)));
}

void* SegmentArena::allocate(std::size_t bytes, std::size_t alignment)
{
    const auto aligned = [&](char* at) {
        const auto address = reinterpret_cast<std::uintptr_t>(at);
        return at + ((alignment - address % alignment) % alignment);
    };
    char* start = aligned(next_);
    if (next_ == nullptr || bytes > static_cast<std::size_t>(end_ - start)) {
        addBlock(bytes + alignment);
        start = aligned(next_);
    }
    next_ = start + bytes;
    return start;
}

void SegmentArena::addBlock(std::size_t atLeast)
{
    const std::size_t size = std::max(nextBlockSize_, atLeast);
    blocks_.reserve(blocks_.size() + 1);
    void* const start = ::operator new(size, std::align_val_t(alignmentFor(size)));
    blocks_.push_back({start, size});
    adviseHugePages(start, size);
    next_ = static_cast<char*>(start);
    end_ = next_ + size;
    nextBlockSize_ = std::min(size * 2, std::max(size, LargestGrowth));
}

}  // namespace sprinkler
