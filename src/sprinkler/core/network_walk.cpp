/*
 * Counts a network's segments and lines in one full walk, tallying segments on entry and lines on
 * leaving.
 */
#include "network_walk.h"

namespace sprinkler {

NetworkSize networkSize(const Line& line)
{
    struct Counter : WalkVisitor {
        NetworkSize size;
        bool enter(const Tjd&, const Line&, std::size_t, const Tjd*)
        {
            ++size.segments;
            return true;
        }
        // Runs for empty lines too, so an empty start line gives 0 segments and 1 line.
        void leaveLine(const Line&, const Tjd*) { ++size.lines; }
    } counter;
    walkNetwork(line, SegmentOrder::FirstToLast, counter);
    return counter.size;
}

}  // namespace sprinkler
