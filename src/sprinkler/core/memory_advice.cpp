/*
 * Takes buffers of 2 MiB and more as aligned whole huge pages and, on Linux, advises the kernel to
 * back them so; the byte count alone chooses between this and plain operator new, on release as on
 * allocation.
 */
#include "memory_advice.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace sprinkler {

namespace {

constexpr std::size_t HugePage = std::size_t{2} << 20;

void adviseWholePages([[maybe_unused]] const void* data, [[maybe_unused]] std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // The advice covers whole pages; a large buffer has pages of its own.
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // Both ends round down: with 4 KiB pages, 0x1000 bytes at 0x1800 give 0x1000 to 0x2000,
    // without the last partial page.
    const auto start = reinterpret_cast<std::uintptr_t>(data) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(page - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#endif
}

std::size_t wholeHugePages(std::size_t bytes)
{
    return (bytes + HugePage - 1) / HugePage * HugePage;
}

}  // namespace

void adviseHugePages(const void* data, std::size_t bytes)
{
    constexpr std::size_t worthwhile = std::size_t{8} << 20;
    if (bytes >= worthwhile) adviseWholePages(data, bytes);
}

void* allocateLargeBuffer(std::size_t bytes)
{
    if (bytes < HugePage) return ::operator new(bytes);
    // Beyond this limit the rounding up could wrap round to a tiny size.
    if (bytes > static_cast<std::size_t>(-1) - HugePage) throw std::bad_alloc();
    const std::size_t size = wholeHugePages(bytes);
    void* const data = ::operator new(size, std::align_val_t(HugePage));
    adviseWholePages(data, size);
    return data;
}

void freeLargeBuffer(void* data, std::size_t bytes) noexcept
{
    // The count must be the one allocated with, as aligned memory has to go back through the
    // aligned delete.
    if (bytes < HugePage) {
        ::operator delete(data);
    } else {
        ::operator delete(data, std::align_val_t(HugePage));
    }
}

}  // namespace sprinkler
