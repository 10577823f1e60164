#include "network_model.h"

#include <memory>
#include <utility>

namespace sprinkler {

static_assert(sizeof(Tjd) == 112, "a segment of a million-segment network costs 112 MB");

void BranchLines::makeList(SegmentArena* holder)
{
    const SegmentAllocator<Line> memory =
        holder ? SegmentAllocator<Line>(SegmentAllocator<Tjd>::borrowing(*holder)) : SegmentAllocator<Line>();
    SegmentAllocator<List> place(memory);
    List* const list = place.allocate(1);
    lines_ = std::construct_at(list, memory);
}

void BranchLines::reserve(std::size_t count, SegmentArena* holder)
{
    if (!lines_) makeList(holder);
    lines_->reserve(count);
}

void BranchLines::push_back(Line&& line, SegmentArena* holder)
{
    if (!lines_) makeList(holder);
    SegmentArena* const arena = lines_->get_allocator().arena().get();
    if (arena && line.get_allocator().arena().get() == arena) {
        // Its segments stay where they are, the line's handle borrowed.
        lines_->emplace_back(std::move(line), SegmentAllocator<Tjd>::borrowing(*arena));
        return;
    }
    if (arena) arena->admitForeignLine();
    lines_->push_back(std::move(line));
}

bool BranchLines::goWithTheirArena() const noexcept
{
    if (!lines_) return false;
    const SegmentArena* const arena = lines_->get_allocator().arena().get();
    return arena && arena->goesWhole();
}

std::vector<Line> BranchLines::release()
{
    std::vector<Line> lines;
    if (!lines_) return lines;
    lines.reserve(lines_->size());
    for (Line& line : *lines_) lines.push_back(std::move(line));
    clear();
    return lines;
}

void BranchLines::dispose() noexcept
{
    List* const list = std::exchange(lines_, nullptr);
    SegmentAllocator<List> place(list->get_allocator());
    if (place.arena() && place.arena()->goesWhole()) return;
    std::destroy_at(list);
    place.deallocate(list, 1);
}

void Tjd::releaseBranches()
{
    if (Branches.goWithTheirArena()) return;
    // Each line taken from the pool gives up its own branch lines to the pool
    // before it is destroyed, so every destructor below this one finds no
    // branch lines and returns at once. A line that owns its arena leaves it
    // to `owners`, so that the lines borrowed from it, waiting in the pool,
    // do not outlive it.
    std::vector<Line> pool = Branches.release();
    std::vector<std::shared_ptr<SegmentArena>> owners;
    while (!pool.empty()) {
        Line line = std::move(pool.back());
        pool.pop_back();
        for (Tjd& segment : line) {
            if (segment.Branches.empty() || segment.Branches.goWithTheirArena()) continue;
            for (Line& branch : segment.Branches) pool.push_back(std::move(branch));
            segment.Branches.clear();
        }
        if (line.get_allocator().arena().use_count() > 0) owners.push_back(line.get_allocator().arena());
    }
}

}  // namespace sprinkler
