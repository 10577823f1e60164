#include "network_model.h"

#include <utility>

namespace sprinkler {

void Tjd::releaseBranches()
{
    // Each line taken from the pool gives up its own branch lines to the pool
    // before it is destroyed, so every destructor below this one finds no
    // branch lines and returns at once.
    std::vector<Line> pool = std::move(Branches);
    while (!pool.empty()) {
        Line line = std::move(pool.back());
        pool.pop_back();
        for (Tjd& segment : line) {
            for (Line& branch : segment.Branches) pool.push_back(std::move(branch));
            segment.Branches.clear();
        }
    }
}

}  // namespace sprinkler
