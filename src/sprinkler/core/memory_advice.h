#pragma once

#include <cstddef>
#include <new>

namespace sprinkler {

// Asks the system to back a large buffer with huge pages where it can: a
// buffer of a hundred megabytes is otherwise filled page by page, a fault
// for each page. Advice only; nothing changes where it is not followed.
void adviseHugePages(const void* data, std::size_t bytes);

// Memory for a buffer that is filled once and then let go, such as the
// reader's records of a whole file. From two megabytes on it is taken in
// whole huge pages, starting on their boundary, and advised to be backed by
// them, so that filling it costs the system a fault per two megabytes
// instead of one per page; below that it comes from the free store.
void* allocateLargeBuffer(std::size_t bytes);
void freeLargeBuffer(void* data, std::size_t bytes) noexcept;

template <class T>
class LargeBufferAllocator {
public:
    using value_type = T;

    LargeBufferAllocator() noexcept = default;
    template <class U>
    LargeBufferAllocator(const LargeBufferAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(allocateLargeBuffer(count * sizeof(T)));
    }
    void deallocate(T* data, std::size_t count) noexcept { freeLargeBuffer(data, count * sizeof(T)); }

    template <class U>
    bool operator==(const LargeBufferAllocator<U>&) const noexcept
    {
        return true;
    }
};

}  // namespace sprinkler
