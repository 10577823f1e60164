#pragma once

#include "network_model.h"

#include <cstddef>
#include <type_traits>
#include <vector>

namespace sprinkler {

enum class SegmentOrder { FirstToLast, LastToFirst };

// Visitors derive from this to leave out the calls they do not need.
struct WalkVisitor {
    template <class Segment, class LineType>
    bool enter(Segment&, LineType&, std::size_t, Segment*)
    {
        return true;
    }
    template <class Segment, class LineType>
    void leave(Segment&, LineType&, std::size_t, Segment*)
    {
    }
    template <class LineType, class Segment>
    void leaveLine(LineType&, Segment*)
    {
    }
};

// Walks a line and every branch line below it, depth first. For each segment
// of a line, in the given order: visitor.enter(segment, line, index, junction),
// then the whole walk of each of the segment's branch lines in the order they
// were attached, then visitor.leave(segment, line, index, junction); after the
// line's last segment, visitor.leaveLine(line, junction). `junction` is the
// segment whose Branches hold the line, null for the line the walk starts at.
// enter returns false to end the whole walk at once.
//
// The lines waiting for their branch lines to be walked are kept on a
// heap-allocated stack, so the depth of the network costs memory, never call
// stack. Most segments have no branch line: the run of such segments along a
// line is walked in a loop of its own, without touching the stack. The
// segments of a line lie side by side in memory, and the processor's own
// prefetching follows them.
template <class LineType, class Visitor>
void walkNetwork(LineType& start, SegmentOrder order, Visitor&& visitor)
{
    using Segment = std::conditional_t<std::is_const_v<LineType>, const Tjd, Tjd>;
    // A line whose segment `segmentsDone` (counted in the walk's order) has
    // been entered and waits for its branch line `branchesDone`.
    struct Pending {
        LineType* line;
        Segment* junction;
        std::size_t segmentsDone;
        std::size_t branchesDone;
    };
    const auto indexOf = [order](const LineType& line, std::size_t done) {
        return order == SegmentOrder::FirstToLast ? done : line.size() - 1 - done;
    };
    std::vector<Pending> stack;
    LineType* line = &start;
    Segment* junction = nullptr;
    std::size_t done = 0;
    for (;;) {
        // The segments of `line` from `done` on, up to one with branch lines.
        const std::size_t count = line->size();
        while (done < count) {
            const std::size_t index = indexOf(*line, done);
            Segment& segment = (*line)[index];
            if (!visitor.enter(segment, *line, index, junction)) return;
            if (!segment.Branches.empty()) break;
            visitor.leave(segment, *line, index, junction);
            ++done;
        }
        if (done < count) {
            Segment& segment = (*line)[indexOf(*line, done)];
            stack.push_back({line, junction, done, 0});
            line = &segment.Branches[0];
            junction = &segment;
            done = 0;
            continue;
        }
        visitor.leaveLine(*line, junction);
        // Back to the line waiting below: its next branch line, or past the
        // segment whose branch lines are all walked.
        if (stack.empty()) return;
        Pending& top = stack.back();
        const std::size_t index = indexOf(*top.line, top.segmentsDone);
        Segment& segment = (*top.line)[index];
        if (++top.branchesDone < segment.Branches.size()) {
            line = &segment.Branches[top.branchesDone];
            junction = &segment;
            done = 0;
            continue;
        }
        visitor.leave(segment, *top.line, index, top.junction);
        line = top.line;
        junction = top.junction;
        done = top.segmentsDone + 1;
        stack.pop_back();
    }
}

struct NetworkSize {
    std::size_t segments = 0;
    std::size_t lines = 0;
};

// The segments and lines of a line and of all branch lines below it, the
// line itself included.
NetworkSize networkSize(const Line& line);

}  // namespace sprinkler
