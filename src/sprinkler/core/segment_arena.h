#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace sprinkler {

// Memory for the segments of one network, taken in large blocks and handed
// out in order. A network of a million segments then costs a few dozen
// allocations, each block backed by huge pages where the system allows,
// instead of a hundred thousand small allocations that fault in their pages
// one by one. Nothing is given back before the arena itself goes: the lines
// of a network are made once, at their final size.
class SegmentArena {
public:
    // `expectedBytes` sizes the first block; later blocks double.
    explicit SegmentArena(std::size_t expectedBytes);
    ~SegmentArena();
    SegmentArena(const SegmentArena&) = delete;
    SegmentArena& operator=(const SegmentArena&) = delete;

    void* allocate(std::size_t bytes, std::size_t alignment);

private:
    struct Block {
        void* start;
        std::size_t size;
    };

    void addBlock(std::size_t atLeast);

    std::vector<Block> blocks_;
    char* next_ = nullptr;
    char* end_ = nullptr;
    std::size_t nextBlockSize_;
};

// Allocates from a shared arena, or without one from the free store. Every
// line holding memory of an arena keeps that arena alive, so a line may be
// moved out of its network and outlive it.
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
        return static_cast<T*>(arena_->allocate(count * sizeof(T), alignof(T)));
    }

    void deallocate(T* data, std::size_t count) noexcept
    {
        if (!arena_) std::allocator<T>().deallocate(data, count);
    }

    const std::shared_ptr<SegmentArena>& arena() const noexcept { return arena_; }

    template <class U>
    bool operator==(const SegmentAllocator<U>& other) const noexcept
    {
        return arena_ == other.arena();
    }

private:
    std::shared_ptr<SegmentArena> arena_;
};

}  // namespace sprinkler
