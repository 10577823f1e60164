#include "network_model.h"

#include <utility>

namespace sprinkler {

static_assert(sizeof(Tjd) == 112, "a segment of a million-segment network costs 112 MB");

BranchLines::~BranchLines() = default;

void BranchLines::reserve(std::size_t count)
{
    if (!lines_) lines_ = std::make_unique<std::vector<Line>>();
    lines_->reserve(count);
}

void BranchLines::push_back(Line&& line)
{
    if (!lines_) lines_ = std::make_unique<std::vector<Line>>();
    lines_->push_back(std::move(line));
}

std::vector<Line> BranchLines::release() noexcept
{
    if (!lines_) return {};
    std::vector<Line> lines = std::move(*lines_);
    lines_.reset();
    return lines;
}

void Tjd::releaseBranches()
{
    // Each line taken from the pool gives up its own branch lines to the pool
    // before it is destroyed, so every destructor below this one finds no
    // branch lines and returns at once.
    std::vector<Line> pool = Branches.release();
    while (!pool.empty()) {
        Line line = std::move(pool.back());
        pool.pop_back();
        for (Tjd& segment : line) {
            if (segment.Branches.empty()) continue;
            for (Line& branch : segment.Branches) pool.push_back(std::move(branch));
            segment.Branches.release();
        }
    }
}

}  // namespace sprinkler
