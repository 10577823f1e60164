#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace sprinkler {

class Tjd;

// Memory for the segments of one network, taken in large blocks and handed
// out in order. A network of a million segments then costs a few dozen
// allocations, each block backed by huge pages where the system allows,
// instead of a hundred thousand small allocations that fault in their pages
// one by one. Nothing is given back before the arena itself goes: the lines
// of a network are made once, at their final size.
//
// The branch lines of the network's segments live here too, held by
// borrowed handles. As long as none of them holds a line of other memory,
// nothing placed here owns anything elsewhere, and the network goes with its
// blocks instead of segment by segment.
class SegmentArena {
public:
    // `expectedBytes` sizes the first block; later blocks double.
    explicit SegmentArena(std::size_t expectedBytes);
    ~SegmentArena();
    SegmentArena(const SegmentArena&) = delete;
    SegmentArena& operator=(const SegmentArena&) = delete;

    // Segments are placed one after another in reading order. The handles of
    // branch lines are placed apart, together, where a walk over the network
    // finds them close to one another instead of one among the segments of
    // each line.
    enum class Placement { Segments, Handles };
    // `alignment` is a power of two.
    void* allocate(std::size_t bytes, std::size_t alignment, Placement placement = Placement::Segments);

    // Whether everything placed here may go with the blocks, undestroyed.
    bool goesWhole() const noexcept { return !holdsForeignLines_; }
    // A branch line of other memory now hangs on a segment placed here: from
    // now on what is placed here is destroyed piece by piece.
    void admitForeignLine() noexcept { holdsForeignLines_ = true; }

private:
    struct Block {
        void* start;
        std::size_t size;
    };

    // Where the next allocations of one placement go.
    struct Region {
        char* next = nullptr;
        char* end = nullptr;
        std::size_t nextBlockSize;
    };

    void addBlock(Region& region, std::size_t atLeast);

    std::vector<Block> blocks_;
    Region segments_;
    Region handles_;
    bool holdsForeignLines_ = false;
};

// Allocates from a shared arena, or without one from the free store. A line
// holding memory of an arena keeps that arena alive, so that a network's main
// line may be moved out of it and outlive it. A branch line placed in the
// arena of the segment it hangs on borrows the arena instead: it lives in the
// arena and goes with it, and costs no count of owners.
template <class T>
class SegmentAllocator {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    SegmentAllocator() noexcept = default;
    explicit SegmentAllocator(std::shared_ptr<SegmentArena> arena) noexcept : arena_(std::move(arena)) {}
    template <class U>
    SegmentAllocator(const SegmentAllocator<U>& other) noexcept : arena_(other.arena())
    {
    }

    T* allocate(std::size_t count)
    {
        if (!arena_) return std::allocator<T>().allocate(count);
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        constexpr SegmentArena::Placement placement =
            std::is_same_v<T, Tjd> ? SegmentArena::Placement::Segments : SegmentArena::Placement::Handles;
        return static_cast<T*>(arena_->allocate(count * sizeof(T), alignof(T), placement));
    }

    void deallocate(T* data, std::size_t count) noexcept
    {
        if (!arena_) std::allocator<T>().deallocate(data, count);
    }

    const std::shared_ptr<SegmentArena>& arena() const noexcept { return arena_; }

    // The arena's memory, borrowed: a handle that keeps the arena alive no
    // more than a plain pointer would, for what is placed in the arena itself.
    static SegmentAllocator borrowing(SegmentArena& arena) noexcept
    {
        return SegmentAllocator(std::shared_ptr<SegmentArena>(std::shared_ptr<SegmentArena>(), &arena));
    }

    template <class U>
    bool operator==(const SegmentAllocator<U>& other) const noexcept
    {
        return arena_ == other.arena();
    }

private:
    std::shared_ptr<SegmentArena> arena_;
};

}  // namespace sprinkler
